#pragma once

#include "platform/gtk/legacy_code_page.h"
#include "platform/text_codec.h"

namespace gtkplatform {

// The "ANSI" code page of the Linux build is its legacy code page setting.
class CLegacyTextCodec : public platform::ITextCodec {
public:
    explicit CLegacyTextCodec(int codePage) : m_codePage(codePage) {}
    std::string WideToAnsi(const std::wstring& text) override;
    std::wstring AnsiToWide(const std::string& text) override;

private:
    CLegacyCodePage m_codePage;
};

}  // namespace gtkplatform

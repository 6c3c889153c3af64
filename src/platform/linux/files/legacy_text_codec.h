#pragma once
// Implements platform::ITextCodec on Linux: the ANSI code page is the build's
// legacy code page, through iconv. Characters it lacks become '?'; bytes that
// are not valid in it are read as UTF-8 instead, each invalid byte becoming
// U+FFFD.
//
// Cannot: follow a user's or system locale; the code page is fixed at build
// time.

#include "platform/linux/files/legacy_code_page.h"
#include "platform/text_codec.h"

namespace gtkplatform {

class CLegacyTextCodec : public platform::ITextCodec {
public:
    explicit CLegacyTextCodec(int codePage) : m_codePage(codePage) {}
    std::string WideToAnsi(const std::wstring& text) override;
    std::wstring AnsiToWide(const std::string& text) override;

private:
    CLegacyCodePage m_codePage;
};

}  // namespace gtkplatform

#include "platform/linux/files/legacy_text_codec.h"

#include "platform/linux/files/utf8.h"

namespace gtkplatform {

std::string CLegacyTextCodec::WideToAnsi(const std::wstring& text) {
    std::string bytes;
    if (m_codePage.Encode(text, bytes)) {
        return bytes;
    }
    return m_codePage.EncodeWithDefault(text);
}

std::wstring CLegacyTextCodec::AnsiToWide(const std::string& text) {
    std::wstring wide;
    if (m_codePage.Decode(text, wide)) {
        return wide;
    }
    return DecodeUtf8Lenient(text);
}

}  // namespace gtkplatform

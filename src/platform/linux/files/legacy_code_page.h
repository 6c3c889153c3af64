#pragma once
// A helper of the settings store and of CLegacyTextCodec: text in a legacy
// Windows code page (such as 936), through iconv.
//
// Cannot: map best fit, nor use any code page the C library's iconv does not
// know (every conversion in such a code page fails).

#include <memory>
#include <string>

namespace gtkplatform {

class CIconv;

class CLegacyCodePage {
public:
    explicit CLegacyCodePage(int codePage);

    // False when the bytes are not valid in the code page.
    bool Decode(const std::string& bytes, std::wstring& out) const;
    // False when a character has no equivalent in the code page.
    bool Encode(const std::wstring& text, std::string& out) const;
    // Like Encode, with '?' for each character that has no equivalent.
    std::string EncodeWithDefault(const std::wstring& text) const;

    // The iconv name of the code page.
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
};

// Decoding of many short texts with one conversion descriptor, rather than
// one per text. One thread at a time.
class CLegacyDecoder {
public:
    explicit CLegacyDecoder(const CLegacyCodePage& codePage);
    ~CLegacyDecoder();
    CLegacyDecoder(const CLegacyDecoder&) = delete;
    CLegacyDecoder& operator=(const CLegacyDecoder&) = delete;

    // False when the bytes are not valid in the code page.
    bool Decode(const std::string& bytes, std::wstring& out);

private:
    std::unique_ptr<CIconv> m_converter;
};

}  // namespace gtkplatform

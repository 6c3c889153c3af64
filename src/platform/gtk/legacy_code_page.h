#pragma once
// Text in a legacy Windows code page (such as 936), through iconv.

#include <string>

namespace gtkplatform {

class CLegacyCodePage {
public:
    explicit CLegacyCodePage(int codePage);

    // False when the bytes are not valid in the code page.
    bool Decode(const std::string& bytes, std::wstring& out) const;
    // False when a character has no equivalent in the code page.
    bool Encode(const std::wstring& text, std::string& out) const;
    // Like Encode, with '?' for each character that has no equivalent.
    std::string EncodeWithDefault(const std::wstring& text) const;

private:
    std::string m_name;
};

}  // namespace gtkplatform

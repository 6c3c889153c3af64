#pragma once
// A helper of the whole Linux backend: UTF-8 and wide text (UTF-32 on Linux),
// the form in which every path and text crosses to the system and the
// toolkits.

#include <string>

namespace gtkplatform {

// Strict decoding: false for any invalid, overlong or surrogate sequence.
bool DecodeUtf8(const std::string& bytes, std::wstring& out);
// The same test without making the text.
bool IsValidUtf8(const std::string& bytes);
std::string EncodeUtf8(const std::wstring& text);
// Decodes what is valid and maps each invalid byte to U+FFFD.
std::wstring DecodeUtf8Lenient(const std::string& bytes);

}  // namespace gtkplatform

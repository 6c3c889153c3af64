#pragma once
// Small text tools that every subsystem uses. Pure functions, no state.

#include <cstdint>
#include <string>
#include <vector>

// The text with one path separator appended when it is not empty and does not
// end in one already.
std::wstring AddTrailingBackslash(const std::wstring& text);

// Every occurrence of pattern removed, left to right; an occurrence that a
// removal brings together is kept. The pattern must not be empty.
std::wstring RemoveSubstring(const std::wstring& text, const std::wstring& pattern);

// Appends the pieces of text between occurrences of delimiter to list. Empty
// pieces between delimiters stay; a trailing delimiter adds no piece.
void SplitString(const std::wstring& delimiter, const std::wstring& text,
                 std::vector<std::wstring>& list);

// Whether text begins with prefix; every text begins with the empty one.
bool StartsWith(const std::wstring& text, const std::wstring& prefix);
// Whether part occurs anywhere in text (case-sensitive).
bool Contains(const std::wstring& text, const std::wstring& part);

// A signed decimal integer read from the start of text the way a formatted
// stream extraction reads it; 0 when none can be read or it overflows.
int StringToInt(const std::wstring& text);

// Exactly 16 bytes as 32 lower-case hexadecimal characters.
std::wstring DigestToHex(const std::uint8_t (&bytes)[16]);

// The value after the first "name=" in url, up to the next "&" or the end;
// empty when "name=" does not occur. No percent-decoding.
std::wstring GetUrlParam(const std::wstring& url, const std::wstring& name);

#pragma once
// Disk serial numbers decoded from device answers. Every output character is
// one byte widened by sign extension (bytes 0x80 to 0xFF become the units
// 0xFF80 to 0xFFFF), the way the answers' bytes were always widened, so an
// identifier made from them stays the same on every build.

#include <cstdint>
#include <string>
#include <string_view>

// One byte as one UTF-16 unit, sign-extended.
wchar_t WidenByte(std::uint8_t byte);

// The 10 serial-number words of ATA IDENTIFY data (words 10 to 19): for each
// word its high byte, then its low byte (ATA text keeps the first character of
// each pair in the high byte). Spaces are dropped wherever they stand; a zero
// byte is kept and so ends the text. At most 20 characters.
std::wstring AtaWordsToText(const std::uint16_t (&words)[10]);

// A serial number that reports each 16-bit word of the ATA serial as four hex
// digits of its memory bytes: the bytes before the first zero are read in
// groups of four (past the end as zeros); in each group the pair at positions
// 2 and 3, then the pair at 0 and 1, each as two hex digits (any other byte
// counts as 0). Values 0 and 0x20 are dropped.
std::wstring HexSerialToText(std::string_view bytes);

// A media serial number: the bytes at positions 0, 4, 8, ... before the first
// zero, spaces dropped.
std::wstring MediaSerialToText(std::string_view bytes);

// The serial number of a 512-byte IDENTIFY block whose words are stored low
// byte first: AtaWordsToText of its words 10 to 19.
std::wstring IdentifySerialText(const std::uint8_t* identify);

// The bytes before the first zero, each widened.
std::wstring WidenBytes(std::string_view bytes);

// The test that storage-query and kernel serials must pass to count: the
// first character is an ASCII letter or digit.
bool StartsWithLetterOrDigit(const std::wstring& text);

/*
 * Checks the conversions that turn raw drive answers into serial text: from identify words, from
 * hexadecimal digits and from media serial bytes. They share the rules that spaces are dropped,
 * that a zero byte in the input can end the text, and that bytes above 0x7F are sign-extended. The
 * last test covers the check of a serial's first character.
 */
#include <gtest/gtest.h>

#include "telemetry/serial_text.h"
#include "unit/ata_identify.h"

namespace {

// Keeps failure messages printable by showing every character outside ASCII as a question mark.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (const wchar_t ch : text) {
        out.push_back(ch < 128 ? static_cast<char>(ch) : '?');
    }
    return out;
}

TEST(AtaWordsToText, TakesHighByteFirstAndDropsEverySpace) {
    struct Case {
        std::uint16_t words[10];
        std::wstring text;
    };
    // Each word gives two characters, the high byte first: 0x3132 is "12". In the row with 0x0033
    // the zero comes before the 3, so the text stops at "12" and the later words are lost.
    const Case cases[] = {
        {{0x3132, 0x3334, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}, L"1234"},
        // "AB CD": the inner space goes too.
        {{0x4142, 0x2043, 0x4420, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}, L"ABCD"},
        // Leading padding, as many drives write their serial.
        {{0x2020, 0x2020, 0x2020, 0x5758, 0x2D31, 0x3233, 0x3435, 0x3637, 0x3839, 0x3041},
         L"WX-1234567890A"},
        // A zero byte is kept and so ends the text.
        {{0x3132, 0x0033, 0x3435, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}, L"12"},
        {{0x0031, 0x3233, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020, 0x2020}, L""},
        {{0x3031, 0x3233, 0x3435, 0x3637, 0x3839, 0x4142, 0x4344, 0x4546, 0x4748, 0x494A},
         L"0123456789ABCDEFGHIJ"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AtaWordsToText(c.words), c.text) << Narrow(c.text);
    }
}

TEST(SerialConversions, WidenBytesAboveSevenBitsBySignExtension) {
    EXPECT_EQ(WidenByte(0x41), L'A');
    // The sign fills 16 bits only, so the result is 0xFF80 even where wchar_t is wider.
    EXPECT_EQ(static_cast<std::uint32_t>(WidenByte(0x80)), 0xFF80U);
    EXPECT_EQ(static_cast<std::uint32_t>(WidenByte(0xFF)), 0xFFFFU);
    const std::uint16_t words[10] = {0xC841, 0x2020, 0x2020, 0x2020, 0x2020,
                                     0x2020, 0x2020, 0x2020, 0x2020, 0x2020};
    EXPECT_EQ(AtaWordsToText(words), (std::wstring{static_cast<wchar_t>(0xFFC8), L'A'}));
    // The last group is short: "C8" is its first pair and the missing second pair reads as zero,
    // which is dropped.
    EXPECT_EQ(HexSerialToText("4141C8"), (std::wstring{L'A', L'A', static_cast<wchar_t>(0xFFC8)}));
    // The explicit length of 5 keeps the zero byte inside the string; widening stops there and the
    // q is lost.
    EXPECT_EQ(WidenBytes(std::string("a\xE9z\0q", 5)),
              (std::wstring{L'a', static_cast<wchar_t>(0xFFE9), L'z'}));
}

TEST(HexSerialToText, SwapsThePairsOfEachGroupAndDropsZerosAndSpaces) {
    struct Case {
        std::string bytes;
        std::wstring text;
    };
    // Digits are taken four at a time and the two bytes of a group change places: "3231" is '2',
    // '1' and gives "12". In "31323" the first group gives "21" and the short one adds "0". "zz"
    // reads as a zero byte and is dropped. The last literal is split because "\0" followed
    // directly by digits would be read as a longer octal escape.
    const Case cases[] = {
        {"32313433", L"1234"},
        {"20203231", L"12"},
        {"", L""},
        // Past the end a short group reads zero bytes: the pair "3" and a
        // zero byte is 0x30; a pair of two zero bytes is dropped.
        {"31323", L"210"},
        {"3", L"0"},
        // Lower-case digits count; other bytes are the digit 0.
        {"6a6b", L"kj"},
        {"zz41", L"A"},
        // The text ends at its first zero byte.
        {std::string("3231\0"
                     "3433",
                     9),
         L"12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexSerialToText(c.bytes), c.text) << c.bytes;
    }
}

TEST(MediaSerialToText, TakesEveryFourthByteWithoutSpaces) {
    // Characters 0 and 4 are taken, here A and E.
    EXPECT_EQ(MediaSerialToText("ABCDEFGH"), L"AE");
    EXPECT_EQ(MediaSerialToText("A   B   C"), L"ABC");
    EXPECT_EQ(MediaSerialToText("    X"), L"X");
    // The zero at position 2 ends the text although that position is not one of those taken, so
    // the E at position 4 is not reached.
    EXPECT_EQ(MediaSerialToText(std::string("AB\0DEFGH", 8)), L"A");
    EXPECT_EQ(MediaSerialToText(""), L"");
}

TEST(IdentifySerialText, ReadsWordsTenToNineteenOfADeviceAnswer) {
    // Words 10 to 19 are bytes 20 to 39 of the identify block; leading and inner spaces go as in
    // the other conversions.
    EXPECT_EQ(IdentifySerialText(IdentifyBlock("  S1XYZ 42").data()), L"S1XYZ42");
}

TEST(StartsWithLetterOrDigit, AcceptsOnlyAsciiLettersAndDigitsFirst) {
    EXPECT_TRUE(StartsWithLetterOrDigit(L"W-1"));
    EXPECT_TRUE(StartsWithLetterOrDigit(L"z"));
    EXPECT_TRUE(StartsWithLetterOrDigit(L"0"));
    // Empty text has no first character and must simply be refused.
    EXPECT_FALSE(StartsWithLetterOrDigit(L""));
    EXPECT_FALSE(StartsWithLetterOrDigit(L"-1"));
    EXPECT_FALSE(StartsWithLetterOrDigit(L" 1"));
    // 0xFFC1 is what WidenByte makes of byte 0xC1, so a widened non-ASCII byte does not pass as a
    // letter.
    EXPECT_FALSE(StartsWithLetterOrDigit(std::wstring(1, static_cast<wchar_t>(0xFFC1))));
}

}  // namespace

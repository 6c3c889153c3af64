/*
 * Checks the program's own MD5 against known digests, first for short texts and then for lengths
 * where the padding changes shape. Both tests go through one helper that digests a byte string and
 * compares lower-case hexadecimal text.
 */
#include <gtest/gtest.h>

#include "base/md5_digest.h"
#include "base/text_helpers.h"

namespace {

std::wstring Md5Hex(const std::string& bytes) {
    std::uint8_t digest[16] = {};
    Md5Digest(bytes, digest);
    return DigestToHex(digest);
}

TEST(Md5Digest, GivesTheDigestsOfRfc1321) {
    // The last row holds bytes above 0x7F, which are negative where char is signed, so it fails if
    // they are sign-extended on the way into a block.
    const std::pair<std::string, std::wstring> cases[] = {
        {"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {"a", L"0cc175b9c0f1b6a831c399e269772661"},
        {"abc", L"900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", L"f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", L"c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         L"d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         L"57edf4a22be3c955ac49da2e2107b67a"},
        {"\x80\xFF", L"e224580aa65579130b9ea72fe66bbb34"},
    };
    for (const auto& [text, hex] : cases) {
        EXPECT_EQ(Md5Hex(text), hex) << text;
    }
}

// Lengths around the block and padding boundaries, where the length field
// moves into a second last block.
TEST(Md5Digest, HandlesEveryTailLength) {
    // Padding needs one marker byte and eight length bytes. 55 + 9 = 64 still fits one block,
    // while 56 + 9 = 65 needs a second; likewise 119 fills two blocks exactly and 120 needs a
    // third.
    const std::pair<std::size_t, std::wstring> cases[] = {
        {55, L"8d24280288a696559fd8d5aa1b6d8c6e"},  {56, L"ef2c72b7254c92459e498eddd4ace573"},
        {63, L"c4c8c6d513f4e1604eb18508a1769364"},  {64, L"a2fcb39a253b9b785b1f97518fa37683"},
        {65, L"e49fe82d0bb12967a196c85de313e446"},  {119, L"1640deea49ebb258ec6ede18d4b2d2d7"},
        {120, L"05f879f7b542a7ebf0605adff67d4423"},
    };
    for (const auto& [length, hex] : cases) {
        std::string bytes;
        for (std::size_t i = 0; i < length; ++i) {
            // Multiplying by 7 gives every position a different value at these lengths, so a
            // skipped or swapped byte changes the digest.
            bytes.push_back(static_cast<char>((i * 7) & 0xFF));
        }
        EXPECT_EQ(Md5Hex(bytes), hex) << length;
    }
}

}  // namespace

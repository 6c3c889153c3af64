#pragma once
// ATA IDENTIFY DEVICE blocks for tests, laid out as a device returns them:
// 256 words stored low byte first, text fields with the first character of
// each pair in the high byte.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Puts text into the words from firstWord on, padded with spaces to length.
inline void PutAtaText(std::array<std::uint8_t, 512>& block, int firstWord, std::string text,
                       std::size_t length) {
    text.resize(length, ' ');
    for (std::size_t i = 0; i < length; i += 2) {
        const std::size_t word = static_cast<std::size_t>(firstWord) + i / 2;
        block[2 * word] = static_cast<std::uint8_t>(text[i + 1]);
        block[2 * word + 1] = static_cast<std::uint8_t>(text[i]);
    }
}

// A disk with this serial number (words 10 to 19) and model (words 27 to
// 46); an empty model leaves its words zero.
inline std::array<std::uint8_t, 512> IdentifyBlock(const std::string& serial,
                                                   const std::string& model = "TEST DISK") {
    std::array<std::uint8_t, 512> block{};
    block[0] = 0x40;  // fixed device
    PutAtaText(block, 10, serial, 20);
    if (!model.empty()) {
        PutAtaText(block, 27, model, 40);
    }
    return block;
}

// The block behind a header of headerSize zero bytes, as a device answer.
inline std::vector<std::uint8_t> AnswerWithIdentify(std::size_t headerSize,
                                                    const std::array<std::uint8_t, 512>& block) {
    std::vector<std::uint8_t> answer(headerSize + block.size(), 0);
    for (std::size_t i = 0; i < block.size(); ++i) {
        answer[headerSize + i] = block[i];
    }
    return answer;
}

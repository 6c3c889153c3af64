/*
 * Abstracts identifier creation behind an interface that hands back its result through a caller's
 * Guid.
 */
#pragma once
// New globally unique identifiers.

#include <cstdint>

namespace platform {

// Starts all zero; 4 + 2 + 2 + 8 bytes make 16, without padding.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};
};

class IGuidSource {
public:
    virtual ~IGuidSource() = default;
    virtual bool CreateGuid(Guid& out) = 0;
};

}  // namespace platform

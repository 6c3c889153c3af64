#pragma once
// The MD5 message digest (RFC 1321).

#include <cstdint>
#include <string>

namespace platform {

class IMd5 {
public:
    virtual ~IMd5() = default;
    // The 16-byte digest of bytes; false when the system's digest service
    // fails.
    virtual bool Digest(const std::string& bytes, std::uint8_t (&digest)[16]) = 0;
};

}  // namespace platform

#pragma once

#include "platform/md5.h"

namespace win32platform {

// MD5 of the CryptoAPI's base provider, with a verify-only context.
class CCryptoApiMd5 : public platform::IMd5 {
public:
    bool Digest(const std::string& bytes, std::uint8_t (&digest)[16]) override;
};

}  // namespace win32platform

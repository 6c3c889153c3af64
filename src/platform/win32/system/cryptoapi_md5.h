#pragma once
// Implements platform::IMd5 on Windows with the CryptoAPI's base provider in a
// verify-only context; complete.

#include "platform/md5.h"

namespace win32platform {

class CCryptoApiMd5 : public platform::IMd5 {
public:
    bool Digest(const std::string& bytes, std::uint8_t (&digest)[16]) override;
};

}  // namespace win32platform

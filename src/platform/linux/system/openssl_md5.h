#pragma once
// Implements platform::IMd5 on Linux through OpenSSL's digest interface;
// complete.

#include "platform/md5.h"

namespace gtkplatform {

class COpenSslMd5 : public platform::IMd5 {
public:
    bool Digest(const std::string& bytes, std::uint8_t (&digest)[16]) override;
};

}  // namespace gtkplatform

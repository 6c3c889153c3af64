#pragma once
// The MD5 message digest (RFC 1321), computed by the program itself. The
// machine identifier uses MD5 as a name, not for security, so it must not
// depend on a system digest service that may refuse MD5 (OpenSSL in FIPS
// mode, a locked-down CryptoAPI).

#include <cstdint>
#include <string>

void Md5Digest(const std::string& bytes, std::uint8_t (&digest)[16]);

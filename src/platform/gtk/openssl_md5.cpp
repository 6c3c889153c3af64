/*
 * Computes the MD5 digest of a byte string through OpenSSL's EVP interface, feeding all the bytes
 * in one update.
 */
#include "platform/gtk/openssl_md5.h"

#include <openssl/evp.h>

#include <memory>

namespace gtkplatform {

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

bool COpenSslMd5::Digest(const std::string& bytes, std::uint8_t (&digest)[16]) {
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    unsigned length = 0;
    unsigned char out[EVP_MAX_MD_SIZE];
    // The steps run left to right and stop at the first failure, so digest is written only after a
    // full 16-byte result.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), out, &length) != 1 || length != 16) {
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        digest[i] = out[i];
    }
    return true;
}

}  // namespace gtkplatform

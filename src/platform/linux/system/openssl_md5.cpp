#include "platform/linux/system/openssl_md5.h"

#include <openssl/evp.h>

#include <memory>

namespace gtkplatform {

namespace {

struct DigestContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

struct DigestFree {
    void operator()(EVP_MD* digest) const { EVP_MD_free(digest); }
};

}  // namespace

bool COpenSslMd5::Digest(const std::string& bytes, std::uint8_t (&digest)[16]) {
    // MD5 names the machine here and protects nothing, so it is asked for
    // without the FIPS property that a FIPS-mode configuration adds to every
    // query (EVP_md5() would be refused there).
    const std::unique_ptr<EVP_MD, DigestFree> md5(EVP_MD_fetch(nullptr, "MD5", "-fips"));
    const std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    unsigned length = 0;
    unsigned char out[EVP_MAX_MD_SIZE];
    if (!md5 || !context || EVP_DigestInit_ex(context.get(), md5.get(), nullptr) != 1 ||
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

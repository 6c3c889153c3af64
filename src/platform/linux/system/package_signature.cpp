#include "platform/linux/system/package_signature.h"

#include <cerrno>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "base/diagnostics.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/file_bytes.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

struct KeyFreer {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestContextFreer {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct BioFreer {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFreer>;
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextFreer>;

bool HexToBytes(const std::string& hex, std::vector<unsigned char>& bytes) {
    if (hex.size() % 2 != 0) {
        return false;
    }
    bytes.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        if (pair.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
            return false;
        }
        bytes.push_back(static_cast<unsigned char>(std::stoi(pair, nullptr, 16)));
    }
    return true;
}

Key PrivateKeyFromPem(const std::string& pem) {
    std::unique_ptr<BIO, BioFreer> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    if (!bio) {
        return nullptr;
    }
    Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519) {
        return nullptr;
    }
    return key;
}

}  // namespace

CPackageSignature::CPackageSignature(std::string publicKeyHex)
    : m_publicKeyHex(std::move(publicKeyHex)) {}

bool CPackageSignature::VerifyPackage(const std::wstring& path) {
    std::vector<unsigned char> publicKey;
    const auto refuse = [&path](const wchar_t* why) {
        Diagnose(L"verifying the package " + path, why);
        return false;
    };
    if (!HexToBytes(m_publicKeyHex, publicKey) || publicKey.size() != 32) {
        return refuse(L"the built-in public key is malformed");
    }
    const std::string file = EncodeUtf8(path);
    std::string bytes;
    if (!ReadFileBytes(file, bytes)) {
        return refuse(L"the package could not be read");
    }
    if (bytes.size() < kSignatureBlockLength ||
        bytes.compare(bytes.size() - kSignatureMarkerLength, kSignatureMarkerLength,
                      kSignatureMarker) != 0) {
        return refuse(L"the package carries no signature block");
    }
    const std::size_t contentLength = bytes.size() - kSignatureBlockLength;
    Key key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    DigestContext context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return refuse(L"the signature check could not be set up");
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (EVP_DigestVerify(context.get(), data + contentLength, kSignatureLength, data,
                         contentLength) != 1) {
        return refuse(
            L"the signature does not match the package (altered or signed by "
            L"another key)");
    }
    // The block is not part of the program: cut it off before it is started.
    if (::truncate(file.c_str(), static_cast<off_t>(contentLength)) != 0) {
        Diagnose(L"verifying the package " + path,
                 L"the signature block could not be cut off: " + ErrnoText(errno));
        return false;
    }
    return true;
}

bool SignPackageBytes(const std::string& privateKeyPem, std::string& bytes) {
    const Key key = PrivateKeyFromPem(privateKeyPem);
    DigestContext context(EVP_MD_CTX_new());
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return false;
    }
    unsigned char signature[kSignatureLength];
    std::size_t length = sizeof signature;
    if (EVP_DigestSign(context.get(), signature, &length,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) != 1 ||
        length != kSignatureLength) {
        return false;
    }
    bytes.append(reinterpret_cast<const char*>(signature), kSignatureLength);
    bytes.append(kSignatureMarker, kSignatureMarkerLength);
    return true;
}

std::string PublicKeyHexOf(const std::string& privateKeyPem) {
    const Key key = PrivateKeyFromPem(privateKeyPem);
    unsigned char raw[32];
    std::size_t length = sizeof raw;
    if (!key || EVP_PKEY_get_raw_public_key(key.get(), raw, &length) != 1 || length != 32) {
        return std::string();
    }
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : raw) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

}  // namespace gtkplatform

#include "platform/win32/system/cryptoapi_md5.h"

#include <windows.h>

#include <wincrypt.h>

namespace win32platform {

namespace {

class CCryptProvider {
public:
    CCryptProvider() {
        if (!CryptAcquireContextW(&m_provider, nullptr, nullptr, PROV_RSA_FULL,
                                  CRYPT_VERIFYCONTEXT)) {
            m_provider = 0;
        }
    }
    ~CCryptProvider() {
        if (m_provider != 0) {
            CryptReleaseContext(m_provider, 0);
        }
    }
    CCryptProvider(const CCryptProvider&) = delete;
    CCryptProvider& operator=(const CCryptProvider&) = delete;

    HCRYPTPROV Get() const { return m_provider; }

private:
    HCRYPTPROV m_provider = 0;
};

class CCryptHash {
public:
    CCryptHash(HCRYPTPROV provider, ALG_ID algorithm) {
        if (provider == 0 || !CryptCreateHash(provider, algorithm, 0, 0, &m_hash)) {
            m_hash = 0;
        }
    }
    ~CCryptHash() {
        if (m_hash != 0) {
            CryptDestroyHash(m_hash);
        }
    }
    CCryptHash(const CCryptHash&) = delete;
    CCryptHash& operator=(const CCryptHash&) = delete;

    HCRYPTHASH Get() const { return m_hash; }

private:
    HCRYPTHASH m_hash = 0;
};

}  // namespace

bool CCryptoApiMd5::Digest(const std::string& bytes, std::uint8_t (&digest)[16]) {
    const CCryptProvider provider;
    const CCryptHash hash(provider.Get(), CALG_MD5);
    if (hash.Get() == 0 || !CryptHashData(hash.Get(), reinterpret_cast<const BYTE*>(bytes.data()),
                                          static_cast<DWORD>(bytes.size()), 0)) {
        return false;
    }
    BYTE value[16] = {};
    DWORD length = sizeof value;
    if (!CryptGetHashParam(hash.Get(), HP_HASHVAL, value, &length, 0) || length != 16) {
        return false;
    }
    for (int i = 0; i < 16; ++i) {
        digest[i] = value[i];
    }
    return true;
}

}  // namespace win32platform

#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <memory>
#include <vector>

#include "platform/win32/authenticode_signature.h"

namespace win32platform {

namespace {

struct StoreCloser {
    void operator()(void* store) const { CertCloseStore(static_cast<HCERTSTORE>(store), 0); }
};
struct MessageCloser {
    void operator()(void* message) const { CryptMsgClose(static_cast<HCRYPTMSG>(message)); }
};
struct CertificateFreer {
    void operator()(const CERT_CONTEXT* certificate) const {
        CertFreeCertificateContext(certificate);
    }
};
using Certificate = std::unique_ptr<const CERT_CONTEXT, CertificateFreer>;

bool TrustVerified(const std::wstring& path) {
    WINTRUST_FILE_INFO file{};
    file.cbStruct = sizeof file;
    file.pcwszFilePath = path.c_str();
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &file;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID policy = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(nullptr, &policy, &data);
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(nullptr, &policy, &data);
    return status == ERROR_SUCCESS;
}

// The certificate of the file's first signer, or none when it has no
// embedded signature.
Certificate SignerCertificate(const std::wstring& path) {
    HCERTSTORE rawStore = nullptr;
    HCRYPTMSG rawMessage = nullptr;
    DWORD encoding = 0, contentType = 0, formatType = 0;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                          CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                          0, &encoding, &contentType, &formatType, &rawStore, &rawMessage,
                          nullptr)) {
        return nullptr;
    }
    std::unique_ptr<void, StoreCloser> store(rawStore);
    std::unique_ptr<void, MessageCloser> message(rawMessage);
    DWORD size = 0;
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) || size == 0) {
        return nullptr;
    }
    std::vector<BYTE> buffer(size);
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
        return nullptr;
    }
    const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
    CERT_INFO wanted{};
    wanted.Issuer = signer->Issuer;
    wanted.SerialNumber = signer->SerialNumber;
    return Certificate(CertFindCertificateInStore(rawStore, X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                                  0, CERT_FIND_SUBJECT_CERT, &wanted, nullptr));
}

// An empty result means failure. GetModuleFileNameW returns 0 on error and the full buffer size
// when the path was cut, so a length of 32768 also becomes 0 here rather than yielding a shortened
// path.
std::wstring RunningProgramPath() {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length < buffer.size() ? length : 0);
    return buffer;
}

}  // namespace

bool CAuthenticodeSignature::VerifyPackage(const std::wstring& path) {
    const Certificate own = SignerCertificate(RunningProgramPath());
    if (!own || !TrustVerified(path)) {
        return false;
    }
    const Certificate package = SignerCertificate(path);
    return package && CertCompareCertificate(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                             own->pCertInfo, package->pCertInfo) != FALSE;
}

}  // namespace win32platform

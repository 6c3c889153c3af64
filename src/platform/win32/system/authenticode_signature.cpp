#include <windows.h>

#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "platform/win32/files/system_error_text.h"
#include "platform/win32/system/authenticode_signature.h"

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

// WinVerifyTrust's answer for the file: ERROR_SUCCESS when its signature
// holds and leads to a trusted root.
LONG TrustStatus(const std::wstring& path) {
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
    return status;
}

// The certificate of the file's first signer, or none when it has no
// embedded signature (why then says what failed).
Certificate SignerCertificate(const std::wstring& path, std::wstring& why) {
    HCERTSTORE rawStore = nullptr;
    HCRYPTMSG rawMessage = nullptr;
    DWORD encoding = 0, contentType = 0, formatType = 0;
    if (!CryptQueryObject(CERT_QUERY_OBJECT_FILE, path.c_str(),
                          CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED, CERT_QUERY_FORMAT_FLAG_BINARY,
                          0, &encoding, &contentType, &formatType, &rawStore, &rawMessage,
                          nullptr)) {
        why = L"no embedded signature was found: CryptQueryObject: " + LastErrorText();
        return nullptr;
    }
    std::unique_ptr<void, StoreCloser> store(rawStore);
    std::unique_ptr<void, MessageCloser> message(rawMessage);
    DWORD size = 0;
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, nullptr, &size) || size == 0) {
        why = L"the signature names no signer: CryptMsgGetParam: " + LastErrorText();
        return nullptr;
    }
    std::vector<BYTE> buffer(size);
    if (!CryptMsgGetParam(rawMessage, CMSG_SIGNER_INFO_PARAM, 0, buffer.data(), &size)) {
        why = L"the signature names no signer: CryptMsgGetParam: " + LastErrorText();
        return nullptr;
    }
    const auto* signer = reinterpret_cast<const CMSG_SIGNER_INFO*>(buffer.data());
    CERT_INFO wanted{};
    wanted.Issuer = signer->Issuer;
    wanted.SerialNumber = signer->SerialNumber;
    Certificate certificate(CertFindCertificateInStore(rawStore,
                                                       X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                       CERT_FIND_SUBJECT_CERT, &wanted, nullptr));
    if (!certificate) {
        why = L"the signer's certificate is not in the signature: CertFindCertificateInStore: " +
              LastErrorText();
    }
    return certificate;
}

// The certificate's subject, for telling one publisher from another.
std::wstring SubjectName(const CERT_CONTEXT* certificate) {
    wchar_t name[256] = {};
    CertGetNameStringW(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name,
                       static_cast<DWORD>(std::size(name)));
    return name;
}

std::wstring RunningProgramPath() {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length < buffer.size() ? length : 0);
    return buffer;
}

}  // namespace

bool CAuthenticodeSignature::VerifyPackage(const std::wstring& path) {
    const std::wstring where = L"verifying the package " + path;
    std::wstring why;
    const Certificate own = SignerCertificate(RunningProgramPath(), why);
    if (!own) {
        Diagnose(where,
                 L"the running launcher carries no publisher signature, so no package is "
                 L"accepted (" +
                     why + L")");
        return false;
    }
    const LONG status = TrustStatus(path);
    if (status != ERROR_SUCCESS) {
        Diagnose(where, L"WinVerifyTrust: " + StatusText(status));
        return false;
    }
    const Certificate package = SignerCertificate(path, why);
    if (!package) {
        Diagnose(where, why);
        return false;
    }
    if (!CertCompareCertificate(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, own->pCertInfo,
                                package->pCertInfo)) {
        Diagnose(where, L"signed by \"" + SubjectName(package.get()) +
                            L"\", not by the launcher's publisher \"" + SubjectName(own.get()) +
                            L"\"");
        return false;
    }
    return true;
}

}  // namespace win32platform

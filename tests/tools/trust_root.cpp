// Adds a certificate (DER) to the machine's trusted root store, so that a
// test prefix trusts a throwaway publisher as a player's Windows trusts a
// real one's issuer. For test prefixes only.
//
// Usage: trust_root CERTIFICATE.der

#include <windows.h>

#include <wincrypt.h>

#include <cstdio>
#include <vector>

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: trust_root CERTIFICATE.der\n");
        return 2;
    }
    const HANDLE file =
        CreateFileW(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "trust_root: the certificate cannot be opened (error %lu)\n",
                     GetLastError());
        return 1;
    }
    std::vector<BYTE> bytes(64 * 1024);
    DWORD read = 0;
    const BOOL wasRead =
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!wasRead || read == 0) {
        std::fprintf(stderr, "trust_root: the certificate cannot be read\n");
        return 1;
    }
    const HCERTSTORE store =
        CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
    if (store == nullptr) {
        std::fprintf(stderr, "trust_root: the root store cannot be opened (error %lu)\n",
                     GetLastError());
        return 1;
    }
    const BOOL added = CertAddEncodedCertificateToStore(
        store, X509_ASN_ENCODING, bytes.data(), read, CERT_STORE_ADD_REPLACE_EXISTING, nullptr);
    const DWORD error = added ? 0 : GetLastError();
    CertCloseStore(store, 0);
    if (!added) {
        std::fprintf(stderr, "trust_root: the certificate was not added (error 0x%08lx)\n", error);
        return 1;
    }
    return 0;
}

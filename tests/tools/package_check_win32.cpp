// Verifies one package as the Windows launcher does before starting it, for
// the fault-injection checks: prints "accepted" (exit 0) or "refused" (exit
// 1). The publisher is this program's own signer, so the checks sign a copy
// of it as they would sign the launcher.
//
// Usage: package_check PACKAGE

#include <cstdio>

#include "platform/win32/system/authenticode_signature.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: package_check PACKAGE\n");
        return 2;
    }
    win32platform::CAuthenticodeSignature signature;
    const bool accepted = signature.VerifyPackage(argv[1]);
    std::printf("%s\n", accepted ? "accepted" : "refused");
    return accepted ? 0 : 1;
}

// Verifies one package as the Linux launcher does before starting it, for the
// fault-injection checks: prints "accepted" (exit 0) or "refused" (exit 1).
//
// Usage: package_check PUBLIC-KEY-HEX PACKAGE

#include <iostream>
#include <string>

#include "platform/linux/files/utf8.h"
#include "platform/linux/system/package_signature.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: package_check PUBLIC-KEY-HEX PACKAGE\n";
        return 2;
    }
    gtkplatform::CPackageSignature signature(argv[1]);
    const bool accepted = signature.VerifyPackage(gtkplatform::DecodeUtf8Lenient(argv[2]));
    std::cout << (accepted ? "accepted" : "refused") << "\n";
    return accepted ? 0 : 1;
}

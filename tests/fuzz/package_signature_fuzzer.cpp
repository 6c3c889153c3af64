// The signature block of a downloaded package on any bytes, checked against
// the test publisher's key. A package passes only with a valid block, and
// then loses exactly its block; anything else is refused and left as it was.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_check.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/package_signature.h"

namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TestPublicKey() {
    std::string hex = ReadWhole(TARVOLEN_TEST_KEYS "/test_package_key.pub.hex");
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) {
        hex.pop_back();
    }
    // Without the key every package would be refused and nothing tried.
    FUZZ_CHECK(hex.size() == 64);
    return hex;
}

// The scratch file each input is written to, removed after each input.
const std::string& ScratchPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder != nullptr ? folder : "/tmp") +
                           "/tarvolen-fuzz-package-" + std::to_string(::getpid());
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static gtkplatform::CPackageSignature signature(TestPublicKey());
    const std::string bytes = FuzzBytes(data, size);
    const std::string& path = ScratchPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        FUZZ_CHECK(out.good());
    }
    const bool verified = signature.VerifyPackage(gtkplatform::DecodeUtf8Lenient(path));
    const std::string after = ReadWhole(path);
    ::unlink(path.c_str());
    if (verified) {
        FUZZ_CHECK(bytes.size() >= gtkplatform::kSignatureBlockLength);
        FUZZ_CHECK(after == bytes.substr(0, bytes.size() - gtkplatform::kSignatureBlockLength));
    } else {
        FUZZ_CHECK(after == bytes);
    }
    return 0;
}

// Signed upgrade packages on Linux: only the publisher's signature over the
// whole package passes, and a passing package loses its signature block.

#include <gtest/gtest.h>

#include "integration/temp_folder.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/system/package_signature.h"

#ifndef TARVOLEN_TEST_KEYS
#error "TARVOLEN_TEST_KEYS must name the folder of the test key pairs"
#endif

namespace {

using gtkplatform::CPackageSignature;

// Signs sample packages with test keys, writes them to a scratch path and has them verified
// against the publisher's public key. Verification works on the file itself: success cuts the
// signature block off, while failure must leave the bytes alone. The tests therefore check the
// return value and then read the file back. The key folder is fixed when the tests are built.
std::string Key(const std::string& name) {
    return ReadBytes(std::string(TARVOLEN_TEST_KEYS) + "/" + name);
}

std::string PublisherKeyHex() {
    std::string hex = Key("test_package_key.pub.hex");
    // Drops line endings of either style, so "ab12\r\n" becomes "ab12". Left in place, they would
    // become part of the key text.
    while (!hex.empty() && (hex.back() == '\n' || hex.back() == '\r')) {
        hex.pop_back();
    }
    return hex;
}

class PackageSignatureTest : public ::testing::Test {
protected:
    // Each call overwrites the same path, so a test must read the file back before it makes the
    // next package.
    std::wstring Package(const std::string& bytes) {
        WriteBytes(path, bytes);
        return gtkplatform::DecodeUtf8Lenient(path);
    }
    std::string Signed(const std::string& content, const std::string& keyName) {
        std::string bytes = content;
        // Signs the local copy in place. The check is an EXPECT because an ASSERT cannot be used
        // in a function that returns a value.
        EXPECT_TRUE(gtkplatform::SignPackageBytes(Key(keyName), bytes));
        return bytes;
    }

    TempFolder folder;
    std::string path = folder.File("XqVantelUpgrade.exe");
    // Built from the public half only; the signing keys are read separately in Signed.
    CPackageSignature publisher{PublisherKeyHex()};
};

TEST_F(PackageSignatureTest, PublishersSignaturePassesAndTheBlockIsCutOff) {
    const std::string program = "#!/bin/sh\necho upgraded\n";
    EXPECT_TRUE(publisher.VerifyPackage(Package(Signed(program, "test_package_key.pem"))));
    // Equal to the unsigned program, so the whole block is gone and nothing of the content went
    // with it.
    EXPECT_EQ(ReadBytes(path), program);
    EXPECT_EQ(gtkplatform::PublicKeyHexOf(Key("test_package_key.pem")), PublisherKeyHex());
}

TEST_F(PackageSignatureTest, EverythingElseFailsAndLeavesTheFileAsItWas) {
    const std::string program(5000, 'p');
    std::string tampered = Signed(program, "test_package_key.pem");
    // Index 10 lies inside the 5000 content bytes, so the block stays intact and only the signed
    // content differs.
    tampered[10] = 'q';
    std::string truncatedSignature = Signed(program, "test_package_key.pem");
    // Removes the twelfth byte from the end, which damages the block at the tail and leaves the
    // program bytes unchanged.
    truncatedSignature.erase(truncatedSignature.size() - 12, 1);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"unsigned", program},
        {"empty", ""},
        {"marker only", "TVPKGSIG"},
        {"another publisher", Signed(program, "other_publisher_key.pem")},
        {"changed after signing", tampered},
        {"damaged block", truncatedSignature},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(publisher.VerifyPackage(Package(c.bytes))) << c.what;
        // A refused package must stay byte for byte as written, with no partial cut.
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.what;
    }
    EXPECT_FALSE(publisher.VerifyPackage(gtkplatform::DecodeUtf8Lenient(folder.File("missing"))));
}

TEST_F(PackageSignatureTest, BuildWithoutAPublisherKeyAcceptsNoPackage) {
    const std::string bytes = Signed("program", "test_package_key.pem");
    // The package is properly signed, so only the key can cause the refusal: "abc" has an odd
    // number of digits and "zz77" contains letters that are not hex.
    for (const char* key : {"", "abc", "zz77"}) {
        CPackageSignature unset{key};
        EXPECT_FALSE(unset.VerifyPackage(Package(bytes))) << key;
    }
}

}  // namespace

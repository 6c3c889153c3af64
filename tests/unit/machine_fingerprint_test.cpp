/*
 * Checks how CPU, disk and MAC details become one hardware text, and how that text becomes a
 * 32-digit identifier. ReadHardwareParts probes the fake platform, JoinHardwareText strings the
 * parts together and MachineUidOfText digests the result. GetMachineUid runs that whole path
 * unless it is handed an identifier that was kept earlier.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "telemetry/device_probes.h"
#include "telemetry/machine_fingerprint.h"
#include "unit/ata_identify.h"

namespace {

using namespace device_records;

// Starts with one network adapter and no disk, so a test that wants a disk part calls AddDisk
// first.
struct FingerprintFixture : ::testing::Test {
    FingerprintFixture() {
        fake.adapters.adapters.resize(1);
        const std::uint8_t mac[6] = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
        std::copy(mac, mac + 6, fake.adapters.adapters[0].address);
        fake.adapters.adapters[0].addressLength = 6;
    }
    // Scripts the two answers the disk probe needs: the version query with its device map set, and
    // the identify block with the serial placed behind the output header. A second call replaces
    // the answers of the same drive.
    void AddDisk(const std::string& serial) {
        auto& device = fake.disks.devices[L"\\\\.\\PhysicalDrive0"];
        std::vector<std::uint8_t> version(kGetVersionSize, 0);
        version[kGetVersionDeviceMap] = 1;
        device.answers[kSmartGetVersion] = {true, version};
        device.answers[kSmartRcvDriveData] = {
            true, AnswerWithIdentify(kSendCmdOutHeaderSize, IdentifyBlock(serial))};
    }
    MachineAccess Machine() { return MachineAccess::Of(fake.platform); }

    FakePlatform fake;
    // Each test gets a new fixture, so a CPU text cached by one test cannot reach another.
    CCpuTextCache cache;
};

TEST_F(FingerprintFixture, JoinsCpuDiskAndMacInThatOrder) {
    AddDisk("WD-123");
    const HardwareParts parts = ReadHardwareParts(Machine(), cache);
    EXPECT_TRUE(parts.hasCpu && parts.hasDisk && parts.hasMac);
    const std::wstring text = JoinHardwareText(parts);
    EXPECT_EQ(text,
              L"000906EA-00100800-7FFAFBFF-BFEBFBFF"
              L"WD-123"
              L"001A2B3C4D5E");
    // Four groups of eight digits with three dashes make 35, the serial adds 6, and six MAC bytes
    // at two digits each add 12.
    EXPECT_EQ(text.size(), 35U + 6U + 12U);
    // The CPU read came first and its pinning was undone before the disks.
    EXPECT_EQ(fake.processor.calls.back(), "set 0xf");
}

TEST_F(FingerprintFixture, LeavesOutEveryPartWhoseProbeFailed) {
    fake.processor.processMask = 0x1;  // restricted: no CPU part
    fake.adapters.listable = false;
    AddDisk("ONLYDISK");
    EXPECT_EQ(BuildHardwareText(Machine(), cache), L"ONLYDISK");

    fake.disks.devices.clear();
    EXPECT_EQ(BuildHardwareText(Machine(), cache), L"");

    // An empty serial found by a probe counts as a (blank) part.
    AddDisk("");
    const HardwareParts parts = ReadHardwareParts(Machine(), cache);
    // The flag tells a probe that found a blank serial from one that failed, although both add
    // nothing to the text.
    EXPECT_TRUE(parts.hasDisk);
    EXPECT_EQ(JoinHardwareText(parts), L"");
}

TEST_F(FingerprintFixture, TheIdentifierIsTheHexDigestOfTheAnsiText) {
    AddDisk("WD-123");
    const std::wstring uid = MachineUidOfText(L"AB\u00E9", Machine());
    ASSERT_EQ(fake.md5.inputs.size(), 1U);
    // The accented letter becomes the single ANSI byte E9, so the digest is fed three bytes.
    EXPECT_EQ(fake.md5.inputs[0], std::string("AB\xE9"));  // no terminating zero
    EXPECT_EQ(uid, L"0123456789abcdeffedcba9876543210");

    fake.md5.inputs.clear();
    // The fake digest gives the same answer for different texts, so the recorded input is what
    // proves the right text was digested.
    EXPECT_EQ(GetMachineUid(L"", fake.platform, cache), L"0123456789abcdeffedcba9876543210");
    ASSERT_EQ(fake.md5.inputs.size(), 1U);
    EXPECT_EQ(fake.md5.inputs[0], "000906EA-00100800-7FFAFBFF-BFEBFBFFWD-123001A2B3C4D5E");
}

TEST_F(FingerprintFixture, AKeptIdentifierIsReturnedWithoutProbing) {
    EXPECT_EQ(GetMachineUid(L"ffffffffffffffffffffffffffffffff", Machine(), cache),
              L"ffffffffffffffffffffffffffffffff");
    // No digest, disk, processor or system call may have happened.
    EXPECT_TRUE(fake.md5.inputs.empty());
    EXPECT_TRUE(fake.disks.opens.empty());
    EXPECT_TRUE(fake.processor.calls.empty());
    EXPECT_EQ(fake.os.calls, 0);
}

// A system digest service that refuses MD5 (OpenSSL in FIPS mode) does not
// leave the machine without an identifier: the program's own MD5 gives the
// same digest.
TEST_F(FingerprintFixture, ARefusingDigestServiceStillGivesTheIdentifier) {
    fake.md5.fails = true;
    EXPECT_EQ(MachineUidOfText(L"", Machine()), L"d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(MachineUidOfText(L"abc", Machine()), L"900150983cd24fb0d6963f7d28e17f72");
    fake.processor.processMask = 0x1;  // no CPU part
    fake.adapters.listable = false;
    AddDisk("WD-123");
    // Without CPU and MAC parts the digested text is the disk serial alone.
    EXPECT_EQ(GetMachineUid(L"", Machine(), cache), L"71612575ca6eb45f3340f5fef9edc125");
}

TEST_F(FingerprintFixture, TheHardwareTextIsCutAt127Characters) {
    HardwareParts parts;
    parts.hasCpu = parts.hasDisk = parts.hasMac = true;
    parts.cpu = std::wstring(35, L'C');
    parts.disk = std::wstring(100, L'D');
    parts.mac = std::wstring(12, L'M');
    // 35 and 100 characters already pass the limit, so the disk part keeps 127 - 35 = 92 and the
    // MAC is lost entirely.
    EXPECT_EQ(JoinHardwareText(parts), std::wstring(35, L'C') + std::wstring(92, L'D'));
}

}  // namespace

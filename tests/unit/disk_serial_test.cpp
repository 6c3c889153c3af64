// The order in which the disk probes are tried on each platform, and the
// Linux probes over the kernel's disk list.

#include <gtest/gtest.h>

#include "fakes/fake_machine.h"
#include "telemetry/device_probes.h"
#include "telemetry/disk_serial.h"
#include "telemetry/kernel_disk_probes.h"
#include "unit/ata_identify.h"

namespace {

using namespace device_records;
using Bytes = std::vector<std::uint8_t>;

// Windows device paths: each backslash is doubled in the source, so the first literal reads
// \\.\PhysicalDrive0. The fake finds a device by its full path, so these must match what the
// probes open, character for character.
const std::wstring kDrive0 = L"\\\\.\\PhysicalDrive0";
const std::wstring kScsi0 = L"\\\\.\\Scsi0:";
const std::wstring kVxd = L"\\\\.\\IDE21201.VXD";

// Each Add method scripts the answer one probe looks for, and Run then lets GetDiskSerial work
// through the probes. The SMART and storage answers share one drive but sit under different
// control codes, so a test can script both.
struct DiskSerialFixture : ::testing::Test {
    void AddSmartDisk(const std::string& text) {
        auto& device = disks.devices[kDrive0];
        // The SMART probe needs two answers: a version block whose device map has bit 0 set, for
        // the first drive, and then the identify data behind its header.
        Bytes version(kGetVersionSize, 0);
        version[kGetVersionDeviceMap] = 0x01;
        device.answers[kSmartGetVersion] = {true, version};
        device.answers[kSmartRcvDriveData] = {
            true, AnswerWithIdentify(kSendCmdOutHeaderSize, IdentifyBlock(text))};
    }
    void AddScsiDisk(const std::string& text) {
        // The miniport answer has the same layout as the SMART one, but starts kSrbSize bytes
        // later, behind the SRB header.
        disks.devices[kScsi0].answers[kIoctlScsiMiniport] = {
            true, AnswerWithIdentify(kSrbSize + kSendCmdOutHeaderSize, IdentifyBlock(text))};
    }
    // Writes 0x40 into the descriptor's serial offset field and puts the text at that place; the
    // zeros around it complete the offset and end the text. The text must fit into the space
    // behind 0x40, as nothing here checks it.
    void AddStorageSerial(const std::string& hexSerial) {
        Bytes descriptor(kStorageAnswerSize, 0);
        descriptor[kDescriptorSerialOffset] = 0x40;
        std::copy(hexSerial.begin(), hexSerial.end(), descriptor.begin() + 0x40);
        disks.devices[kDrive0].answers[kIoctlStorageQueryProperty] = {true, descriptor};
    }
    bool Run() { return GetDiskSerial(probe, os, disks, processor, serial); }

    FakeDiskIdentification disks;
    FakeOsVersion os;
    FakeProcessorControl processor;
    CHardwareProbe probe;
    std::wstring serial;
};

TEST_F(DiskSerialFixture, WindowsNtStopsAtTheFirstProbeThatFindsASerial) {
    AddSmartDisk("SMART1");
    AddScsiDisk("SCSI1");
    // The digits decode to the bytes 0x54 0x53, "TS", and swapping the two characters of the pair
    // gives "ST".
    AddStorageSerial("5453");  // "ST"
    EXPECT_TRUE(Run());
    EXPECT_EQ(serial, L"SMART1");
    EXPECT_TRUE(disks.CallsTo(kScsi0, kIoctlScsiMiniport).empty());
    EXPECT_TRUE(disks.CallsTo(kDrive0, kIoctlStorageQueryProperty).empty());
}

TEST_F(DiskSerialFixture, WindowsNtFallsBackToTheMiniportThenTheStorageQuery) {
    AddScsiDisk("SCSI1");
    AddStorageSerial("5453");
    EXPECT_TRUE(Run());
    EXPECT_EQ(serial, L"SCSI1");
    EXPECT_TRUE(disks.CallsTo(kDrive0, kIoctlStorageQueryProperty).empty());

    disks.devices.erase(kScsi0);
    // A fresh probe object, so that the serial collected by the first run cannot count in the
    // second.
    probe = CHardwareProbe{};
    EXPECT_TRUE(Run());
    EXPECT_EQ(serial, L"ST");
    // The storage query opens the drive without asking for read or write access.
    EXPECT_EQ(disks.opens.back().access, 0U);
}

TEST_F(DiskSerialFixture, UsesOnlyTheFirstSerialAndFailsWhenNoneIsFound) {
    EXPECT_FALSE(Run());
    EXPECT_TRUE(serial.empty());
    EXPECT_EQ(disks.opens.size(), 48U);  // 16 drives, 16 ports, 16 drives again

    // Both drives of the port answer; the first is used.
    disks.devices[kScsi0].respond = [](std::uint32_t, const Bytes& input) {
        // The drive number stands in the command behind the SRB header, so the reply depends on
        // which drive of the port is asked.
        const std::string text = input[kSrbSize + kSendCmdDriveNumber] == 0 ? "FIRST" : "SECOND";
        return FakeDiskIdentification::Answer{
            true, AnswerWithIdentify(kSrbSize + kSendCmdOutHeaderSize, IdentifyBlock(text))};
    };
    EXPECT_TRUE(Run());
    EXPECT_EQ(probe.serialCount, 2);
    EXPECT_EQ(serial, L"FIRST");
}

TEST_F(DiskSerialFixture, OtherWindowsPlatformsTryTheIdeDriverUpToTenTimes) {
    os.version = {4, 90, 3000, platform::kPlatformWin32Windows};
    EXPECT_FALSE(Run());
    EXPECT_EQ(disks.opens.size(), 10U);
    EXPECT_EQ(disks.opens[0].path, kVxd);

    // A version that cannot be read counts as such a platform too; a driver
    // that opens ends the attempts.
    os.available = false;
    disks.opens.clear();
    // The driver opens and answers, but its record is all zeros and holds no serial, so the run
    // still fails.
    disks.devices[kVxd].answers[kIdeVxdGetIdentify] = {true, Bytes(kVxdRecordSize, 0)};
    EXPECT_FALSE(Run());
    EXPECT_EQ(disks.opens.size(), 1U);
}

platform::KernelDisk KernelDisk(const std::string& name, const std::string& identifySerial,
                                const std::string& serial) {
    platform::KernelDisk disk;
    disk.name = name;
    disk.hasIdentify = !identifySerial.empty();
    if (disk.hasIdentify) {
        disk.identify = IdentifyBlock(identifySerial);
    }
    disk.serial = serial;
    return disk;
}

TEST_F(DiskSerialFixture, LinuxPrefersIdentifyDataToReportedSerials) {
    os.version = {6, 1, 0, platform::kPlatformLinux};
    // The disk with identify data wins although it is second in the list, and the spaces before
    // its serial are dropped.
    disks.kernelDisks = {KernelDisk("nvme0n1", "", "NVME-1"), KernelDisk("sda", "  ATA-1", "VPD")};
    EXPECT_TRUE(Run());
    EXPECT_EQ(serial, L"ATA-1");
    EXPECT_TRUE(disks.opens.empty());

    probe = CHardwareProbe{};
    disks.kernelDisks = {KernelDisk("vda", "", "-x"), KernelDisk("nvme0n1", "", "NVME-1")};
    EXPECT_TRUE(Run());
    EXPECT_EQ(serial, L"NVME-1");

    probe = CHardwareProbe{};
    // An empty reported serial and one that begins with a space are both passed over; unlike
    // identify text, reported text is not trimmed first.
    disks.kernelDisks = {KernelDisk("vda", "", ""), KernelDisk("vdb", "", " x")};
    EXPECT_FALSE(Run());
}

TEST(KernelDiskProbes, KeepEveryIdentifySerialButOnlyCheckedReportedOnes) {
    // The literal for sdb is split because B, A and D are hex digits and would otherwise become
    // part of the \x escape.
    const std::vector<platform::KernelDisk> disks = {
        KernelDisk("sda", "A 1", "SERIAL-A"),
        KernelDisk("sdb", "",
                   "\xC8"
                   "BAD"),
        KernelDisk("sdc", "", "x" + std::string(70, '9')), KernelDisk("sdd", "", "")};
    CHardwareProbe identify;
    EXPECT_TRUE(ReadSerialsByKernelIdentify(identify, disks));
    EXPECT_EQ(identify.serialCount, 1);
    EXPECT_EQ(identify.serials[0], L"A1");

    CHardwareProbe reported;
    EXPECT_TRUE(ReadSerialsByKernelSerial(reported, disks));
    ASSERT_EQ(reported.serialCount, 2);
    EXPECT_EQ(reported.serials[0], L"SERIAL-A");
    // The 71 characters of sdc are cut to 63: the x and 62 nines.
    EXPECT_EQ(reported.serials[1], L"x" + std::wstring(62, L'9'));
}

}  // namespace

// The Windows disk probes against scripted devices: the requests they send,
// byte by byte, and what they make of the answers.

#include <gtest/gtest.h>

#include <cstring>

#include "fakes/fake_machine.h"
#include "telemetry/device_probes.h"
#include "unit/ata_identify.h"

namespace {

using namespace device_records;
using Bytes = std::vector<std::uint8_t>;
using Answer = FakeDiskIdentification::Answer;

// Each backslash is doubled in the literal; the path for drive 0 reads \\.\PhysicalDrive0.
std::wstring Drive(int i) {
    return L"\\\\.\\PhysicalDrive" + std::to_wstring(i);
}
// Unlike the drive path, a port path ends in a colon: \\.\Scsi2: for port 2.
std::wstring ScsiPort(int i) {
    return L"\\\\.\\Scsi" + std::to_wstring(i) + L":";
}

// Reads four bytes, low byte first: 05 01 1B 00 gives 0x001B0501. The caller must make sure that
// four bytes follow offset.
std::uint32_t U32(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset] | (bytes[offset + 1] << 8) |
                                      (bytes[offset + 2] << 16) | (bytes[offset + 3] << 24));
}

// The map holds one bit per drive in its low half and the matching ATAPI bits in its high half, so
// 0x11 is an ATAPI drive 0 and 0x08 a plain drive 3.
Bytes VersionAnswer(std::uint8_t deviceMap) {
    Bytes answer(kGetVersionSize, 0);
    answer[0] = 1;
    answer[kGetVersionDeviceMap] = deviceMap;
    return answer;
}

// A drive that answers both steps of the SMART path: the version request with its map, then the
// identify request with a block behind the header. Tests overwrite one of the answers to make that
// step fail.
FakeDiskIdentification::Device SmartDrive(std::uint8_t deviceMap, const std::string& serial) {
    FakeDiskIdentification::Device device;
    device.answers[kSmartGetVersion] = {true, VersionAnswer(deviceMap)};
    device.answers[kSmartRcvDriveData] = {
        true, AnswerWithIdentify(kSendCmdOutHeaderSize, IdentifyBlock(serial))};
    return device;
}

// Copies only the filled slots; the array behind them has a fixed size, and serialCount tells how
// much of it is in use.
std::vector<std::wstring> Serials(const CHardwareProbe& probe) {
    return std::vector<std::wstring>(probe.serials, probe.serials + probe.serialCount);
}

TEST(ReadSerialsBySmart, AsksEveryDriveForIdentifyDataWithTheCommandItsMapCalls) {
    FakeDiskIdentification disks;
    // The leading spaces in the serial are expected to be trimmed.
    disks.devices[Drive(0)] = SmartDrive(0x11, "  WD-0001");  // ATAPI bit 4 set for drive 0
    disks.devices[Drive(3)] = SmartDrive(0x08, "S3");

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsBySmart(probe, disks));
    EXPECT_EQ(Serials(probe), (std::vector<std::wstring>{L"WD-0001", L"S3"}));

    // All sixteen drive numbers are tried in order, although only two drives exist: a gap in the
    // numbering does not end the search.
    ASSERT_EQ(disks.opens.size(), 16U);
    for (int i = 0; i < 16; ++i) {
        const platform::DeviceOpenRequest& open = disks.opens[static_cast<std::size_t>(i)];
        EXPECT_EQ(open.path, Drive(i));
        EXPECT_EQ(open.access, platform::kGenericRead | platform::kGenericWrite);
        EXPECT_EQ(open.share, platform::kFileShareRead | platform::kFileShareWrite);
        EXPECT_EQ(open.disposition, platform::kOpenExisting);
        EXPECT_EQ(open.flags, 0U);
    }
    // Each device is closed before the next one is opened.
    EXPECT_EQ(disks.mostOpenAtOnce, 1);

    const auto version = disks.CallsTo(Drive(0), kSmartGetVersion);
    ASSERT_EQ(version.size(), 1U);
    EXPECT_TRUE(version[0].input.empty());
    EXPECT_EQ(version[0].outputSize, 24U);

    struct Expected {
        int drive;
        std::uint8_t driveHead;
        std::uint8_t command;
    };
    // Drive 0 has its ATAPI bit set and gets 0xA1, the identify command for packet devices; drive
    // 3 gets the ordinary 0xEC. Bit 4 of the drive/head byte picks the second drive of a pair,
    // hence 0xB0 for the odd number.
    for (const Expected& e : {Expected{0, 0xA0, 0xA1}, Expected{3, 0xB0, 0xEC}}) {
        const auto calls = disks.CallsTo(Drive(e.drive), kSmartRcvDriveData);
        ASSERT_EQ(calls.size(), 1U);
        // The whole request is compared, so a byte set by mistake fails the test as well as a
        // missing one. The buffer size is stored low byte first: 512 is 0x0200 and appears as 00
        // 02.
        Bytes expected(32, 0);
        expected[0] = 0x00;
        expected[1] = 0x02;  // cBufferSize 512
        expected[5] = 1;     // sector count
        expected[9] = e.driveHead;
        expected[10] = e.command;
        expected[12] = static_cast<std::uint8_t>(e.drive);
        EXPECT_EQ(calls[0].input, expected) << "drive " << e.drive;
        // A header of 16 bytes and the 512 bytes of the identify block.
        EXPECT_EQ(calls[0].outputSize, 528U);
        EXPECT_EQ(calls[0].announcedOutputSize, 528U);
    }
}

TEST(ReadSerialsBySmart, SkipsDrivesWithoutSmartOrWithoutADeviceMap) {
    FakeDiskIdentification disks;
    // The map names a drive, but the request itself failed, so the map must not be used.
    disks.devices[Drive(0)].answers[kSmartGetVersion] = {false, VersionAnswer(0x01)};
    disks.devices[Drive(1)] = SmartDrive(0x00, "NOMAP");
    disks.devices[Drive(2)] = SmartDrive(0x04, "FAILS");
    // This drive gets as far as the identify request and fails there, so it adds no serial.
    disks.devices[Drive(2)].answers[kSmartRcvDriveData].ok = false;
    disks.devices[Drive(5)] = SmartDrive(0x01, "");  // an empty serial still counts

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsBySmart(probe, disks));
    // Only drive 5 is left, and it fills a slot with an empty text. The result is true because a
    // slot was filled, not because a text was found.
    EXPECT_EQ(Serials(probe), (std::vector<std::wstring>{L""}));
    EXPECT_TRUE(disks.CallsTo(Drive(0), kSmartRcvDriveData).empty());
    EXPECT_TRUE(disks.CallsTo(Drive(1), kSmartRcvDriveData).empty());

    FakeDiskIdentification none;
    none.devices[Drive(1)] = SmartDrive(0x00, "NOMAP");
    CHardwareProbe empty;
    // A drive that answers with an empty map adds nothing, so the result is false.
    EXPECT_FALSE(ReadSerialsBySmart(empty, none));
    EXPECT_EQ(empty.serialCount, 0);
}

TEST(ReadSerialsByScsiMiniport, SendsTheMiniportIdentifyRequestForDrivesZeroAndOne) {
    FakeDiskIdentification disks;
    // Drive 0 of port 2 has a disk, drive 1 answers without a model number.
    disks.devices[ScsiPort(2)].respond = [](std::uint32_t, const Bytes& input) {
        // The drive number is read from the command behind the request header. For drive 1 the
        // model words stay zero, which must be enough to reject the answer although its serial is
        // filled in.
        const std::string model = input[kSrbSize + kSendCmdDriveNumber] == 0 ? "ST500" : "";
        return Answer{true, AnswerWithIdentify(kSrbSize + kSendCmdOutHeaderSize,
                                               IdentifyBlock("Z1X2", model))};
    };

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsByScsiMiniport(probe, disks));
    EXPECT_EQ(Serials(probe), (std::vector<std::wstring>{L"Z1X2"}));
    // Sixteen ports are opened once each; the two drives of a port are asked through the same
    // handle.
    ASSERT_EQ(disks.opens.size(), 16U);
    EXPECT_EQ(disks.opens[15].path, ScsiPort(15));
    EXPECT_EQ(disks.opens[2].access, platform::kGenericRead | platform::kGenericWrite);

    const auto calls = disks.CallsTo(ScsiPort(2), kIoctlScsiMiniport);
    ASSERT_EQ(calls.size(), 2U);
    for (std::uint8_t drive = 0; drive < 2; ++drive) {
        const Bytes& input = calls[drive].input;
        ASSERT_EQ(input.size(), 60U);
        // The header gives its own length of 28; the 32 bytes of the command behind it make up the
        // 60 checked above.
        EXPECT_EQ(U32(input, 0), 28U);
        // The signature is exactly eight characters and has no terminating zero, so it is compared
        // as memory and not as a string.
        EXPECT_EQ(std::memcmp(input.data() + 4, "SCSIDISK", 8), 0);
        EXPECT_EQ(U32(input, 12), 10000U);
        EXPECT_EQ(U32(input, 16), 0x001B0501U);
        EXPECT_EQ(U32(input, 20), 0U);
        // The length of what follows the header in the answer. With the 28 bytes of the header it
        // gives the output size of 557 checked below.
        EXPECT_EQ(U32(input, 24), 529U);
        Bytes command(input.begin() + 28, input.end());
        Bytes expected(32, 0);
        // Only the command and the drive number are set here. The buffer size, sector count and
        // drive/head bytes that the SMART request fills stay zero.
        expected[10] = 0xEC;
        expected[12] = drive;
        EXPECT_EQ(command, expected);
        EXPECT_EQ(calls[drive].outputSize, 557U);
    }
}

// A storage descriptor whose serial text sits at offset (when not empty).
Bytes Descriptor(const std::string& serial, std::uint32_t offset = 0x80) {
    Bytes answer(kStorageAnswerSize, 0);
    answer[0] = 40;
    // The offset is stored in four bytes, low byte first: 9000 is 0x2328 and becomes 28 23 00 00.
    answer[kDescriptorSerialOffset] = static_cast<std::uint8_t>(offset);
    answer[kDescriptorSerialOffset + 1] = static_cast<std::uint8_t>(offset >> 8);
    answer[kDescriptorSerialOffset + 2] = static_cast<std::uint8_t>(offset >> 16);
    answer[kDescriptorSerialOffset + 3] = static_cast<std::uint8_t>(offset >> 24);
    // An offset beyond the answer is still stored above, but no text is written for it. The caller
    // must choose an offset from which the serial fits.
    if (offset < answer.size()) {
        std::copy(serial.begin(), serial.end(), answer.begin() + offset);
    }
    return answer;
}

// Zero bytes up to the data, then the text without a terminating zero; the answer ends with its
// last character.
Bytes MediaSerial(const std::string& text) {
    Bytes answer(kMediaSerialData + text.size(), 0);
    std::copy(text.begin(), text.end(), answer.begin() + kMediaSerialData);
    return answer;
}

TEST(ReadSerialsByStorageQuery, DecodesTheDescriptorSerialAndFallsBackToTheMediaSerial) {
    FakeDiskIdentification disks;
    // Drive 0 refuses read and write access, as the probe expects.
    disks.devices[Drive(0)].refuseReadWrite = true;
    // The serial is hex text with the characters of each pair swapped: 32 31 44 33 is "21D3", and
    // swapping within pairs gives "123D".
    disks.devices[Drive(0)].answers[kIoctlStorageQueryProperty] = {true, Descriptor("32314433")};
    disks.devices[Drive(0)].answers[kIoctlStorageGetMediaSerialNumber] = {true,
                                                                          MediaSerial("XXXX")};
    // Drive 1: a serial that decodes to "-1" does not count; the media serial does.
    disks.devices[Drive(1)].answers[kIoctlStorageQueryProperty] = {true, Descriptor("312D")};
    // The spaces inside the text are removed, which leaves "MED". The descriptor serial before it,
    // 31 2D, is "1-" and swaps to the rejected "-1".
    disks.devices[Drive(1)].answers[kIoctlStorageGetMediaSerialNumber] = {true,
                                                                          MediaSerial("M   E   D")};
    // Drive 2: an offset beyond the answer holds no text; no media serial.
    disks.devices[Drive(2)].answers[kIoctlStorageQueryProperty] = {true, Descriptor("", 9000)};
    // Drive 3: the query fails, the media serial starts with a space-free "-".
    disks.devices[Drive(3)].answers[kIoctlStorageGetMediaSerialNumber] = {true,
                                                                          MediaSerial("-abc")};

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsByStorageQuery(probe, disks));
    // Drives 2 and 3 add nothing: one has no text in either answer, the other only a text that
    // begins with a dash.
    EXPECT_EQ(Serials(probe), (std::vector<std::wstring>{L"123D", L"MED"}));
    // Opening without read or write access is what lets the query reach drive 0, which refuses
    // both.
    EXPECT_EQ(disks.opens[0].access, 0U);
    EXPECT_EQ(disks.opens[0].share, platform::kFileShareRead | platform::kFileShareWrite);
    EXPECT_EQ(disks.opens[0].disposition, platform::kOpenExisting);

    const auto query = disks.CallsTo(Drive(0), kIoctlStorageQueryProperty);
    ASSERT_EQ(query.size(), 1U);
    // Twelve zero bytes are a complete query: property 0 is the device descriptor and query type 0
    // the standard query.
    EXPECT_EQ(query[0].input, Bytes(12, 0));
    EXPECT_EQ(query[0].outputSize, 8192U);
    // A usable descriptor serial ends the work on a drive; the media serial is asked for only as a
    // fallback, as drive 2 shows below.
    EXPECT_TRUE(disks.CallsTo(Drive(0), kIoctlStorageGetMediaSerialNumber).empty());
    const auto media = disks.CallsTo(Drive(2), kIoctlStorageGetMediaSerialNumber);
    ASSERT_EQ(media.size(), 1U);
    EXPECT_TRUE(media[0].input.empty());
    EXPECT_EQ(media[0].outputSize, 8192U);
}

TEST(ReadSerialsByStorageQuery, TakesAZeroOffsetUnchangedAndCutsLongSerials) {
    FakeDiskIdentification disks;
    // Offset 0 points at the descriptor's own size field: no usable text.
    disks.devices[Drive(0)].answers[kIoctlStorageQueryProperty] = {true, Descriptor("", 0)};
    // 100 hex groups decode to 200 characters, cut to the 63 of a slot.
    disks.devices[Drive(1)].answers[kIoctlStorageQueryProperty] = {
        true, Descriptor(std::string(400, '4'))};

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsByStorageQuery(probe, disks));
    ASSERT_EQ(probe.serialCount, 1);
    // The 400 digits are 200 times the hex pair 44, the letter D. Swapping equal letters changes
    // nothing, so only the cut to 63 is visible.
    EXPECT_EQ(probe.serials[0], std::wstring(63, L'D'));
}

TEST(ReadSerialsByIdeVxd, ReadsTheDriverRecordAtRealtimePriority) {
    FakeDiskIdentification disks;
    Bytes record(kVxdRecordSize, 0);
    // The first four bytes flag controllers and the bytes from 4 on flag drives. Two drives belong
    // to a controller, so drive 2 hangs on controller 1 and drive 5 on controller 2.
    record[0] = 1;  // controller 0
    record[2] = 1;  // controller 2
    record[4 + 0] = 1;
    record[4 + 1] = 1;
    record[4 + 2] = 1;  // controller 1 is missing: drive 2 is not used
    record[4 + 5] = 1;
    // Drive 2 gets a valid block too, so it is the missing controller and not missing data that
    // keeps it out.
    const std::pair<int, const char*> drives[] = {{0, "D0"}, {1, "D1"}, {2, "D2"}, {5, "D5"}};
    for (const auto& [drive, serial] : drives) {
        const auto block = IdentifyBlock(serial);
        // Blocks lie 512 bytes apart by drive number, not packed: drive 5 starts 2560 bytes into
        // the identify area even though drives 3 and 4 are absent.
        std::copy(block.begin(), block.end(), record.begin() + kVxdIdentify + 512 * drive);
    }
    disks.devices[L"\\\\.\\IDE21201.VXD"].answers[kIdeVxdGetIdentify] = {true, record};
    FakeProcessorControl processor;

    CHardwareProbe probe;
    EXPECT_TRUE(ReadSerialsByIdeVxd(probe, disks, processor));
    EXPECT_EQ(Serials(probe), (std::vector<std::wstring>{L"D0", L"D1", L"D5"}));
    // 0x100 is the realtime priority class of Windows and 0x20 the normal one. The second call
    // must follow the first, or the process would stay at realtime priority.
    EXPECT_EQ(processor.calls, (std::vector<std::string>{"priority 0x100", "priority 0x20"}));
    ASSERT_EQ(disks.opens.size(), 1U);
    EXPECT_EQ(disks.opens[0].access, 0U);
    EXPECT_EQ(disks.opens[0].share, 0U);
    EXPECT_EQ(disks.opens[0].disposition, 0U);
    EXPECT_EQ(disks.opens[0].flags, platform::kFileFlagDeleteOnClose);
    const auto calls = disks.CallsTo(L"\\\\.\\IDE21201.VXD", kIdeVxdGetIdentify);
    ASSERT_EQ(calls.size(), 1U);
    // Four controller flags, eight drive flags and eight blocks of 512 bytes make 4108. The
    // announced size below is only 4, so the fake records the two sizes separately.
    EXPECT_EQ(calls[0].outputSize, 4108U);
    EXPECT_EQ(calls[0].announcedOutputSize, 4U);
}

TEST(ReadSerialsByIdeVxd, IsFalseWithoutTheDriverAndStillSetsNormalPriority) {
    FakeDiskIdentification disks;
    FakeProcessorControl processor;
    CHardwareProbe probe;
    EXPECT_FALSE(ReadSerialsByIdeVxd(probe, disks, processor));
    // The priority is raised before the driver is opened, so it has to be set back on the path
    // where opening fails, too.
    EXPECT_EQ(processor.calls, (std::vector<std::string>{"priority 0x100", "priority 0x20"}));

    // A driver that reports no drive still counts as an answer.
    disks.devices[L"\\\\.\\IDE21201.VXD"].answers[kIdeVxdGetIdentify] = {true,
                                                                         Bytes(kVxdRecordSize, 0)};
    // True here means that the driver answered. The SMART probe differs: it returns false when it
    // adds no serial.
    EXPECT_TRUE(ReadSerialsByIdeVxd(probe, disks, processor));
    EXPECT_EQ(probe.serialCount, 0);
}

TEST(DiskProbes, StopAddingAtThirtyTwoSerials) {
    FakeDiskIdentification disks;
    for (int i = 0; i < 16; ++i) {
        std::string serial = "S";
        serial += std::to_string(i);
        disks.devices[Drive(i)] = SmartDrive(0x01, serial);
    }
    CHardwareProbe probe;
    // Leaves two free slots, 30 and 31. S0 and S1 fill them, and the serials of the other fourteen
    // drives are dropped.
    probe.serialCount = 30;
    EXPECT_TRUE(ReadSerialsBySmart(probe, disks));
    EXPECT_EQ(probe.serialCount, 32);
    EXPECT_EQ(probe.serials[31], L"S1");
    // With the array full no serial can be added, so the result is false although the drives still
    // answer, and the count stays at 32.
    EXPECT_FALSE(ReadSerialsBySmart(probe, disks));
    EXPECT_EQ(probe.serialCount, 32);
}

}  // namespace

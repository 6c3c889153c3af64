// The Linux disk reader on a /sys tree laid out as the kernel lays it out.

#include <gtest/gtest.h>

#include <cstdio>

#include "integration/fake_tree.h"
#include "integration/temp_folder.h"
#include "platform/linux/system/sysfs_disk_identification.h"
#include "telemetry/serial_text.h"

namespace {

using gtkplatform::CSysfsDiskIdentification;

// The "id" attribute of libata: 256 words as four hex digits, eight a line.
std::string IdentifyAttribute(const std::string& serial) {
    std::string padded = serial;
    padded.resize(20, ' ');
    std::string text;
    for (int word = 0; word < 256; ++word) {
        unsigned value = static_cast<unsigned>(word) * 0x0101U;
        if (word >= 10 && word < 20) {
            const std::size_t i = static_cast<std::size_t>(word - 10) * 2;
            value = (static_cast<unsigned char>(padded[i]) << 8) |
                    static_cast<unsigned char>(padded[i + 1]);
        }
        char item[8];
        std::snprintf(item, sizeof item, "%04x%c", value & 0xFFFF, (word + 1) % 8 ? ' ' : '\n');
        text += item;
    }
    return text;
}

// One disk: /sys/block/NAME links to its folder under the device, whose
// "device" link leads back up to the device.
void AddDisk(const FakeTree& sys, const std::string& name, const std::string& device,
             bool removable) {
    const std::string folder = "devices/" + device + "/block/" + name;
    sys.File(folder + "/removable", removable ? "1\n" : "0\n");
    sys.Link(folder + "/device", "../..");
    sys.Link("block/" + name, "../" + folder);
}

struct SysfsDisks : ::testing::Test {
    SysfsDisks() : sys(folder.Path()) {
        const std::string ahci = "pci0000:00/0000:00:1f.2/";
        // A SATA disk on the host link of port 3, with IDENTIFY data, and a
        // VPD serial that the IDENTIFY data is preferred to.
        AddDisk(sys, "sda", ahci + "ata3/host2/target2:0:0/2:0:0:0", false);
        sys.File("class/ata_device/dev3.0/id", IdentifyAttribute("  WD-WCC4E1234567"));
        sys.File("devices/" + ahci + "ata3/host2/target2:0:0/2:0:0:0/vpd_pg80",
                 std::string("\0\x80\0\x15", 4) + "      WD-WCC4E1234567");
        // A disk behind a port multiplier: link 2 of port 5.
        AddDisk(sys, "sdc", ahci + "ata5/host4/target4:2:0/4:2:0:0", false);
        sys.File("class/ata_device/dev5.2.0/id", IdentifyAttribute("PMP-DISK"));
        sys.File("class/ata_device/dev5.0/id", "");  // the multiplier itself
        // A SCSI disk that reports only its unit serial number page.
        AddDisk(sys, "sdd", "pci0000:00/0000:00:10.0/host6/target6:0:1/6:0:1:0", false);
        sys.File("devices/pci0000:00/0000:00:10.0/host6/target6:0:1/6:0:1:0/vpd_pg80",
                 std::string("\0\x80\0\x0b", 4) + "  SCSI-77 \0");
        // An NVMe namespace: the serial belongs to the controller.
        const std::string nvme = "pci0000:00/0000:00:1d.0/0000:3d:00.0/nvme/nvme0";
        sys.File("devices/" + nvme + "/serial", "S4EWNX0N123456      \n");
        AddDisk(sys, "nvme0n1", nvme, false);
        // A virtio disk reports its serial on the disk itself.
        AddDisk(sys, "vda", "pci0000:00/0000:00:02.0/virtio1", false);
        sys.File("devices/pci0000:00/0000:00:02.0/virtio1/block/vda/serial", "overlayblk0\n");
        // Left out: a removable USB stick, a CD drive and a loop device.
        AddDisk(sys, "sdb", "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host7/target7:0:0/7:0:0:0",
                true);
        sys.File(
            "devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host7/target7:0:0/7:0:0:0/"
            "vpd_pg80",
            std::string("\0\x80\0\x03", 4) + "USB");
        AddDisk(sys, "sr0", ahci + "ata1/host0/target0:0:0/0:0:0:0", true);
        sys.File("devices/virtual/block/loop0/removable", "0\n");
        sys.Link("block/loop0", "../devices/virtual/block/loop0");
    }

    TempFolder folder;
    FakeTree sys;
};

TEST_F(SysfsDisks, ListsFixedDisksInNameOrderWithIdentifyDataAndSerials) {
    CSysfsDiskIdentification disks(folder.Path().string());
    const std::vector<platform::KernelDisk> list = disks.ListFixedDisks();
    std::vector<std::string> names;
    for (const auto& disk : list) {
        names.push_back(disk.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"sda", "sdc", "sdd", "vda", "nvme0n1"}));
    ASSERT_EQ(list.size(), 5U);

    EXPECT_TRUE(list[0].hasIdentify);
    EXPECT_EQ(IdentifySerialText(list[0].identify.data()), L"WD-WCC4E1234567");
    // Words outside the serial keep their value, stored low byte first.
    EXPECT_EQ(list[0].identify[2 * 27], 27);
    EXPECT_EQ(list[0].identify[2 * 27 + 1], 27);
    EXPECT_EQ(list[0].serial, "WD-WCC4E1234567");

    EXPECT_TRUE(list[1].hasIdentify);
    EXPECT_EQ(IdentifySerialText(list[1].identify.data()), L"PMP-DISK");

    EXPECT_FALSE(list[2].hasIdentify);
    EXPECT_EQ(list[2].serial, "SCSI-77");
    EXPECT_FALSE(list[3].hasIdentify);
    EXPECT_EQ(list[3].serial, "overlayblk0");
    EXPECT_FALSE(list[4].hasIdentify);
    EXPECT_EQ(list[4].serial, "S4EWNX0N123456");

    EXPECT_EQ(disks.OpenDevice({L"\\\\.\\PhysicalDrive0", 0, 3, 3, 0}), nullptr);
}

TEST_F(SysfsDisks, IgnoresMalformedIdentifyDataAndAMissingTree) {
    sys.File("class/ata_device/dev3.0/id", "0000 1111 zz\n");
    CSysfsDiskIdentification disks(folder.Path().string());
    const auto list = disks.ListFixedDisks();
    ASSERT_FALSE(list.empty());
    EXPECT_FALSE(list[0].hasIdentify);
    EXPECT_EQ(list[0].serial, "WD-WCC4E1234567");

    CSysfsDiskIdentification nowhere((folder.Path() / "missing").string());
    EXPECT_TRUE(nowhere.ListFixedDisks().empty());
}

TEST(SysfsDiskLimit, TakesAtMostSixteenDisks) {
    TempFolder folder;
    FakeTree sys(folder.Path());
    for (int i = 0; i < 20; ++i) {
        AddDisk(sys, "vd" + std::string(1, static_cast<char>('a' + i)),
                "pci0000:00/0000:00:0" + std::to_string(i) + ".0/virtio" + std::to_string(i),
                false);
    }
    CSysfsDiskIdentification disks(folder.Path().string());
    const auto list = disks.ListFixedDisks();
    ASSERT_EQ(list.size(), 16U);
    EXPECT_EQ(list.front().name, "vda");
    EXPECT_EQ(list.back().name, "vdp");
}

TEST(KernelNameLess, OrdersKernelDiskNamesNaturally) {
    using gtkplatform::KernelNameLess;
    EXPECT_TRUE(KernelNameLess("sda", "sdb"));
    EXPECT_TRUE(KernelNameLess("sdz", "sdaa"));
    EXPECT_TRUE(KernelNameLess("nvme2n1", "nvme10n1"));
    EXPECT_TRUE(KernelNameLess("nvme0n1", "nvme0n2"));
    EXPECT_FALSE(KernelNameLess("sdb", "sda"));
    EXPECT_FALSE(KernelNameLess("sda", "sda"));
}

}  // namespace

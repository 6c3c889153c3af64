// The Linux adapter reader on a /sys tree laid out as the kernel lays it out.

#include <gtest/gtest.h>

#include "integration/fake_tree.h"
#include "integration/temp_folder.h"
#include "platform/linux/system/sysfs_network_adapters.h"

namespace {

using gtkplatform::CSysfsNetworkAdapters;

// One network interface as the fake tree is to show it; the numbers and the address are written
// out as text attributes.
struct Interface {
    std::string name;
    int index;
    int type;
    std::string address;
    std::string device;     // under devices/, empty for a virtual interface
    std::string subsystem;  // of the device
    bool wireless = false;
};

void AddInterface(const FakeTree& sys, const Interface& i) {
    const std::string folder = "class/net/" + i.name;
    sys.File(folder + "/ifindex", std::to_string(i.index) + "\n");
    sys.File(folder + "/type", std::to_string(i.type) + "\n");
    sys.File(folder + "/address", i.address + "\n");
    // Each byte takes two digits and a colon, except that the last has no colon: 17 characters
    // give (17 + 1) / 3 = 6 bytes, and the 59 of ib0 give 20.
    sys.File(folder + "/addr_len", std::to_string((i.address.size() + 1) / 3) + "\n");
    if (!i.device.empty()) {
        sys.Folder("devices/" + i.device);
        // An existing link is kept, so a second interface on the same device does not try to
        // create it again.
        if (!std::filesystem::exists(sys.Root() / "devices" / i.device / "subsystem")) {
            const auto depth = std::count(i.device.begin(), i.device.end(), '/') + 1;
            std::string up;
            // One step up for each folder of the device path and one for "devices". For
            // "pci0000:00/0000:02:00.0" the depth is 2, so three steps lead to the root, where
            // "bus/pci" begins.
            for (int level = 0; level < depth + 1; ++level) {
                up += "../";
            }
            sys.Link("devices/" + i.device + "/subsystem", up + "bus/" + i.subsystem);
        }
        sys.Link(folder + "/device", "../../../devices/" + i.device);
    }
    if (i.wireless) {
        // The folder stays empty; its presence is what marks the interface as wireless.
        sys.Folder(folder + "/wireless");
    }
}

TEST(SysfsNetworkAdapters, ListsInterfacesByIndexWithTheirBusAndKind) {
    TempFolder folder;
    FakeTree sys(folder.Path());
    // A virtio network device sits on its PCI function.
    sys.Folder("devices/pci0000:00/0000:00:03.0");
    // The device of eth0 is on the virtio bus, and only this parent is on PCI. The reader has to
    // look above the device to report eth0 as PCI.
    sys.Link("devices/pci0000:00/0000:00:03.0/subsystem", "../../../bus/pci");
    // The indexes are out of order on purpose: wlp2s0 with 3 comes before eth0 with 2, so neither
    // creation order nor names can give the expected list.
    const Interface interfaces[] = {
        {"lo", 1, 772, "00:00:00:00:00:00", "", ""},
        {"wlp2s0", 3, 1, "a4:c3:f0:11:22:33", "pci0000:00/0000:02:00.0", "pci", true},
        {"eth0", 2, 1, "02:fc:00:00:00:01", "pci0000:00/0000:00:03.0/virtio2", "virtio"},
        {"enp3s0", 5, 1, "d8:bb:c1:0a:0b:0c", "pci0000:00/0000:03:00.0", "pci"},
        {"usb0", 4, 1, "0e:00:00:00:00:09", "pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0", "usb"},
        {"docker0", 6, 1, "02:42:ac:11:00:01", "", ""},
        {"ib0", 7, 32, "80:00:00:48:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0a:0b:0c", "", ""},
    };
    for (const Interface& i : interfaces) {
        AddInterface(sys, i);
    }

    CSysfsNetworkAdapters reader(folder.Path().string());
    std::vector<platform::NetworkAdapter> adapters;
    ASSERT_TRUE(reader.ListAdapters(adapters));
    std::vector<std::string> names;
    for (const auto& adapter : adapters) {
        names.push_back(adapter.adapterName);
    }
    // Sorted by ifindex from 2 to 7, with lo left out.
    EXPECT_EQ(names,
              (std::vector<std::string>{"eth0", "wlp2s0", "usb0", "enp3s0", "docker0", "ib0"}));

    struct Expected {
        bool pci;
        bool wireless;
        std::uint32_t type;
    };
    // In the order of the result. The path of usb0 runs through a PCI address, yet its own bus is
    // usb and it is not reported as PCI.
    const Expected expected[] = {{true, false, 1}, {true, true, 1},   {false, false, 1},
                                 {true, false, 1}, {false, false, 1}, {false, false, 32}};
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        EXPECT_EQ(adapters[i].pciDevice, expected[i].pci) << names[i];
        EXPECT_EQ(adapters[i].wireless, expected[i].wireless) << names[i];
        EXPECT_EQ(adapters[i].type, expected[i].type) << names[i];
    }
    // All eight bytes are compared, so the two after a six-byte address must be zero.
    const std::uint8_t eth0[8] = {0x02, 0xfc, 0, 0, 0, 0x01, 0, 0};
    EXPECT_TRUE(std::equal(eth0, eth0 + 8, adapters[0].address));
    EXPECT_EQ(adapters[0].addressLength, 6U);
    // A long address keeps its first eight bytes.
    const std::uint8_t ib0[8] = {0x80, 0, 0, 0x48, 0xfe, 0x80, 0, 0};
    EXPECT_TRUE(std::equal(ib0, ib0 + 8, adapters[5].address));
    // The length is the full one, larger than the eight bytes kept, so it must not be used as
    // their count.
    EXPECT_EQ(adapters[5].addressLength, 20U);
}

TEST(SysfsNetworkAdapters, IsFalseWithOnlyALoopbackOrNoTree) {
    TempFolder folder;
    FakeTree sys(folder.Path());
    AddInterface(sys, {"lo", 1, 772, "00:00:00:00:00:00", "", ""});
    std::vector<platform::NetworkAdapter> adapters;
    // A loopback interface alone gives the same answer as a missing tree.
    EXPECT_FALSE(CSysfsNetworkAdapters(folder.Path().string()).ListAdapters(adapters));
    EXPECT_FALSE(CSysfsNetworkAdapters((folder.Path() / "none").string()).ListAdapters(adapters));
}

}  // namespace

/*
 * Checks the choice of the network adapter whose address becomes the MAC text, and the rules by
 * which an adapter counts as physical and wired. Tests fill the fake adapter list and registry,
 * then either ask for the finished text through Mac() or judge a single adapter through Wired().
 * On Windows the verdict rests on the adapter's connection key in the registry, combined with the
 * interface type or a media value depending on the version. On Linux it comes from the adapter
 * record alone.
 */
#include <gtest/gtest.h>

#include "fakes/fake_platform.h"
#include "telemetry/mac_address_text.h"

namespace {

// Ends with a backslash because the adapter's name follows directly, then \Connection.
const std::wstring kNetworkClass =
    L"System\\CurrentControlSet\\Control\\Network\\{4D36E972-E325-11CE-BFC1-08002BE10318}\\";

// Fills the address from the front and takes its length from the list, so an empty list gives
// length 0. The list must not be longer than the record's address array, as nothing checks it
// here.
platform::NetworkAdapter Adapter(const std::string& guid, std::uint32_t type,
                                 std::initializer_list<std::uint8_t> address) {
    platform::NetworkAdapter adapter;
    adapter.adapterName = guid;
    adapter.type = type;
    std::size_t i = 0;
    for (const std::uint8_t byte : address) {
        adapter.address[i++] = byte;
    }
    adapter.addressLength = static_cast<std::uint32_t>(address.size());
    return adapter;
}

struct MacAddressFixture : ::testing::Test {
    // The connection key of an adapter with this PnP instance id.
    FakeRegistry::Key& Connection(const std::string& guid, const std::wstring& pnpId) {
        FakeRegistry::Key& key =
            fake.registry
                .keys[kNetworkClass + std::wstring(guid.begin(), guid.end()) + L"\\Connection"];
        // Widens the name character by character, which is enough for the ASCII names used here.
        // The key is returned by reference so that a test can add values, clear them or forbid
        // queries.
        key.values[L"PnpInstanceID"] = FakeRegistry::Text(pnpId);
        return key;
    }
    bool Wired(const platform::NetworkAdapter& adapter) {
        return IsPhysicalWiredAdapter(adapter, MachineAccess::Of(fake.platform));
    }
    // Also expects the call to succeed, so a test of a failing list has to call GetMacAddressText
    // itself.
    std::wstring Mac() {
        std::wstring text;
        EXPECT_TRUE(GetMacAddressText(MachineAccess::Of(fake.platform), text));
        return text;
    }

    FakePlatform fake;
};

TEST_F(MacAddressFixture, TakesTheFirstPhysicalWiredAdapter) {
    // The wireless adapter comes first and has a PCI id too, so it is its interface type that
    // rules it out. Its key is opened all the same, which is why two keys are counted below.
    fake.adapters.adapters = {
        Adapter("{WIFI}", platform::kIfTypeIeee80211, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}),
        Adapter("{LAN}", platform::kIfTypeEthernet, {0xa0, 0xb1, 0xc2, 0xd3, 0xe4, 0xf5}),
        Adapter("{LAN2}", platform::kIfTypeEthernet, {0x66, 0x66, 0x66, 0x66, 0x66, 0x66})};
    Connection("{WIFI}", L"PCI\\VEN_8086&DEV_24FD");
    Connection("{LAN}", L"PCI\\VEN_10EC&DEV_8168");
    Connection("{LAN2}", L"PCI\\VEN_10EC&DEV_8168");
    EXPECT_EQ(Mac(), L"A0B1C2D3E4F5");
    // The walk stopped at the first match: the third adapter's key was not read.
    EXPECT_EQ(fake.registry.opened.size(), 2U);
}

TEST_F(MacAddressFixture, FallsBackToTheHeadOfTheListWhenNoAdapterQualifies) {
    fake.adapters.adapters = {
        Adapter("{VPN}", platform::kIfTypeEthernet, {0x02, 0x00, 0x4c, 0x4f, 0x4f, 0x50}),
        Adapter("{USB}", platform::kIfTypeEthernet, {0x00, 0x0e, 0xc6, 0x00, 0x00, 0x01})};
    Connection("{VPN}", L"ROOT\\NET\\0000");
    Connection("{USB}", L"USB\\VID_0B95&PID_1790");
    // Neither instance id starts with PCI, so the first adapter's address is used although it did
    // not qualify.
    EXPECT_EQ(Mac(), L"02004C4F4F50");
}

TEST_F(MacAddressFixture, AlwaysWritesSixBytesWhateverTheAddressLength) {
    platform::NetworkAdapter adapter = Adapter("{SHORT}", 1, {0xAB, 0xCD});
    adapter.address[2] = 0x01;  // what the record holds beyond the address
    adapter.address[7] = 0x77;
    fake.adapters.adapters = {adapter};
    // The stated length of 2 is ignored: AB CD is followed by the 01 set by hand and three zero
    // bytes. Byte 7 lies past the sixth byte and does not appear.
    EXPECT_EQ(Mac(), L"ABCD01000000");
}

TEST_F(MacAddressFixture, IsFalseWhenTheAdapterListCannotBeRead) {
    // The list holds an adapter, so the failure comes from reading the list and not from its being
    // empty.
    fake.adapters.adapters = {Adapter("{LAN}", 6, {1, 2, 3, 4, 5, 6})};
    fake.adapters.listable = false;
    std::wstring text;
    EXPECT_FALSE(GetMacAddressText(MachineAccess::Of(fake.platform), text));
    EXPECT_TRUE(text.empty());
}

TEST_F(MacAddressFixture, VistaAndLaterQualifyPciAdaptersByInterfaceType) {
    fake.os.version = {6, 0, 6000, platform::kPlatformWin32Nt};
    Connection("{A}", L"pci\\ven_1022");  // the comparison ignores case
    EXPECT_TRUE(Wired(Adapter("{A}", platform::kIfTypeEthernet, {})));
    EXPECT_FALSE(Wired(Adapter("{A}", platform::kIfTypeIeee80211, {})));
    EXPECT_EQ(fake.registry.accesses.front(), platform::kKeyRead);
    EXPECT_EQ(fake.registry.opened.front(), kNetworkClass + L"{A}\\Connection");
    EXPECT_EQ(fake.registry.openNow, 0);  // closed again
}

TEST_F(MacAddressFixture, EarlierWindowsQualifyPciAdaptersByMediaSubType) {
    fake.os.version = {5, 1, 2600, platform::kPlatformWin32Nt};
    // Just the value 1 qualifies. The adapters with 2 and with no value fail even though their
    // interface type is Ethernet.
    Connection("{XP1}", L"PCI\\VEN_8086").values[L"MediaSubType"] = FakeRegistry::Dword(1);
    Connection("{XP2}", L"PCI\\VEN_8086").values[L"MediaSubType"] = FakeRegistry::Dword(2);
    Connection("{XP3}", L"PCI\\VEN_8086");
    // The interface type does not matter before Vista.
    EXPECT_TRUE(Wired(Adapter("{XP1}", 71, {})));
    EXPECT_FALSE(Wired(Adapter("{XP2}", platform::kIfTypeEthernet, {})));
    EXPECT_FALSE(Wired(Adapter("{XP3}", platform::kIfTypeEthernet, {})));
}

TEST_F(MacAddressFixture, AdaptersWithoutAReadablePciInstanceIdDoNotQualify) {
    // Each key fails at a different point: an id shorter than the PCI prefix, no id value, a
    // refused query, and an id of 604 characters, which takes at least 1208 bytes. {MISSING} has
    // no key at all.
    Connection("{SHORT}", L"PC");
    Connection("{NOVALUE}", L"PCI").values.clear();
    Connection("{DENIED}", L"PCI\\X").queryAllowed = false;
    Connection("{LONG}", L"PCI\\" + std::wstring(600, L'x'));  // larger than 1024 bytes
    for (const char* guid : {"{SHORT}", "{NOVALUE}", "{DENIED}", "{MISSING}", "{LONG}"}) {
        EXPECT_FALSE(Wired(Adapter(guid, platform::kIfTypeEthernet, {}))) << guid;
    }
    // A key that was opened must be closed on the failing paths as well.
    EXPECT_EQ(fake.registry.openNow, 0);
}

TEST_F(MacAddressFixture, TheConnectionKeyIsCutAt511Characters) {
    const std::string longName(600, 'g');
    // The verdict is of no interest here, just the key name that was asked for.
    Wired(Adapter(longName, platform::kIfTypeEthernet, {}));
    ASSERT_EQ(fake.registry.opened.size(), 1U);
    // The prefix takes 80 characters, so 431 of the 600 letters fit. The cut falls inside the name
    // and the \Connection ending is lost, which is why it is absent here.
    const std::wstring expected =
        (kNetworkClass + std::wstring(longName.begin(), longName.end())).substr(0, 511);
    EXPECT_EQ(fake.registry.opened[0], expected);
}

TEST_F(MacAddressFixture, LinuxQualifiesWiredEthernetPciInterfacesWithoutTheRegistry) {
    // Major version 6 would pass for Vista, so this also shows that the platform is looked at and
    // not the number alone.
    fake.os.version = {6, 1, 0, platform::kPlatformLinux};
    struct Case {
        bool pci;
        bool wireless;
        std::uint32_t type;
        bool wired;
    };
    // The first case qualifies; each of the others changes one property of it, so each condition
    // is shown to be needed by itself.
    const Case cases[] = {
        {true, false, platform::kHardwareTypeEthernet, true},
        {true, true, platform::kHardwareTypeEthernet, false},
        {false, false, platform::kHardwareTypeEthernet, false},
        {true, false, 32 /* InfiniBand */, false},
    };
    for (const Case& c : cases) {
        platform::NetworkAdapter adapter = Adapter("eth0", c.type, {});
        adapter.pciDevice = c.pci;
        adapter.wireless = c.wireless;
        EXPECT_EQ(Wired(adapter), c.wired) << c.pci << c.wireless << c.type;
    }
    EXPECT_TRUE(fake.registry.opened.empty());
    EXPECT_FALSE(IsVistaOrLater(fake.os));
}

TEST(IsVistaOrLater, NeedsTheNtPlatformMajorVersionSixAndAReadableVersion) {
    FakeOsVersion os;
    struct Case {
        platform::OsVersionInfo version;
        bool vista;
    };
    // The last case has a high enough version and fails on the platform alone.
    const Case cases[] = {
        {{6, 0, 6000, platform::kPlatformWin32Nt}, true},
        {{10, 0, 19045, platform::kPlatformWin32Nt}, true},
        {{5, 2, 3790, platform::kPlatformWin32Nt}, false},
        {{6, 0, 0, platform::kPlatformWin32Windows}, false},
    };
    for (const Case& c : cases) {
        os.version = c.version;
        EXPECT_EQ(IsVistaOrLater(os), c.vista) << c.version.majorVersion;
    }
    // This version would qualify if it could be read, so the false result comes from the failed
    // query.
    os.version = {10, 0, 0, platform::kPlatformWin32Nt};
    os.available = false;
    EXPECT_FALSE(IsVistaOrLater(os));
}

}  // namespace

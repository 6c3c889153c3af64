/*
 * Builds the list of network adapters from the interface folders under class/net of a configurable
 * root. ListAdapters reads the number files of each folder, has ParseHardwareAddress decode the
 * address text and IsPciDevice follow the device links, then sorts by interface index. An
 * interface whose index or type cannot be read is left out, while a missing address or device only
 * leaves its fields at zero or false. No state is kept between calls except the root path.
 */
#include "platform/linux/system/sysfs_network_adapters.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "platform/linux/system/sysfs_files.h"

namespace gtkplatform {

namespace {

namespace fs = std::filesystem;

constexpr long long kHardwareTypeLoopback = 772;  // ARPHRD_LOOPBACK

std::string SubsystemOf(const fs::path& device) {
    std::string target;
    return ReadLinkTarget((device / "subsystem").string(), target) ? LastPathComponent(target)
                                                                   : std::string();
}

// A PCI function, or a virtio device whose transport is a PCI function (as
// Windows, whose virtio drivers bind to the PCI function, sees it).
bool IsPciDevice(const std::string& interfaceFolder) {
    std::error_code error;
    const fs::path device = interfaceFolder + "/device";
    if (!fs::exists(device, error)) {
        return false;
    }
    const std::string subsystem = SubsystemOf(device);
    if (subsystem == "pci") {
        return true;
    }
    if (subsystem == "virtio") {
        // The parent must be taken from the resolved path: the parent of the unresolved device
        // link is the interface's own folder, not the transport device.
        const fs::path real = fs::canonical(device, error);
        return !error && SubsystemOf(real.parent_path()) == "pci";
    }
    return false;
}

}  // namespace

// Steps three characters per byte, two digits and a separator: "00:1a:2b" is read at 0, 3 and 6
// and gives 3. Counting goes on past the eighth byte, so a 20-byte address returns 20 with eight
// kept. Elements of out beyond the count stay untouched.
std::size_t ParseHardwareAddress(const std::string& text, std::uint8_t (&out)[8]) {
    std::size_t count = 0;
    std::size_t position = 0;
    const std::string address = TrimBlanks(text);
    while (position + 2 <= address.size()) {
        const std::string pair = address.substr(position, 2);
        char* end = nullptr;
        const unsigned long value = std::strtoul(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) {
            break;
        }
        if (count < 8) {
            out[count] = static_cast<std::uint8_t>(value);
        }
        ++count;
        position += 3;
    }
    return count;
}

CSysfsNetworkAdapters::CSysfsNetworkAdapters(std::string sysRoot) : m_sysRoot(std::move(sysRoot)) {}

bool CSysfsNetworkAdapters::ListAdapters(std::vector<platform::NetworkAdapter>& out) {
    std::vector<std::pair<long long, platform::NetworkAdapter>> found;
    std::vector<std::string> names;
    ListFolder(m_sysRoot + "/class/net", names);
    std::error_code error;
    for (const std::string& name : names) {
        const std::string folder = m_sysRoot + "/class/net/" + name;
        long long index = 0;
        long long type = 0;
        // An interface can vanish between the listing and these reads, so a failed read skips it
        // instead of failing the whole list.
        if (!ReadNumberFile(folder + "/ifindex", index) ||
            !ReadNumberFile(folder + "/type", type) || type == kHardwareTypeLoopback) {
            continue;
        }
        platform::NetworkAdapter adapter;
        adapter.adapterName = name;
        adapter.type = static_cast<std::uint32_t>(type);
        std::string text;
        const std::size_t parsed = ReadSmallFile(folder + "/address", text, 256)
                                       ? ParseHardwareAddress(text, adapter.address)
                                       : 0;
        long long length = 0;
        // The kernel's own length wins over the parsed count, and may exceed the eight bytes kept
        // in address.
        adapter.addressLength = ReadNumberFile(folder + "/addr_len", length) && length >= 0
                                    ? static_cast<std::uint32_t>(length)
                                    : static_cast<std::uint32_t>(parsed);
        adapter.pciDevice = IsPciDevice(folder);
        adapter.wireless =
            fs::exists(folder + "/wireless", error) || fs::exists(folder + "/phy80211", error);
        found.emplace_back(index, adapter);
    }
    // Equal indexes keep their listing order.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    out.clear();
    for (const auto& item : found) {
        out.push_back(item.second);
    }
    return !out.empty();
}

}  // namespace gtkplatform

#include "platform/linux/system/sysfs_disk_identification.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "platform/linux/system/sysfs_files.h"

namespace gtkplatform {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxDisks = 16;

bool IsDigit(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) != 0;
}

// The next run of digits or of non-digits at position.
std::string NextRun(const std::string& text, std::size_t& position) {
    const std::size_t start = position;
    const bool digits = IsDigit(text[position]);
    while (position < text.size() && IsDigit(text[position]) == digits) {
        ++position;
    }
    return text.substr(start, position - start);
}

// 256 words written as four hex digits each, separated by blanks.
bool ParseIdentifyWords(const std::string& text, std::array<std::uint8_t, 512>& out) {
    std::istringstream in(text);
    std::string word;
    std::size_t count = 0;
    while (in >> word) {
        if (count == 256 || word.size() != 4 || !std::all_of(word.begin(), word.end(), [](char ch) {
                return std::isxdigit(static_cast<unsigned char>(ch));
            })) {
            return false;
        }
        const unsigned long value = std::stoul(word, nullptr, 16);
        out[2 * count] = static_cast<std::uint8_t>(value & 0xFF);
        out[2 * count + 1] = static_cast<std::uint8_t>(value >> 8);
        ++count;
    }
    return count == 256;
}

// The serial of a SCSI unit serial number page: header of four bytes, the
// second the page code, the third and fourth the length.
std::string SerialOfVpdPage(const std::string& page) {
    if (page.size() < 4 || static_cast<unsigned char>(page[1]) != 0x80) {
        return std::string();
    }
    const std::size_t length =
        (static_cast<std::size_t>(static_cast<unsigned char>(page[2])) << 8) |
        static_cast<unsigned char>(page[3]);
    return TrimBlanks(page.substr(4, length));
}

}  // namespace

bool KernelNameLess(const std::string& left, const std::string& right) {
    std::size_t l = 0;
    std::size_t r = 0;
    while (l < left.size() && r < right.size()) {
        const bool leftDigits = IsDigit(left[l]);
        const bool rightDigits = IsDigit(right[r]);
        std::string a = NextRun(left, l);
        std::string b = NextRun(right, r);
        if (leftDigits != rightDigits) {
            return leftDigits;
        }
        if (leftDigits) {
            a.erase(0, std::min(a.find_first_not_of('0'), a.size()));
            b.erase(0, std::min(b.find_first_not_of('0'), b.size()));
        }
        if (a.size() != b.size()) {
            return a.size() < b.size();
        }
        if (a != b) {
            return a < b;
        }
    }
    if ((l == left.size()) != (r == right.size())) {
        return l == left.size();
    }
    return left < right;
}

CSysfsDiskIdentification::CSysfsDiskIdentification(std::string sysRoot)
    : m_sysRoot(std::move(sysRoot)) {}

std::unique_ptr<platform::IDevice> CSysfsDiskIdentification::OpenDevice(
    const platform::DeviceOpenRequest&) {
    return nullptr;
}

std::vector<platform::KernelDisk> CSysfsDiskIdentification::ListFixedDisks() {
    std::vector<std::string> entries;
    ListFolder(m_sysRoot + "/block", entries);
    std::vector<std::string> names;
    std::error_code error;
    for (const std::string& name : entries) {
        const std::string disk = m_sysRoot + "/block/" + name;
        long long removable = 0;
        // Loop, RAM and device-mapper disks have no device behind them.
        if (!fs::exists(disk + "/device", error) ||
            (ReadNumberFile(disk + "/removable", removable) && removable != 0)) {
            continue;
        }
        names.push_back(name);
    }
    std::sort(names.begin(), names.end(), KernelNameLess);
    if (names.size() > kMaxDisks) {
        names.resize(kMaxDisks);
    }

    std::vector<platform::KernelDisk> disks;
    for (const std::string& name : names) {
        platform::KernelDisk disk;
        disk.name = name;
        const std::string folder = m_sysRoot + "/block/" + name;
        disk.hasIdentify = ReadIdentify(folder, disk);
        disk.serial = ReadSerial(folder);
        disks.push_back(disk);
    }
    return disks;
}

// libata names its devices after the port and, on the host link, the device
// number (the SCSI target, "devP.T"), or behind a port multiplier the link
// (the SCSI channel, "devP.C.0").
bool CSysfsDiskIdentification::ReadIdentify(const std::string& disk,
                                            platform::KernelDisk& out) const {
    std::error_code error;
    const fs::path device = fs::canonical(disk + "/device", error);
    if (error) {
        return false;
    }
    int port = -1;
    for (const fs::path& part : device) {
        const std::string text = part.string();
        if (text.size() > 3 && text.compare(0, 3, "ata") == 0 &&
            std::all_of(text.begin() + 3, text.end(), IsDigit)) {
            port = std::stoi(text.substr(3));
        }
    }
    unsigned host = 0;
    unsigned channel = 0;
    unsigned target = 0;
    unsigned lun = 0;
    char tail = 0;
    if (port < 0 || std::sscanf(device.filename().string().c_str(), "%u:%u:%u:%u%c", &host,
                                &channel, &target, &lun, &tail) != 4) {
        return false;
    }
    std::vector<std::string> candidates;
    if (channel == 0) {
        candidates.push_back("dev" + std::to_string(port) + "." + std::to_string(target));
    }
    if (target == 0) {
        candidates.push_back("dev" + std::to_string(port) + "." + std::to_string(channel) + ".0");
    }
    for (const std::string& name : candidates) {
        std::string text;
        if (ReadSmallFile(m_sysRoot + "/class/ata_device/" + name + "/id", text) &&
            ParseIdentifyWords(text, out.identify)) {
            return true;
        }
    }
    return false;
}

std::string CSysfsDiskIdentification::ReadSerial(const std::string& disk) const {
    std::string text;
    for (const char* attribute : {"/device/serial", "/serial"}) {
        if (ReadSmallFile(disk + attribute, text, 4096) && !TrimBlanks(text).empty()) {
            return TrimBlanks(text);
        }
    }
    if (ReadSmallFile(disk + "/device/vpd_pg80", text, 4096)) {
        return SerialOfVpdPage(text);
    }
    return std::string();
}

}  // namespace gtkplatform

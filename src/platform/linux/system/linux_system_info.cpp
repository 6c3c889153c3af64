#include "platform/linux/system/linux_system_info.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

std::wstring FromSystemText(const std::string& bytes) {
    return DecodeUtf8Lenient(bytes);
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return home;
    }
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

}  // namespace

// The program's arguments as the kernel holds them, joined with single spaces.
std::wstring CLinuxSystemInfo::CommandLine() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!raw.empty() && raw.back() == '\0') {
        raw.pop_back();
    }
    for (char& ch : raw) {
        if (ch == '\0') {
            ch = ' ';
        }
    }
    return FromSystemText(raw);
}

std::wstring CLinuxSystemInfo::ModuleFileName() {
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) {
        return std::wstring();
    }
    buffer.resize(static_cast<std::size_t>(length));
    return FromSystemText(buffer);
}

std::wstring CLinuxSystemInfo::ApplicationDataFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts; a relative one is to be ignored.
    if (dataHome != nullptr && dataHome[0] == '/') {
        return FromSystemText(dataHome);
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        return std::wstring();
    }
    return FromSystemText(home + "/.local/share");
}

std::wstring CLinuxSystemInfo::ConfigurationFolder() {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // As with the data folder, a relative XDG_CONFIG_HOME is ignored.
    if (configHome != nullptr && configHome[0] == '/') {
        return FromSystemText(configHome);
    }
    const std::string home = HomeFolder();
    if (home.empty()) {
        return std::wstring();
    }
    return FromSystemText(home + "/.config");
}

std::wstring CLinuxSystemInfo::TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    if (folder.back() != '/') {
        folder.push_back('/');
    }
    return FromSystemText(folder);
}

}  // namespace gtkplatform

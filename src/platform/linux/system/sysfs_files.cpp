#include "platform/linux/system/sysfs_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace gtkplatform {

bool ReadSmallFile(const std::string& path, std::string& out, std::size_t limit) {
    // Plain system calls: this runs for every process of a snapshot, where a
    // stream's set-up would cost more than the read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    out.resize(limit);
    std::size_t size = 0;
    bool ok = true;
    while (size < limit) {
        const ssize_t got = ::read(fd, out.data() + size, limit - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
    }
    ::close(fd);
    out.resize(ok ? size : 0);
    return ok;
}

std::string TrimBlanks(const std::string& text) {
    static const std::string kBlanks(" \t\r\n\v\f\0", 7);
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

bool ReadNumberFile(const std::string& path, long long& out) {
    std::string text;
    if (!ReadSmallFile(path, text, 64)) {
        return false;
    }
    text = TrimBlanks(text);
    if (text.empty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (errno != 0 || end == nullptr || *end != '\0') {
        return false;
    }
    out = value;
    return true;
}

bool ReadLinkTarget(const std::string& path, std::string& out) {
    std::string buffer(4096, '\0');
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
        return false;
    }
    buffer.resize(static_cast<std::size_t>(length));
    out = buffer;
    return true;
}

bool ListFolder(const std::string& path, std::vector<std::string>& names) {
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr) {
        return false;
    }
    names.clear();
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(folder);
    return true;
}

std::string LastPathComponent(const std::string& path) {
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const std::size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

bool ParseCpuList(const std::string& text, std::vector<int>& out) {
    const std::string list = TrimBlanks(text);
    std::vector<int> cpus;
    std::size_t position = 0;
    while (position < list.size()) {
        std::size_t end = list.find(',', position);
        if (end == std::string::npos) {
            end = list.size();
        }
        const std::string item = list.substr(position, end - position);
        char* rest = nullptr;
        const long first = std::strtol(item.c_str(), &rest, 10);
        long last = first;
        if (rest == item.c_str() || first < 0) {
            return false;
        }
        if (*rest == '-') {
            const char* second = rest + 1;
            last = std::strtol(second, &rest, 10);
            if (rest == second || last < first) {
                return false;
            }
        }
        if (*rest != '\0' || last > 65535) {
            return false;
        }
        for (long cpu = first; cpu <= last; ++cpu) {
            cpus.push_back(static_cast<int>(cpu));
        }
        position = end + 1;
    }
    out = cpus;
    return !cpus.empty();
}

}  // namespace gtkplatform

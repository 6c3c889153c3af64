// The XDG autostart entry of the program. Implements the entry's presence
// (whatever its content), writing it with the program path and one argument
// quoted as freedesktop.org's desktop entry rules ask, and removing it; cannot:
// the per-desktop keys that turn an entry off without removing it (an entry
// with Hidden=true or X-GNOME-Autostart-enabled=false still counts as there).

#include "platform/linux/desktop/xdg_logon_start.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/diagnostics.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/file_bytes.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";
constexpr char kEscapedInQuotes[] = "\"`$\\";

// Closes a descriptor on every path.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    ~CFileDescriptor() { Close(); }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool Close() {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return descriptor < 0 || ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};

void Report(const std::string& what, const std::string& path, int error) {
    Diagnose(DecodeUtf8Lenient(what + " " + path), ErrnoText(error));
}

// Makes the folder and the missing ones above it, private to the user as
// the XDG base directory rules ask.
bool MakeFolders(const std::string& folder) {
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode);
    }
    const std::size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) {
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Report("creating", folder, errno);
        return false;
    }
    return true;
}

// The file's new content under a temporary name in its folder, renamed over
// it once it is complete on disk.
bool ReplaceFile(const std::string& folder, const std::string& path, const std::string& content) {
    std::string temporary = folder + "/.autostart-XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    CFileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
    if (file.Get() < 0) {
        Report("creating a file in", folder, errno);
        return false;
    }
    temporary = name.data();
    bool done = WriteAllBytes(file.Get(), content) && ::fchmod(file.Get(), 0644) == 0 &&
                ::fsync(file.Get()) == 0;
    int error = errno;
    done = file.Close() && done;
    if (done && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        done = false;
    }
    if (!done) {
        Report("writing", path, error);
        ::unlink(temporary.c_str());
    }
    return done;
}

}  // namespace

std::string QuoteExecArgument(const std::string& argument) {
    std::string doubled;
    for (char ch : argument) {
        doubled += ch;
        if (ch == '%') {
            doubled += '%';
        }
    }
    if (!doubled.empty() && doubled.find_first_of(kReserved) == std::string::npos) {
        return doubled;
    }
    std::string quoted = "\"";
    for (char ch : doubled) {
        if (std::strchr(kEscapedInQuotes, ch) != nullptr) {
            quoted += '\\';
        }
        quoted += ch;
    }
    quoted += '"';
    return quoted;
}

std::string EscapeDesktopValue(const std::string& value) {
    std::string escaped;
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (value[i]) {
            case '\\':
                escaped += "\\\\";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case ' ':
                // Spaces around the = are not part of the value.
                escaped += i == 0 ? "\\s" : " ";
                break;
            default:
                escaped += value[i];
                break;
        }
    }
    return escaped;
}

CXdgLogonStart::CXdgLogonStart(platform::ISystemInfo& system) : m_system(system) {}

std::string CXdgLogonStart::EntryPath(const std::wstring& name) {
    const std::string file = EncodeUtf8(name);
    if (file.empty() || file == "." || file == ".." || file.find('/') != std::string::npos ||
        file.find('\0') != std::string::npos) {
        return std::string();
    }
    std::string folder = EncodeUtf8(m_system.ConfigurationFolder());
    if (folder.empty() || folder[0] != '/') {
        return std::string();
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/autostart/" + file + ".desktop";
}

bool CXdgLogonStart::IsRegistered(const std::wstring& name) {
    const std::string path = EntryPath(name);
    struct stat info;
    return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

bool CXdgLogonStart::Register(const std::wstring& name, const std::wstring& programPath,
                              const std::wstring& argument) {
    const std::string path = EntryPath(name);
    if (path.empty() || programPath.empty()) {
        return false;
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    if (!MakeFolders(folder)) {
        return false;
    }
    std::string command = QuoteExecArgument(EncodeUtf8(programPath));
    if (!argument.empty()) {
        command += " " + QuoteExecArgument(EncodeUtf8(argument));
    }
    const std::string content =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=" +
        EscapeDesktopValue(EncodeUtf8(name)) +
        "\n"
        "Exec=" +
        EscapeDesktopValue(command) +
        "\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    return ReplaceFile(folder, path, content);
}

bool CXdgLogonStart::Unregister(const std::wstring& name) {
    const std::string path = EntryPath(name);
    if (path.empty()) {
        return false;
    }
    if (::unlink(path.c_str()) != 0) {
        if (errno != ENOENT) {
            Report("removing", path, errno);
        }
        return false;
    }
    return true;
}

}  // namespace gtkplatform

/*
 * Sends diagnostic lines to an open descriptor and to a log file of limited size. Write serves the
 * descriptor first, then hands a stamped copy to AppendToFile, which works out the path once,
 * opens the file anew for each line and moves a full log aside before writing. A step that fails
 * ends the write quietly, with no report to the caller.
 */
#include "platform/gtk/diagnostic_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

bool WriteAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so each round goes on from done.
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as failure too; going round again without progress could loop forever.
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Our own regular file only, appended to: never a link, FIFO or device
// planted under the name.
int OpenLog(const std::string& path) {
    // O_NONBLOCK lets the open of a FIFO without a reader fail instead of waiting. O_APPEND puts
    // each write at the current end, so processes sharing the log do not overwrite one another.
    const int descriptor = ::open(
        path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return -1;
    }
    struct stat info {};
    // Checked on the descriptor, not the path, so the answer is about the very file that was
    // opened.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // If the local time cannot be had, the date stays empty and the process id still marks the
    // line.
    if (::localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    }
    return std::string(text) + " [" + std::to_string(::getpid()) + "] ";
}

}  // namespace

std::wstring ErrnoText(int error) {
    return DecodeUtf8Lenient(std::generic_category().message(error) + " (errno " +
                             std::to_string(error) + ")");
}

CDiagnosticLog::CDiagnosticLog(std::function<std::wstring()> folder, bool toFile,
                               std::uint64_t limit, int echo)
    : m_folder(std::move(folder)), m_toFile(toFile), m_limit(limit), m_echo(echo) {}

bool CDiagnosticLog::StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void CDiagnosticLog::Write(const std::string& line) {
    const std::string text = line + "\n";
    if (m_echo >= 0) {
        WriteAll(m_echo, text);
    }
    if (m_toFile) {
        AppendToFile(Stamp() + text);
    }
}

void CDiagnosticLog::AppendToFile(const std::string& whole) {
    // A single line longer than the whole log keeps its start.
    const std::string text =
        whole.size() > m_limit ? whole.substr(0, static_cast<std::size_t>(m_limit)) : whole;
    if (m_path.empty()) {
        const std::wstring folder = m_folder ? m_folder() : std::wstring();
        // The path stays empty, so the next line asks for the folder again.
        if (folder.empty()) {
            return;
        }
        m_path = EncodeUtf8(folder) + kDiagnosticLogName;
    }
    // Opened for each line, so a log another launcher has just moved away
    // is not written to under its old name.
    int descriptor = OpenLog(m_path);
    if (descriptor < 0) {
        return;
    }
    struct stat info {};
    // With a limit of 1000 and 950 bytes in the file, 50 more still fit, while 60 make 1010 and
    // move the log. An empty file is not moved.
    if (::fstat(descriptor, &info) == 0 && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) + text.size() > m_limit) {
        ::close(descriptor);
        const std::string older = m_path + ".1";
        // Only our own regular file is moved over the older log.
        struct stat previous {};
        if (::lstat(older.c_str(), &previous) == 0 && !S_ISREG(previous.st_mode)) {
            return;
        }
        ::rename(m_path.c_str(), older.c_str());
        descriptor = OpenLog(m_path);
        if (descriptor < 0) {
            return;
        }
    }
    WriteAll(descriptor, text);
    ::close(descriptor);
}

}  // namespace gtkplatform

/*
 * Writes diagnostic lines to an open descriptor and, when asked to, to a log file. Write sends the
 * plain line to the descriptor first, then hands the line with a time and process id in front to
 * m_file, which works through the file operations of CPosixDiagnosticLogFiles. That class opens
 * the log and moves it to its older name; each append file it gives out owns its descriptor.
 */
#include "platform/linux/files/diagnostic_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/linux/files/file_bytes.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

class CPosixAppendFile : public IDiagnosticLogFiles::IAppendFile {
public:
    explicit CPosixAppendFile(int descriptor) : m_descriptor(descriptor) {}
    ~CPosixAppendFile() override { ::close(m_descriptor); }
    CPosixAppendFile(const CPosixAppendFile&) = delete;
    CPosixAppendFile& operator=(const CPosixAppendFile&) = delete;

    bool Size(std::uint64_t& size) override {
        struct stat info {};
        if (::fstat(m_descriptor, &info) != 0) {
            return false;
        }
        size = static_cast<std::uint64_t>(info.st_size);
        return true;
    }

    bool Append(const std::string& bytes) override { return WriteAllBytes(m_descriptor, bytes); }

private:
    int m_descriptor;
};

std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    // When the local time cannot be had, text stays empty and the stamp holds only the process id.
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

// Never a link, FIFO or device planted under the name, nor another user's
// file.
std::unique_ptr<IDiagnosticLogFiles::IAppendFile> CPosixDiagnosticLogFiles::OpenForAppend(
    const std::wstring& path) {
    // O_NOFOLLOW makes the open fail when the last part of the path is a link, and O_NONBLOCK
    // makes a FIFO without a reader fail instead of waiting. O_APPEND puts each write at the
    // file's current end, even after another process has added to it.
    const int descriptor =
        ::open(EncodeUtf8(path).c_str(),
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return nullptr;
    }
    // The descriptor gets its owner before the checks, so that a refusal below also closes it.
    auto file = std::make_unique<CPosixAppendFile>(descriptor);
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return nullptr;
    }
    return file;
}

bool CPosixDiagnosticLogFiles::MoveToOlder(const std::wstring& path, const std::wstring& older) {
    const std::string olderPath = EncodeUtf8(older);
    struct stat previous {};
    // lstat looks at the name itself, so a link there counts as not regular. A missing older file
    // passes, and rename replaces a regular one.
    if (::lstat(olderPath.c_str(), &previous) == 0 && !S_ISREG(previous.st_mode)) {
        return false;
    }
    return ::rename(EncodeUtf8(path).c_str(), olderPath.c_str()) == 0;
}

CDiagnosticLog::CDiagnosticLog(std::function<std::wstring()> folder, bool toFile,
                               std::uint64_t limit, int echo)
    : m_file(m_files, std::move(folder), limit), m_toFile(toFile), m_echo(echo) {}

bool CDiagnosticLog::StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

void CDiagnosticLog::Write(const std::string& line) {
    const std::string text = line + "\n";
    if (m_echo >= 0) {
        WriteAllBytes(m_echo, text);
    }
    if (m_toFile) {
        m_file.Append(Stamp() + text);
    }
}

}  // namespace gtkplatform

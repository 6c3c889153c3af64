/*
 * Implements file operations on POSIX calls, turning each wide path into UTF-8 first.
 * CreateOutputFile hands its descriptor to a CPosixOutputFile, which owns it and closes it on
 * destruction. Failures come back as false or null, without the reason. PathExists and
 * CanWriteInFolder follow symbolic links, while RemoveFile looks at the link itself.
 */
#include "platform/gtk/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

class CPosixOutputFile : public platform::IOutputFile {
public:
    explicit CPosixOutputFile(int descriptor) : m_descriptor(descriptor) {}
    ~CPosixOutputFile() override { ::close(m_descriptor); }
    CPosixOutputFile(const CPosixOutputFile&) = delete;
    CPosixOutputFile& operator=(const CPosixOutputFile&) = delete;

    bool Write(const std::uint8_t* bytes, std::uint32_t length) override {
        std::uint32_t written = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped: with
        // length 10 and a first count of 4, the next call gets bytes + 4 and 6. A length of 0
        // returns true without a call.
        while (written < length) {
            const ssize_t count = ::write(m_descriptor, bytes + written, length - written);
            // A signal that arrived before any byte was written is no failure.
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count <= 0) {
                return false;
            }
            written += static_cast<std::uint32_t>(count);
        }
        return true;
    }

private:
    int m_descriptor;
};

}  // namespace

bool CPosixFileSystem::PathExists(const std::wstring& path) {
    struct stat info {};
    return ::stat(EncodeUtf8(path).c_str(), &info) == 0;
}

bool CPosixFileSystem::CreateFolder(const std::wstring& path) {
    // False also when the path already exists or its parent folder is missing.
    return ::mkdir(EncodeUtf8(path).c_str(), 0755) == 0;
}

std::unique_ptr<platform::IOutputFile> CPosixFileSystem::CreateOutputFile(
    const std::wstring& path) {
    if (path.empty()) {
        return nullptr;
    }
    const int descriptor =
        ::open(EncodeUtf8(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        return nullptr;
    }
    return std::make_unique<CPosixOutputFile>(descriptor);
}

bool CPosixFileSystem::RemoveFile(const std::wstring& path) {
    const std::string name = EncodeUtf8(path);
    // Only what DeleteFileW deletes: files (and links), never folders or
    // devices such as /dev/full.
    struct stat info {};
    if (::lstat(name.c_str(), &info) != 0 || !(S_ISREG(info.st_mode) || S_ISLNK(info.st_mode))) {
        return false;
    }
    return ::unlink(name.c_str()) == 0;
}

bool CPosixFileSystem::CanWriteInFolder(const std::wstring& folder) {
    const std::string name = EncodeUtf8(folder);
    struct stat info {};
    // The effective identity decides, as it does for the files made there.
    return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, name.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace gtkplatform

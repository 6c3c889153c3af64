#include "platform/linux/files/locked_file_update.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <mutex>
#include <random>
#include <thread>

#include "base/diagnostics.h"
#include "platform/linux/files/diagnostic_log.h"
#include "platform/linux/files/file_bytes.h"
#include "platform/linux/files/posix_descriptor.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

// Why the settings file at target was left unwritten.
void ReportRefused(const std::string& target, const std::wstring& why) {
    Diagnose(L"writing " + DecodeUtf8Lenient(target), why);
}

// Links followed before a chain counts as a loop, as the kernel counts.
constexpr int kMaxLinkDepth = 40;
// How long a writer waits for another one, and a reader for a writer. A
// launcher's write takes milliseconds; a lock held longer belongs to a
// process that is stuck, and a failed write is not detected anyway.
constexpr auto kWriteLockWait = std::chrono::seconds(5);
constexpr auto kReadLockWait = std::chrono::seconds(1);

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

enum class LockResult { Locked, TimedOut, Unsupported };

LockResult LockWithin(int descriptor, int operation, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(descriptor, operation | LOCK_NB) == 0) {
            return LockResult::Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return LockResult::Unsupported;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return LockResult::TimedOut;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The lock of every update of the files in a folder: the folder itself,
// which no writer replaces (a lock on the file would stay on the old file
// once a writer renamed a new one over it). Invalid where folders cannot be
// locked; Refused when another writer holds the lock too long.
std::optional<int> LockFolderOf(const std::string& target, int operation,
                                std::chrono::milliseconds wait) {
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return -1;
    }
    switch (LockWithin(folder, operation, wait)) {
        case LockResult::Locked:
            return folder;
        case LockResult::TimedOut:
            ::close(folder);
            return std::nullopt;
        default:
            ::close(folder);
            return -1;
    }
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool HasNoWritePermission(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens the file for the update, creating it when it is missing (created
// tells).
int OpenForUpdate(const std::string& target, bool& created) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        created = false;
        const int descriptor = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0 || errno != ENOENT) {
            return descriptor;
        }
        created = true;
        const int made =
            ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (made >= 0 || errno != EEXIST) {
            return made;
        }
    }
    return -1;
}

// Opens the file that the target path names and, when its folder could not
// be locked, locks the file itself. A writer that held that lock before may
// have renamed a new file over the one opened, so the lock counts only while
// the path still names the locked file.
bool OpenLocked(const std::string& target, bool folderLocked, CDescriptor& file, struct stat& info,
                bool& created) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        file.Reset(OpenForUpdate(target, created));
        if (!file.Valid()) {
            return false;
        }
        if (!folderLocked &&
            LockWithin(file.Get(), LOCK_EX, kWriteLockWait) != LockResult::Locked) {
            return false;
        }
        struct stat named {};
        if (::fstat(file.Get(), &info) != 0) {
            return false;
        }
        if (folderLocked || (::lstat(target.c_str(), &named) == 0 && SameFile(named, info))) {
            return true;
        }
    }
    return false;
}

// Temporary names are the file's name, a dot and six letters or digits, as
// mkstemp makes them.
constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kNameSuffixLength = 6;
// A temporary file lives for the milliseconds of one write. One this old was
// left by a writer that was killed (or by an earlier version of the program,
// which named its temporary file the same way).
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);

bool IsTemporaryName(const std::string& name, const std::string& fileName) {
    if (name.size() != fileName.size() + 1 + kNameSuffixLength ||
        name.compare(0, fileName.size(), fileName) != 0 || name[fileName.size()] != '.') {
        return false;
    }
    for (std::size_t i = fileName.size() + 1; i < name.size(); ++i) {
        if (std::strchr(kNameCharacters, name[i]) == nullptr || name[i] == '\0') {
            return false;
        }
    }
    return true;
}

// Deletes the temporary files of the target that writers killed mid-write
// left behind: ours (same owner), regular, and old enough that no live
// writer can still be using them.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string fileName = NameOf(target);
    DIR* folder = ::opendir(FolderOf(target).c_str());
    if (folder == nullptr) {
        return;
    }
    const auto now = std::chrono::system_clock::now();
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (!IsTemporaryName(name, fileName) ||
            ::fstatat(::dirfd(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
        if (now - modified > kStaleTemporaryAge) {
            ::unlinkat(::dirfd(folder), name.c_str(), 0);
        }
    }
    ::closedir(folder);
}

std::string RandomTemporaryName(const std::string& target) {
    static std::mutex lock;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
    std::lock_guard<std::mutex> guard(lock);
    std::string name = target + ".";
    for (std::size_t i = 0; i < kNameSuffixLength; ++i) {
        name.push_back(kNameCharacters[pick(generator)]);
    }
    return name;
}

// A temporary file in the target's folder with the file's owner and mode;
// -1 when the folder takes no new file. Where the file system allows, it
// has no name until it is complete, so a writer killed while writing leaves
// nothing; otherwise its name is stored in temporaryName.
int CreateTemporaryBeside(const std::string& target, const struct stat& info, bool& ownerKept,
                          std::string& temporaryName) {
    temporaryName.clear();
    int descriptor = ::open(FolderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        temporaryName = target + ".XXXXXX";
        descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
        if (descriptor < 0) {
            return -1;
        }
    }
    ownerKept = ::fchown(descriptor, info.st_uid, info.st_gid) == 0;
    if (!ownerKept) {
        struct stat made {};
        ownerKept = ::fstat(descriptor, &made) == 0 && made.st_uid == info.st_uid &&
                    made.st_gid == info.st_gid;
    }
    ::fchmod(descriptor, info.st_mode & 07777);
    return descriptor;
}

// Gives the complete unnamed temporary file a name beside the target, for
// the rename.
bool NameTemporary(int descriptor, const std::string& target, std::string& temporaryName) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
    for (int attempt = 0; attempt < 20; ++attempt) {
        temporaryName = RandomTemporaryName(target);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporaryName.c_str(), AT_SYMLINK_FOLLOW) ==
                0 ||
            (errno != EEXIST &&
             ::linkat(descriptor, "", AT_FDCWD, temporaryName.c_str(), AT_EMPTY_PATH) == 0)) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temporaryName.clear();
    return false;
}

// Replaces the target through a temporary file and a rename. Nullopt when
// the folder takes no new file or the owner could not be kept, so that the
// caller writes in place instead.
std::optional<bool> ReplaceThroughTemporary(const std::string& target, const struct stat& info,
                                            const std::string& bytes) {
    RemoveStaleTemporaries(target);
    bool ownerKept = false;
    std::string temporaryName;
    CDescriptor temporary(CreateTemporaryBeside(target, info, ownerKept, temporaryName));
    auto removeNamed = [&temporaryName] {
        if (!temporaryName.empty()) {
            ::unlink(temporaryName.c_str());
        }
    };
    if (!temporary.Valid()) {
        return std::nullopt;
    }
    if (!ownerKept) {
        temporary.Reset();
        removeNamed();
        return std::nullopt;
    }
    if (!WriteAllBytes(temporary.Get(), bytes, 0) || ::fsync(temporary.Get()) != 0 ||
        (temporaryName.empty() && !NameTemporary(temporary.Get(), target, temporaryName)) ||
        ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        const int error = errno;
        temporary.Reset();
        removeNamed();
        ReportRefused(target, L"the new content could not replace the file: " + ErrnoText(error));
        return false;
    }
    return true;
}

// Rewrites the locked file where it is. The room for longer content is
// reserved before any byte changes, so a full disk refuses the write and
// leaves the old content whole; the old tail is cut only once the new
// content is on disk, so the file is never shorter than its content.
bool RewriteInPlace(const std::string& target, int descriptor, const struct stat& info,
                    const std::string& bytes, const std::string& old) {
    const auto newLength = static_cast<off_t>(bytes.size());
    if (newLength > info.st_size) {
        const int error = ::posix_fallocate(descriptor, info.st_size, newLength - info.st_size);
        if (error != 0) {
            // An emulated reservation may have grown the file part of the way.
            ::ftruncate(descriptor, info.st_size);
            ReportRefused(target, L"no room for the longer content: " + ErrnoText(error));
            return false;
        }
    }
    if (!WriteAllBytes(descriptor, bytes, 0)) {
        ReportRefused(target, L"rewriting in place failed: " + ErrnoText(errno));
        // Not expected once the room is reserved: put the old bytes back.
        WriteAllBytes(descriptor, old, 0);
        ::ftruncate(descriptor, info.st_size);
        return false;
    }
    if (::fsync(descriptor) != 0) {
        ReportRefused(target, L"flushing the rewritten file failed: " + ErrnoText(errno));
        return false;
    }
    return newLength >= info.st_size ||
           (::ftruncate(descriptor, newLength) == 0 && ::fsync(descriptor) == 0);
}

FileUpdateResult UpdateOpenFile(
    const std::string& target, int descriptor, const struct stat& info, std::size_t maxLength,
    const std::function<std::optional<std::string>(const std::string& current)>& edit) {
    if (!S_ISREG(info.st_mode)) {
        ReportRefused(target, L"not a regular file");
        return FileUpdateResult::Refused;
    }
    if (HasNoWritePermission(info)) {
        ReportRefused(target, L"the file is read-only");
        return FileUpdateResult::Refused;
    }
    std::string current;
    if (!ReadRegularDescriptor(descriptor, current, maxLength)) {
        ReportRefused(target, L"the current content could not be read (or is too large)");
        return FileUpdateResult::Refused;
    }
    const std::optional<std::string> updated = edit(current);
    if (!updated) {
        return FileUpdateResult::Unchanged;
    }
    if (updated->size() > maxLength) {
        ReportRefused(target, L"the new content is over the size limit");
        return FileUpdateResult::Refused;
    }
    const std::optional<bool> replaced = ReplaceThroughTemporary(target, info, *updated);
    if (replaced) {
        return *replaced ? FileUpdateResult::Written : FileUpdateResult::Refused;
    }
    return RewriteInPlace(target, descriptor, info, *updated, current) ? FileUpdateResult::Written
                                                                       : FileUpdateResult::Refused;
}

}  // namespace

bool ResolveLinkChain(const std::string& path, std::string& target) {
    std::string current = path;
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = current;
            return true;
        }
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= link.size()) {
            return false;
        }
        link.resize(static_cast<std::size_t>(length));
        current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
    }
    return false;
}

FileUpdateResult UpdateLockedFile(
    const std::string& path, std::size_t maxLength,
    const std::function<std::optional<std::string>(const std::string& current)>& edit) {
    std::string target;
    if (!ResolveLinkChain(path, target)) {
        ReportRefused(path, L"its chain of links is unreadable or a loop");
        return FileUpdateResult::Refused;
    }
    const std::optional<int> folderLock = LockFolderOf(target, LOCK_EX, kWriteLockWait);
    if (!folderLock) {
        ReportRefused(target, L"another writer held the folder's lock too long");
        return FileUpdateResult::Refused;
    }
    CDescriptor folder(*folderLock);
    CDescriptor file;
    struct stat info {};
    bool created = false;
    errno = 0;
    if (!OpenLocked(target, folder.Valid(), file, info, created)) {
        const int error = errno;
        ReportRefused(target, error != 0 ? L"the file could not be opened: " + ErrnoText(error)
                                         : std::wstring(L"the file's lock was held too long"));
        return FileUpdateResult::Refused;
    }
    const FileUpdateResult result = UpdateOpenFile(target, file.Get(), info, maxLength, edit);
    if (result == FileUpdateResult::Refused && created) {
        // Leave no empty file behind where none was.
        ::unlink(target.c_str());
    }
    return result;
}

bool ReadLockedFile(const std::string& path, std::string& bytes, std::size_t maxLength) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    CDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.Valid()) {
        return false;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    // A writer that is stuck holding the lock delays the read only a little.
    std::string target;
    if (!ResolveLinkChain(path, target)) {
        return false;
    }
    const std::optional<int> folderLock = LockFolderOf(target, LOCK_SH, kReadLockWait);
    const CDescriptor folder(folderLock ? *folderLock : -1);
    if (folderLock && *folderLock < 0) {
        LockWithin(file.Get(), LOCK_SH, kReadLockWait);
    }
    return ReadRegularDescriptor(file.Get(), bytes, maxLength);
}

}  // namespace gtkplatform

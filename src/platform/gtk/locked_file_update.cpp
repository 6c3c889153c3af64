/*
 * Applies a caller's edit to a file by reading, changing and replacing it, so that the old content
 * stays until the new is complete whenever the folder allows it. UpdateLockedFile follows links to
 * the real file, opens or creates it, checks it, reads it and hands the text to edit. The result
 * goes to a temporary file that is renamed over the target; when none can be made with the same
 * owner, the open file is rewritten instead.
 */
#include "platform/gtk/locked_file_update.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>

#include "platform/gtk/file_bytes.h"

namespace gtkplatform {

namespace {

// Links followed before a chain counts as a loop, as the kernel counts.
constexpr int kMaxLinkDepth = 40;

// Closes a descriptor on every path.
class CDescriptor {
public:
    explicit CDescriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~CDescriptor() { Reset(); }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int Get() const { return m_descriptor; }
    bool Valid() const { return m_descriptor >= 0; }
    void Reset(int descriptor = -1) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes at explicit offsets, so the position left by an earlier read does not matter. A short
// write continues with the rest, and a count of zero fails rather than looping forever.
bool WriteAllAt(int descriptor, const std::string& bytes, off_t offset) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::pwrite(descriptor, bytes.data() + written, bytes.size() - written,
                                       offset + static_cast<off_t>(written));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// Root can open a file whose mode forbids writing, so the bits are tested as well: 0444 has none
// of the three write bits, 0644 has one.
bool HasNoWritePermission(const struct stat& info) {
    return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens the file for the update, creating it when it is missing.
int OpenForUpdate(const std::string& target) {
    // Another process may create the file between the two opens; O_EXCL then fails with EEXIST and
    // the next round opens that file. Ten rounds bound the loop if the file keeps coming and
    // going.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int descriptor = ::open(target.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor >= 0 || errno != ENOENT) {
            return descriptor;
        }
        const int created =
            ::open(target.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (created >= 0 || errno != EEXIST) {
            return created;
        }
    }
    return -1;
}

// A temporary file in the folder, named after the file, with the file's
// owner and mode; -1 when the folder takes no new file. The name is stored
// in temporaryName.
int CreateTemporaryBeside(const std::string& target, const struct stat& info, bool& ownerKept,
                          std::string& temporaryName) {
    temporaryName = target + ".XXXXXX";
    const int descriptor = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return -1;
    }
    // The owner is set before the mode, since changing the owner can clear the set-user-ID and
    // set-group-ID bits. A refused fchown still counts as kept when the new file already has the
    // right owner and group.
    ownerKept = ::fchown(descriptor, info.st_uid, info.st_gid) == 0;
    if (!ownerKept) {
        struct stat made {};
        ownerKept = ::fstat(descriptor, &made) == 0 && made.st_uid == info.st_uid &&
                    made.st_gid == info.st_gid;
    }
    ::fchmod(descriptor, info.st_mode & 07777);
    return descriptor;
}

// Replaces the target through a temporary file and a rename. Nullopt when
// the folder takes no new file or the owner could not be kept, so that the
// caller writes in place instead.
std::optional<bool> ReplaceThroughTemporary(const std::string& target, const struct stat& info,
                                            const std::string& bytes) {
    bool ownerKept = false;
    std::string temporaryName;
    CDescriptor temporary(CreateTemporaryBeside(target, info, ownerKept, temporaryName));
    if (!temporary.Valid()) {
        return std::nullopt;
    }
    if (!ownerKept) {
        temporary.Reset();
        ::unlink(temporaryName.c_str());
        return std::nullopt;
    }
    // The data is flushed to disk before the rename puts it under the target's name; a failure at
    // any of the three steps removes the temporary file and leaves the target alone.
    if (!WriteAllAt(temporary.Get(), bytes, 0) || ::fsync(temporary.Get()) != 0 ||
        ::rename(temporaryName.c_str(), target.c_str()) != 0) {
        temporary.Reset();
        ::unlink(temporaryName.c_str());
        return false;
    }
    return true;
}

bool RewriteInPlace(int descriptor, const struct stat& /*info*/, const std::string& bytes) {
    return ::ftruncate(descriptor, 0) == 0 && WriteAllAt(descriptor, bytes, 0);
}

}  // namespace

bool ResolveLinkChain(const std::string& path, std::string& target) {
    std::string current = path;
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        struct stat info {};
        // A path that does not exist ends the chain too, so a missing file or a dangling link's
        // destination can still be created.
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
        // A relative link counts from its own folder: /etc/a.ini pointing to ../opt/b.ini becomes
        // /etc/../opt/b.ini.
        current = link[0] == '/' ? link : FolderOf(current) + "/" + link;
    }
    return false;
}

FileUpdateResult UpdateLockedFile(
    const std::string& path, std::size_t maxLength,
    const std::function<std::optional<std::string>(const std::string& current)>& edit) {
    std::string target;
    if (!ResolveLinkChain(path, target)) {
        return FileUpdateResult::Refused;
    }
    CDescriptor file(OpenForUpdate(target));
    if (!file.Valid()) {
        return FileUpdateResult::Refused;
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || HasNoWritePermission(info)) {
        return FileUpdateResult::Refused;
    }
    std::string current;
    if (!ReadRegularDescriptor(file.Get(), current, maxLength)) {
        return FileUpdateResult::Refused;
    }
    const std::optional<std::string> updated = edit(current);
    if (!updated) {
        return FileUpdateResult::Unchanged;
    }
    // The limit holds for the new text too, so a later update with the same limit can read it
    // back.
    if (updated->size() > maxLength) {
        return FileUpdateResult::Refused;
    }
    const std::optional<bool> replaced = ReplaceThroughTemporary(target, info, *updated);
    // False means a started replacement failed and is not retried in place; only an empty optional
    // leads to the rewrite below.
    if (replaced) {
        return *replaced ? FileUpdateResult::Written : FileUpdateResult::Refused;
    }
    return RewriteInPlace(file.Get(), info, *updated) ? FileUpdateResult::Written
                                                      : FileUpdateResult::Refused;
}

bool ReadLockedFile(const std::string& path, std::string& bytes, std::size_t maxLength) {
    return ReadRegularFile(path, bytes, maxLength) == FileReadResult::Done;
}

}  // namespace gtkplatform

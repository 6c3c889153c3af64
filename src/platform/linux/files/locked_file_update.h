#pragma once
// A helper of CIniProfileStore: read-modify-write of a small file that several
// processes may change at once, as the settings file is shared by every
// running launcher.
//
// Every writer holds an exclusive advisory lock (flock) on the file itself
// from reading it to having replaced it, so no writer loses another's change.
// The new content goes to an unnamed temporary file beside the file's real
// target (links are followed), takes the file's owner and mode, and is renamed
// over it; readers see the old or the new file, never half of one. The
// temporary file has no name until it is complete, so a writer killed while
// writing leaves nothing behind; what older or killed writers left under the
// file's temporary names is cleaned up once it is stale. A file without any
// write permission is not written, as the Windows profile functions leave a
// read-only file alone. Where the folder takes no new file (or the owner
// cannot be kept), the file is rewritten in place: the room for the new
// content is reserved first, so a full disk leaves the old content whole, and
// the old tail is cut only after the new content is on disk.
//
// Cannot: hold off a writer that takes no lock (the lock is advisory), nor
// lock across machines where the file system ignores flock.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace gtkplatform {

enum class FileUpdateResult { Written, Unchanged, Refused };

// The edit gets the file's current bytes (empty for a missing file) and
// gives the new bytes, or none when nothing changes. A file that is not
// regular, has no write permission, is longer than maxLength or cannot be
// locked within a few seconds is refused, and so is new content longer than
// maxLength.
FileUpdateResult UpdateLockedFile(
    const std::string& path, std::size_t maxLength,
    const std::function<std::optional<std::string>(const std::string& current)>& edit);

// Reads a regular file of at most maxLength bytes under a shared lock, so
// that an in-place rewrite is never seen half done (after a short wait the
// file is read without the lock).
bool ReadLockedFile(const std::string& path, std::string& bytes, std::size_t maxLength);

// The path that a chain of symbolic links at path ends in (the path itself
// when it is no link); the final target need not exist. False for a loop.
bool ResolveLinkChain(const std::string& path, std::string& target);

}  // namespace gtkplatform

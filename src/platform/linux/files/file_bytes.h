#pragma once
// A helper of the Linux backend's file readers and writers (the settings
// store, the log, the autostart entry, the package check): a whole file's
// bytes, read only from regular files, and writes that carry on after short
// and interrupted writes.
//
// Cannot: read a file in parts or stream it; the whole file is held in memory.

#include <cstddef>
#include <limits>
#include <string>

namespace gtkplatform {

enum class FileReadResult {
    Done,
    // Nothing at the path (or a folder on the way is missing).
    Missing,
    // Something that is not a regular file (a FIFO, a device, a folder), a
    // file larger than asked for, or one that could not be opened or read.
    Refused,
};

// Reads the whole file at path (a link to a regular file is followed). A
// FIFO or a device is never waited on or read from.
FileReadResult ReadRegularFile(const std::string& path, std::string& bytes,
                               std::size_t maxLength = std::numeric_limits<std::size_t>::max());

// The same from an open descriptor, from its start; false when it is not a
// regular file, is longer than maxLength or cannot be read.
bool ReadRegularDescriptor(int descriptor, std::string& bytes, std::size_t maxLength);

// False when the file cannot be read as above.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Writes all the bytes at the descriptor's position, or from the offset
// when one is given (pwrite); false on the first failed write.
bool WriteAllBytes(int descriptor, const void* bytes, std::size_t length, long long offset = -1);
inline bool WriteAllBytes(int descriptor, const std::string& bytes, long long offset = -1) {
    return WriteAllBytes(descriptor, bytes.data(), bytes.size(), offset);
}

}  // namespace gtkplatform

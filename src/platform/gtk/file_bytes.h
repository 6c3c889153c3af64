#pragma once
// A whole file's bytes, read only from regular files.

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

}  // namespace gtkplatform

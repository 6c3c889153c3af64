/*
 * Reads whole regular files into memory and writes whole buffers, going on after short or
 * interrupted calls. The path readers open the file and leave the checks and the reading to
 * ReadRegularDescriptor; ReadFileBytes folds the outcome into true or false. WriteAllBytes works
 * on a descriptor that the caller keeps open.
 */
#include "platform/linux/files/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace gtkplatform {

bool ReadRegularDescriptor(int descriptor, std::string& bytes, std::size_t maxLength) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<std::size_t>(info.st_size) > maxLength) {
        return false;
    }
    // Collected apart from bytes, so that a failed read leaves the caller's string unchanged.
    std::string content;
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            // The file may have grown since fstat: look for more, within the
            // limit.
            if (content.size() >= maxLength) {
                // At the limit one more byte is asked for: none means that the file fits exactly,
                // one means that it is too long.
                char probe = 0;
                const ssize_t more = ::pread(descriptor, &probe, 1, static_cast<off_t>(filled));
                if (more == 0) {
                    break;
                }
                if (more < 0 && errno == EINTR) {
                    continue;
                }
                return false;
            }
            const std::size_t room = maxLength - content.size();
            // With a 100-byte file and a large limit, the first pread can fill 100 bytes, the
            // buffer grows to 65636, and the next pread returns 0 and ends the loop.
            content.resize(content.size() + (room < 65536 ? room : 65536));
        }
        const ssize_t count = ::pread(descriptor, content.data() + filled, content.size() - filled,
                                      static_cast<off_t>(filled));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    // Cuts off the room that was not filled, also when the file shrank after fstat.
    content.resize(filled);
    bytes = std::move(content);
    return true;
}

FileReadResult ReadRegularFile(const std::string& path, std::string& bytes, std::size_t maxLength) {
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return errno == ENOENT || errno == ENOTDIR ? FileReadResult::Missing
                                                   : FileReadResult::Refused;
    }
    const bool read = ReadRegularDescriptor(descriptor, bytes, maxLength);
    ::close(descriptor);
    return read ? FileReadResult::Done : FileReadResult::Refused;
}

bool ReadFileBytes(const std::string& path, std::string& bytes) {
    return ReadRegularFile(path, bytes) == FileReadResult::Done;
}

bool WriteAllBytes(int descriptor, const void* bytes, std::size_t length, long long offset) {
    const char* data = static_cast<const char*>(bytes);
    std::size_t written = 0;
    while (written < length) {
        // pwrite leaves the descriptor's position alone, so the offset has to move along with what
        // is already written.
        const ssize_t count =
            offset < 0 ? ::write(descriptor, data + written, length - written)
                       : ::pwrite(descriptor, data + written, length - written,
                                  static_cast<off_t>(offset + static_cast<long long>(written)));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // A count of 0 is a failure too, since going on without progress could loop for ever.
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

}  // namespace gtkplatform

#include "file_routes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace devsite {

namespace {

// One open file, closed when the last piece of its answer has gone.
class CFileReader {
public:
    explicit CFileReader(int fd) : m_fd(fd) {}
    ~CFileReader() { ::close(m_fd); }
    CFileReader(const CFileReader&) = delete;
    CFileReader& operator=(const CFileReader&) = delete;

    // Sends length bytes from offset in pieces; false when the file or the
    // client fails.
    bool Send(std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        constexpr std::size_t kPiece = 256 * 1024;
        m_buffer.resize(kPiece);
        while (length > 0) {
            const ssize_t got = ::pread(m_fd, m_buffer.data(), std::min(kPiece, length),
                                        static_cast<off_t>(offset));
            if (got <= 0 || !sink.write(m_buffer.data(), static_cast<std::size_t>(got))) {
                return false;
            }
            offset += static_cast<std::size_t>(got);
            length -= static_cast<std::size_t>(got);
        }
        return true;
    }

private:
    int m_fd;
    std::vector<char> m_buffer;
};

}  // namespace

RouteHandler FileRoutes(std::string folder) {
    return [folder = std::move(folder)](const httplib::Request& request,
                                        httplib::Response& response) {
        const std::filesystem::path relative = std::filesystem::path(request.path).relative_path();
        for (const auto& part : relative) {
            if (part == "..") {
                return false;
            }
        }
        const std::filesystem::path file = std::filesystem::path(folder) / relative;
        std::error_code error;
        if (relative.empty() || !std::filesystem::is_regular_file(file, error)) {
            return false;
        }
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (fd < 0 || ::fstat(fd, &status) != 0) {
            if (fd >= 0) {
                ::close(fd);
            }
            return false;
        }
        response.status = 200;
        const auto size = static_cast<std::size_t>(status.st_size);
        if (size == 0) {
            // The server library sends no length header for an empty provider.
            ::close(fd);
            response.set_content(std::string(), "application/octet-stream");
            return true;
        }
        // Streamed from the file, so a large file is never held whole.
        const auto reader = std::make_shared<CFileReader>(fd);
        response.set_content_provider(
            size, "application/octet-stream",
            [reader](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return reader->Send(offset, length, sink);
            });
        return true;
    };
}

}  // namespace devsite

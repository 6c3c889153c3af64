/*
 * Accepts connections and decides once for each, from its first request head, who answers. Serve
 * gives a connection its own detached thread running Handle, which reads up to the blank line and
 * compares the path with the raw routes. On a match AnswerRaw writes the scripted bytes straight
 * to the socket; otherwise the bytes read so far go to the server library and Relay copies the
 * rest. Later requests on a relayed connection are not compared with the raw routes again. Bind
 * has to succeed before Serve.
 */
#include "front_door.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

namespace devsite {

namespace {

// One socket, closed when destroyed.
class CSocket {
public:
    explicit CSocket(int fd) : m_fd(fd) {}
    ~CSocket() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The longest request head read before the connection is given up.
constexpr std::size_t kMaxHead = 64 * 1024;

// Loops because send may take just part of the data. MSG_NOSIGNAL makes a closed peer a failed
// call instead of a SIGPIPE that would end the process.
bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// Waits up to milliseconds (negative: for ever) for the client to send
// something or go; false when it went.
bool ClientStays(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, milliseconds);
    // Zero means the time ran out with the client still connected; a negative result is an error
    // and counts as gone.
    if (ready <= 0) {
        return ready == 0;
    }
    char discard[4096];
    return ::recv(fd, discard, sizeof(discard), 0) > 0;
}

// Pauses between bytes, false once the client has gone.
bool Pause(int fd, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    // Bytes from the client wake the poll early, so the time left is worked out anew: if data
    // comes 200 ms into a 500 ms pause, the next wait is about 300 ms.
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return true;
        }
        if (!ClientStays(fd, static_cast<int>(left.count()))) {
            return false;
        }
    }
}

bool Write(int fd, const std::string& bytes, int dripMilliseconds) {
    if (dripMilliseconds <= 0) {
        return SendAll(fd, bytes.data(), bytes.size());
    }
    for (const char byte : bytes) {
        if (!SendAll(fd, &byte, 1) || !Pause(fd, dripMilliseconds)) {
            return false;
        }
    }
    return true;
}

void AnswerRaw(int fd, const ScriptedRoute& route) {
    if (!Write(fd, *route.raw, route.dripMilliseconds)) {
        return;
    }
    // The generated body in pieces, never whole.
    constexpr std::size_t kPiece = 64 * 1024;
    std::string piece;
    const std::size_t size = route.generatedSize ? *route.generatedSize : 0;
    // A size of 150000 goes out as 65536, 65536 and 18928 bytes.
    for (std::size_t offset = 0; offset < size; offset += kPiece) {
        FillGeneratedBytes(offset, std::min(kPiece, size - offset), piece);
        if (!Write(fd, piece, route.dripMilliseconds)) {
            return;
        }
    }
    if (!route.again.empty()) {
        // Ends only when a write fails or the client goes, so hold has no effect beside again. The
        // pause of at least 1 ms is also where a departure is noticed.
        while (Write(fd, route.again, route.dripMilliseconds) &&
               Pause(fd, route.slowMilliseconds > 0 ? route.slowMilliseconds : 1)) {
        }
        return;
    }
    if (route.holdMilliseconds > 0) {
        Pause(fd, route.holdMilliseconds);
    }
}

// The request's method, target, path and headers from its head.
httplib::Request ParseHead(const std::string& head) {
    httplib::Request request;
    std::istringstream lines(head);
    std::string line;
    std::getline(lines, line);
    std::istringstream words(line);
    words >> request.method >> request.target;
    // Without a query, find gives npos and the whole target is the path; "/a?b=1" gives "/a".
    request.path = request.target.substr(0, request.target.find('?'));
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        const std::size_t value = line.find_first_not_of(" \t", colon + 1);
        request.headers.emplace(line.substr(0, colon),
                                value == std::string::npos ? "" : line.substr(value));
    }
    return request;
}

// Copies bytes both ways until either side closes.
void Relay(int client, int back) {
    pollfd entries[2] = {{client, POLLIN, 0}, {back, POLLIN, 0}};
    // Large enough that a fast body passes in few system calls.
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        if (::poll(entries, 2, -1) < 0) {
            return;
        }
        for (int i = 0; i < 2; ++i) {
            // Any event leads to a recv, hang-ups and errors included, so a closed side shows up
            // as a result of 0 or less.
            if (entries[i].revents == 0) {
                continue;
            }
            const ssize_t got = ::recv(entries[i].fd, buffer.data(), buffer.size(), 0);
            if (got <= 0 ||
                !SendAll(entries[1 - i].fd, buffer.data(), static_cast<std::size_t>(got))) {
                return;
            }
        }
    }
}

int ConnectBack(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CFrontDoor::CFrontDoor(std::vector<ScriptedRoute> rawRoutes, Recorder recorder)
    : m_rawRoutes(std::move(rawRoutes)), m_recorder(std::move(recorder)) {}

CFrontDoor::~CFrontDoor() {
    if (m_socket >= 0) {
        ::close(m_socket);
    }
}

int CFrontDoor::Bind(const std::string& host, int port) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_socket < 0) {
        return -1;
    }
    const int yes = 1;
    ::setsockopt(m_socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    // Only a numeric IPv4 address passes inet_pton; a host name ends in -1.
    if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_socket, 64) != 0) {
        return -1;
    }
    // With port 0 the system picks the port, so the real number is read back from the socket.
    socklen_t length = sizeof(address);
    if (::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return -1;
    }
    return ntohs(address.sin_port);
}

void CFrontDoor::Serve(int backPort) {
    for (;;) {
        const int client = ::accept(m_socket, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        // The detached thread uses this object, so the front door must stay alive while
        // connections are being handled.
        std::thread([this, client, backPort] { Handle(client, backPort); }).detach();
    }
}

void CFrontDoor::Handle(int client, int backPort) const {
    // Closes the client on every return below.
    const CSocket owner(client);
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        // Tested before each read, so the head may pass 65536 bytes by at most one 4096-byte read.
        if (head.size() > kMaxHead) {
            return;
        }
        const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0) {
            return;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    httplib::Request request = ParseHead(head.substr(0, head.find("\r\n\r\n")));
    for (const ScriptedRoute& route : m_rawRoutes) {
        if (route.path == request.path) {
            // The bytes after the blank line that came in with the head; no further body is read
            // for a raw route.
            request.body = head.substr(head.find("\r\n\r\n") + 4);
            m_recorder(request);
            AnswerRaw(client, route);
            return;
        }
    }
    const CSocket back(ConnectBack(backPort));
    // The whole buffer is sent, body bytes included, so the library sees the connection from its
    // first byte.
    if (back.Get() < 0 || !SendAll(back.Get(), head.data(), head.size())) {
        return;
    }
    Relay(client, back.Get());
}

}  // namespace devsite

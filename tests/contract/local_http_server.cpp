/*
 * Runs a small HTTP server on a free loopback port, with one background thread that takes
 * connections one after another. Each connection carries a single request: it is read and
 * recorded, then answered with whatever answer was set last, and closed. The tests' threads and
 * the server thread share the answer, the last request, the counter and the stop state under one
 * lock. Destruction sets the stop flag, interrupts whatever the thread is waiting for, and joins
 * it before the listening socket is closed.
 */
#include "contract/local_http_server.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
using SocketLength = int;
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
using SocketLength = socklen_t;
#endif

#include <cctype>
#include <chrono>
#include <cstdlib>

namespace {

#ifdef _WIN32
using Socket = SOCKET;
void CloseSocket(Socket socket) {
    closesocket(socket);
}
bool Valid(Socket socket) {
    return socket != INVALID_SOCKET;
}
// Winsock is started once for the process and left running.
void StartSockets() {
    // A function-local static is initialised once even when several threads arrive together, so
    // each socket user can call this first at no further cost.
    static const bool started = [] {
        WSADATA data{};
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    (void)started;
}
#else
using Socket = int;
void CloseSocket(Socket socket) {
    ::close(socket);
}
bool Valid(Socket socket) {
    return socket >= 0;
}
void StartSockets() {}
#endif

// A socket bound to a free port of 127.0.0.1, and that port.
Socket BindLoopback(std::uint16_t& port) {
    // Must come before the first socket call, which on Windows fails until Winsock has been
    // started.
    StartSockets();
    const Socket socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (!Valid(socket)) {
        return socket;
    }
    // The port stays zero, which asks the system to pick a free one; getsockname then reads back
    // which one it chose.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    SocketLength length = sizeof address;
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // After this the returned handle is already closed although Valid still accepts it. Port 0
        // is the sign of that failure, so callers must check the port too before they use or close
        // the socket.
        CloseSocket(socket);
        port = 0;
        return socket;
    }
    port = ntohs(address.sin_port);
    return socket;
}

const char* Reason(std::uint32_t status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

// The socket is bound but never listens, and closing it gives the port back, so a connection to
// the port finds nobody. Returns 0 when no port could be had.
std::uint16_t UnusedLocalPort() {
    std::uint16_t port = 0;
    const Socket socket = BindLoopback(port);
    if (Valid(socket) && port != 0) {
        CloseSocket(socket);
    }
    return port;
}

LocalHttpServer::LocalHttpServer() {
    const Socket listener = BindLoopback(m_port);
    if (!Valid(listener) || m_port == 0 || ::listen(listener, 8) != 0) {
        // Closes only a socket that BindLoopback handed over open, which is the case when listen
        // failed; with port 0 it has been closed already.
        if (Valid(listener) && m_port != 0) {
            CloseSocket(listener);
        }
        m_port = 0;
        return;
    }
    m_listener = static_cast<std::intptr_t>(listener);
    // Started last, because Run uses the listener at once. After a failed setup there is no
    // thread, and Port 0 tells the caller.
    m_thread = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
    // No thread means that the constructor gave up, and there is nothing left to stop or close.
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Set under the lock, so that the server thread either sees it before it takes on a
        // connection or has already registered the one that is shut down below. This ends a recv
        // or send that waits on a silent client.
        m_stopping = true;
        if (m_answeringValid) {
            ::shutdown(static_cast<Socket>(m_answering), 2);  // both directions
        }
    }
    m_stopped.notify_all();
    // A connection of our own wakes the accepting thread to see the stop.
    const Socket waker = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(m_port);
    ::connect(waker, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The listener is closed only after the join, since the thread may be inside accept on it
    // until then.
    m_thread.join();
    CloseSocket(waker);
    CloseSocket(static_cast<Socket>(m_listener));
}

// Takes effect for requests whose answer has not been picked yet; Answer copies it once the whole
// request is in.
void LocalHttpServer::Serve(const HttpAnswer& answer) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_answer = answer;
}

ReceivedRequest LocalHttpServer::LastRequest() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_last;
}

int LocalHttpServer::RequestCount() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_requests;
}

void LocalHttpServer::Run() {
    for (;;) {
        const Socket connection = ::accept(static_cast<Socket>(m_listener), nullptr, nullptr);
        {
            // Checking the stop flag and registering the connection happen under one lock, which
            // leaves the destructor no gap in which a connection is open but unknown to it.
            std::lock_guard<std::mutex> guard(m_lock);
            if (m_stopping) {
                if (Valid(connection)) {
                    CloseSocket(connection);
                }
                return;
            }
            m_answering = static_cast<std::intptr_t>(connection);
            m_answeringValid = Valid(connection);
        }
        if (Valid(connection)) {
            Answer(static_cast<std::intptr_t>(connection));
        }
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // Cleared before the socket is closed. In the other order the destructor could shut
            // down a handle number that the system has already given to another socket.
            m_answeringValid = false;
        }
        if (Valid(connection)) {
            CloseSocket(connection);
        }
    }
}

void LocalHttpServer::Answer(std::intptr_t handle) {
    const Socket connection = static_cast<Socket>(handle);
    std::string received;
    char buffer[4096];
    std::size_t headEnd = std::string::npos;
    // The head may arrive in several pieces, so reading goes on until the blank line is in. A
    // client that leaves earlier, such as one that only connects, is neither recorded nor counted.
    while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
        const int count = static_cast<int>(::recv(connection, buffer, sizeof buffer, 0));
        if (count <= 0) {
            return;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
    ReceivedRequest request;
    std::size_t bodyLength = 0;
    // The added line break ends the last header like the others, so the loop finds it too. For
    // "GET / HTTP/1.1", then "A: b" and the blank line, headEnd is 20 and the body starts at 24.
    const std::string head = received.substr(0, headEnd) + "\r\n";
    for (std::size_t start = 0, end; (end = head.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
        const std::string line = head.substr(start, end - start);
        if (start == 0) {
            request.requestLine = line;
            continue;
        }
        request.headers.push_back(line);
        // Header names are case-insensitive in HTTP, so only the name is lowered for the
        // comparison; the recorded line keeps its spelling.
        const std::string name = "content-length:";
        std::string lower = line.substr(0, name.size());
        for (char& ch : lower) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (lower == name) {
            bodyLength =
                static_cast<std::size_t>(std::strtoul(line.c_str() + name.size(), nullptr, 10));
        }
    }
    request.body = received.substr(headEnd + 4);
    // Part of the body may have come with the head, so only the rest is read. Without a
    // Content-Length the loop doesn't run, and the body is what had arrived by then.
    while (request.body.size() < bodyLength) {
        const int count = static_cast<int>(::recv(connection, buffer, sizeof buffer, 0));
        if (count <= 0) {
            break;
        }
        request.body.append(buffer, static_cast<std::size_t>(count));
    }

    HttpAnswer answer;
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // Recorded before the reply goes out, so a client that has its answer can rely on
        // LastRequest and RequestCount to include this request. The wait below releases the lock,
        // so they can also be called during a slow answer.
        m_last = request;
        ++m_requests;
        answer = m_answer;
        // A slow answer; the server's end cuts the wait short.
        if (answer.delayMilliseconds > 0 &&
            m_stopped.wait_for(guard, std::chrono::milliseconds(answer.delayMilliseconds),
                               [this] { return m_stopping; })) {
            return;
        }
    }
    std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                        "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
    // Without the length the client can tell the end of the body only by the connection closing,
    // which the header above announces.
    if (answer.withLength) {
        reply += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
    }
    reply += "\r\n" + answer.body;
    // send may take only part of the reply, so the loop goes on from the first unsent byte.
    for (std::size_t sent = 0; sent < reply.size();) {
        const int count = static_cast<int>(
            ::send(connection, reply.data() + sent, static_cast<int>(reply.size() - sent), 0));
        if (count <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(count);
    }
#ifdef _WIN32
    ::shutdown(connection, SD_SEND);
#else
    ::shutdown(connection, SHUT_WR);
#endif
}

#pragma once
// A small HTTP server on 127.0.0.1 for the HTTP client's contract suite, in
// a thread of its own: it answers every request with the answer it is given
// and keeps the last request it read. One request per connection; an answer
// without a length ends with the connection.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct HttpAnswer {
    std::uint32_t status = 200;
    std::string body;
    bool withLength = true;  // false: no Content-Length, the body ends with the connection
    std::string contentType = "application/octet-stream";
    int delayMilliseconds = 0;  // how long the server waits before it answers
};

struct ReceivedRequest {
    std::string requestLine;           // "GET /path?query HTTP/1.1"
    std::vector<std::string> headers;  // "Name: value", as sent
    std::string body;
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // 0 when no port could be had.
    std::uint16_t Port() const { return m_port; }
    void Serve(const HttpAnswer& answer);
    ReceivedRequest LastRequest();
    // How many requests the server has read.
    int RequestCount();

private:
    void Run();
    void Answer(std::intptr_t connection);

    std::intptr_t m_listener = -1;
    std::uint16_t m_port = 0;
    std::mutex m_lock;
    HttpAnswer m_answer;
    ReceivedRequest m_last;
    int m_requests = 0;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    // The connection being answered, shut down at the stop: a client that
    // connects ahead and sends nothing (WebKit does) must not hold the stop.
    std::intptr_t m_answering = -1;
    bool m_answeringValid = false;
    std::thread m_thread;
};

// A local port that nothing listens on; 0 when none could be found.
std::uint16_t UnusedLocalPort();

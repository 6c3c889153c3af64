#pragma once
// An HTTP client as a sequence of steps: split the address, open a session,
// connect, open a request, add a header, send, read the status and the body
// length, read the body piece by piece. Closing is destroying the object that
// a step returned; a request is destroyed before its connection, a
// connection before its session.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The parts of an address that a request needs. The path keeps the query.
struct HttpUrlParts {
    std::wstring host;
    std::uint16_t port = 0;
    std::wstring userName;
    std::wstring password;
    std::wstring path;
};

class IHttpRequest {
public:
    virtual ~IHttpRequest() = default;
    // One header line, "Name: value" with or without its line end.
    virtual bool AddHeader(const std::wstring& line) = 0;
    // Sends the request with its body (none for a GET) and waits for the
    // header of the answer, following redirects.
    virtual bool Send(const std::uint8_t* body, std::uint32_t length) = 0;
    virtual bool QueryStatusCode(std::uint32_t& status) = 0;
    // The announced body length; false when the answer has no length header.
    virtual bool QueryContentLength(std::uint32_t& length) = 0;
    // Waits for up to capacity bytes of the body; 0 bytes with true is the
    // end of the body.
    virtual bool ReadPiece(std::uint8_t* buffer, std::uint32_t capacity,
                           std::uint32_t& bytesRead) = 0;
};

class IHttpConnection {
public:
    virtual ~IHttpConnection() = default;
    // Null when the request cannot be opened.
    virtual std::unique_ptr<IHttpRequest> OpenRequest(const std::wstring& verb,
                                                      const std::wstring& path) = 0;
};

class IHttpSession {
public:
    virtual ~IHttpSession() = default;
    // Null on failure. Connecting only names the server: nothing reaches it
    // before a request is sent.
    virtual std::unique_ptr<IHttpConnection> Connect(const std::wstring& host, std::uint16_t port,
                                                     const std::wstring& userName,
                                                     const std::wstring& password) = 0;
};

class IHttpClient {
public:
    virtual ~IHttpClient() = default;
    // False when the address cannot be split or a part is too long.
    virtual bool SplitUrl(const std::wstring& url, HttpUrlParts& parts) = 0;
    // Null on failure. The session speaks plain HTTP through the system's
    // configured proxy settings.
    virtual std::unique_ptr<IHttpSession> OpenSession(const std::wstring& agent) = 0;
};

// Longest parts an address may have (terminator not counted).
inline constexpr std::size_t kMaxUrlHostLength = 1023;
inline constexpr std::size_t kMaxUrlUserLength = 255;
inline constexpr std::size_t kMaxUrlPasswordLength = 255;
inline constexpr std::size_t kMaxUrlPathLength = 1023;

}  // namespace platform

#pragma once
// Routes configured by a file, one per line, for tests that need a server
// to misbehave in a chosen way:
//
//   PATH [status=N] [body=TEXT] [size=N] [length=N|none] [slow=MS]
//        [piece=N] [location=URL] [type=MIME]
//   PATH raw=TEXT [size=N] [again=TEXT] [drip=MS] [slow=MS] [hold=MS]
//
// PATH is matched against the path without its query. body is
// percent-decoded; size makes a generated body of N bytes instead (byte i is
// i % 251). length announces N bytes whatever the body holds (more: the
// body is cut short; fewer: it runs on), or sends no length header at all
// (none: the end of the body is the end of the connection). slow waits MS
// milliseconds before each piece of piece bytes (10240 unless told).
// location adds a Location header, for redirects. type is the content type
// (application/octet-stream unless told; text/html for pages a browser shows).
// Lines starting with # are comments.
//
// A raw route answers on the socket itself, for what the server library
// cannot send: raw is the answer's bytes exactly as written (percent-decoded,
// head and all; empty: no answer at all), followed by the generated body of
// size bytes when given. again is then written over and over until the
// client goes, slow MS apart (a flood of "100 Continue" heads, headers that
// never end). drip writes every byte on its own, MS apart. hold keeps the
// connection open for MS milliseconds after the last byte, or until the
// client closes it.

#include <optional>
#include <string>
#include <vector>

#include "dev_site.h"

namespace devsite {

struct ScriptedRoute {
    std::string path;
    int status = 200;
    std::string body;
    std::optional<std::size_t> generatedSize;
    bool announceLength = true;
    std::optional<std::size_t> announcedLength;
    int slowMilliseconds = 0;
    std::size_t pieceSize = 10240;
    std::string location;
    // Raw routes only.
    std::optional<std::string> raw;
    std::string again;
    int dripMilliseconds = 0;
    int holdMilliseconds = 0;
    std::string contentType = "application/octet-stream";
};

// The routes of a file; false with a message on the first bad line.
bool ReadScriptedRoutes(const std::string& file, std::vector<ScriptedRoute>& routes,
                        std::string& error);
// Answers the routes that are not raw.
RouteHandler ScriptedRoutes(std::vector<ScriptedRoute> routes);

// The generated body's bytes from offset on.
std::string GeneratedBytes(std::size_t offset, std::size_t count);
// The same into bytes (resized to count), for a buffer used again.
void FillGeneratedBytes(std::size_t offset, std::size_t count, std::string& bytes);

}  // namespace devsite

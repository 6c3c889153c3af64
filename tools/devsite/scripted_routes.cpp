/*
 * Turns a text file of route settings into routes and answers requests from them.
 * ReadScriptedRoutes makes one route of each line through ParseLine; ScriptedRoutes matches the
 * path and hands the route to Answer. Answer sends a plain body where it can, and otherwise sets a
 * provider that feeds the body through WritePieces, which controls pauses and piece sizes. Raw
 * routes are parsed and checked here but skipped in matching, as the front door answers them,
 * using the same FillGeneratedBytes for generated bodies.
 */
#include "scripted_routes.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace devsite {

namespace {

std::string PercentDecode(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the sign: "a%20b" gives "a b", while "100%" stays
        // as it is. Settings are split at white space, so a blank in a value has to be written
        // this way.
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(text[i + 1]) &&
            std::isxdigit(text[i + 2])) {
            decoded.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            decoded.push_back(text[i]);
        }
    }
    return decoded;
}

bool ParseLine(const std::string& line, ScriptedRoute& route, std::string& error) {
    std::istringstream words(line);
    words >> route.path;
    std::string word;
    while (words >> word) {
        // Only the first equals sign splits, so body=a=b sets the body to "a=b". A word without
        // one is all name, with an empty value.
        const std::size_t equals = word.find('=');
        const std::string name = word.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : word.substr(equals + 1);
        try {
            if (name == "status") {
                route.status = std::stoi(value);
            } else if (name == "body") {
                route.body = PercentDecode(value);
            } else if (name == "size") {
                route.generatedSize = std::stoul(value);
            } else if (name == "length" && value == "none") {
                // Tested ahead of the numeric form, where stoul would throw on "none".
                route.announceLength = false;
            } else if (name == "length") {
                route.announcedLength = std::stoul(value);
            } else if (name == "slow") {
                route.slowMilliseconds = std::stoi(value);
            } else if (name == "piece") {
                route.pieceSize = std::stoul(value);
            } else if (name == "location") {
                route.location = value;
            } else if (name == "raw") {
                route.raw = PercentDecode(value);
            } else if (name == "again") {
                route.again = PercentDecode(value);
            } else if (name == "drip") {
                route.dripMilliseconds = std::stoi(value);
            } else if (name == "hold") {
                route.holdMilliseconds = std::stoi(value);
            } else if (name == "type" && !value.empty()) {
                route.contentType = value;
            } else {
                error = "unknown setting " + word;
                return false;
            }
        } catch (const std::exception&) {
            error = "bad value in " + word;
            return false;
        }
    }
    // WritePieces advances by this size when slowed, so 0 would keep its loop from ending.
    if (route.pieceSize == 0) {
        error = "piece must be above 0";
        return false;
    }
    // These act only in the front door's raw answer; on a normal route they would be ignored
    // silently.
    if (!route.raw &&
        (!route.again.empty() || route.dripMilliseconds != 0 || route.holdMilliseconds != 0)) {
        error = "again, drip and hold need raw";
        return false;
    }
    return true;
}

// A body that is not slowed goes out in pieces of this size, whatever its
// piece setting: the size of a piece only matters between pauses.
constexpr std::size_t kFastPieceSize = 64 * 1024;

// Writes the body from offset on in pieces, pausing before each when slow.
// Only one piece is held at a time. False when the client went away.
bool WritePieces(const ScriptedRoute& route, const std::string& literal, std::size_t offset,
                 std::size_t end, httplib::DataSink& sink) {
    const std::size_t pieceSize = route.slowMilliseconds > 0 ? route.pieceSize : kFastPieceSize;
    std::string generated;
    while (offset < end) {
        if (route.slowMilliseconds > 0) {
            // The pause precedes each piece, the first included: 10 bytes with piece=4 and
            // slow=100 go out as 4, 4 and 2 bytes over at least 300 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(route.slowMilliseconds));
        }
        if (!sink.is_writable()) {
            return false;
        }
        const std::size_t count = std::min(pieceSize, end - offset);
        const char* piece = nullptr;
        if (route.generatedSize) {
            FillGeneratedBytes(offset, count, generated);
            piece = generated.data();
        } else {
            piece = literal.data() + offset;
        }
        if (!sink.write(piece, count)) {
            return false;
        }
        offset += count;
    }
    return true;
}

void Answer(const ScriptedRoute& route, httplib::Response& response) {
    response.status = route.status;
    if (!route.location.empty()) {
        response.set_header("Location", route.location);
    }
    // A generated size takes the place of the literal body, even when both are set.
    const std::size_t size = route.generatedSize ? *route.generatedSize : route.body.size();
    // The providers run after this function has returned, so they share copies that live as long
    // as they do.
    const auto literal = std::make_shared<std::string>(route.body);
    const auto copy = std::make_shared<ScriptedRoute>(route);
    if (!route.announceLength) {
        response.set_content_provider(
            route.contentType, [copy, literal, size](std::size_t offset, httplib::DataSink& sink) {
                if (!WritePieces(*copy, *literal, offset, size, sink)) {
                    return false;
                }
                // With no length announced, done() is what tells the library that the body is
                // complete.
                sink.done();
                return true;
            });
        return;
    }
    const std::size_t announced = route.announcedLength ? *route.announcedLength : size;
    // A plain set_content announces the size of what it is given, so it fits a literal body of the
    // announced length that needs no pauses, and an announced length of zero.
    if (announced == 0 ||
        (announced == size && !route.generatedSize && route.slowMilliseconds == 0)) {
        // The server library sends no length header for an empty provider.
        response.set_content(announced == 0 ? std::string() : route.body, route.contentType);
        return;
    }
    // The provider is asked for the announced bytes; it gives what the body
    // holds, so a shorter body ends the connection early and a longer one
    // runs past the announced end.
    response.set_content_provider(
        announced, route.contentType,
        [copy, literal, size, announced](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // With length=20 a 10-byte body is written and false returned; with length=5 all 10
            // bytes are written and true returned.
            return WritePieces(*copy, *literal, offset, size, sink) && size >= announced;
        });
}

}  // namespace

void FillGeneratedBytes(std::size_t offset, std::size_t count, std::string& bytes) {
    // The pattern repeats every 251 bytes: copied from one period in runs,
    // not computed byte by byte.
    static const std::string period = [] {
        std::string one(251, '\0');
        for (std::size_t i = 0; i < one.size(); ++i) {
            one[i] = static_cast<char>(i);
        }
        return one;
    }();
    bytes.resize(count);
    // Starting from the offset's place in the period makes separate pieces join without a seam.
    // Offset 500 starts at 249, so 300 bytes are copied in runs of 2, 251 and 47.
    std::size_t position = offset % period.size();
    for (std::size_t done = 0; done < count;) {
        const std::size_t run = std::min(period.size() - position, count - done);
        std::memcpy(bytes.data() + done, period.data() + position, run);
        done += run;
        position = 0;
    }
}

std::string GeneratedBytes(std::size_t offset, std::size_t count) {
    std::string bytes;
    FillGeneratedBytes(offset, count, bytes);
    return bytes;
}

bool ReadScriptedRoutes(const std::string& file, std::vector<ScriptedRoute>& routes,
                        std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // A # counts only as the first character of the line. Including \r lets empty lines of a
        // file with CRLF ends pass as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') {
            continue;
        }
        ScriptedRoute route;
        // The first bad line stops the reading; routes read before it stay in the list.
        if (!ParseLine(line, route, error)) {
            error = file + ":" + std::to_string(number) + ": " + error;
            return false;
        }
        routes.push_back(std::move(route));
    }
    return true;
}

RouteHandler ScriptedRoutes(std::vector<ScriptedRoute> routes) {
    return
        [routes = std::move(routes)](const httplib::Request& request, httplib::Response& response) {
            for (const ScriptedRoute& route : routes) {
                // Of several normal routes with one path, the first in the list wins.
                if (!route.raw && route.path == request.path) {
                    Answer(route, response);
                    return true;
                }
            }
            return false;
        };
}

}  // namespace devsite

/*
 * Writes each request as one line of JSON and appends it to the log file. JsonString escapes line
 * breaks like other control bytes, so a record never spans two lines. Record may be called from
 * several threads at once.
 */
#include "request_log.h"

#include <cstdio>

namespace devsite {

std::string JsonString(const std::string& text) {
    std::string json = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            json.push_back('\\');
            json.push_back(ch);
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", byte);
            json += escaped;
        } else {
            json.push_back(ch);
        }
    }
    json.push_back('"');
    return json;
}

CRequestLog::CRequestLog(const std::string& path) {
    if (!path.empty()) {
        m_file.open(path, std::ios::out | std::ios::app | std::ios::binary);
    }
}

void CRequestLog::Record(const httplib::Request& request) {
    std::string line = "{\"method\":" + JsonString(request.method) +
                       ",\"path\":" + JsonString(request.target) + ",\"headers\":{";
    bool first = true;
    for (const auto& [name, value] : request.headers) {
        // Set by the server library itself, not sent by the client.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
            name == "LOCAL_PORT") {
            continue;
        }
        line += (first ? "" : ",") + JsonString(name) + ":" + JsonString(value);
        first = false;
    }
    line += "},\"body\":" + JsonString(request.body) + "}\n";
    // The line is built before locking, so threads wait for the write alone.
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_file.is_open()) {
        m_file << line;
        m_file.flush();
    }
}

}  // namespace devsite

#pragma once
// Every request the devsite gets, as one JSON line: method, target (path with
// query, exactly as sent), headers and body.

#include <httplib.h>

#include <fstream>
#include <mutex>
#include <string>

namespace devsite {

class CRequestLog {
  public:
    // An empty path records nothing.
    explicit CRequestLog(const std::string& path);
    void Record(const httplib::Request& request);

  private:
    std::mutex m_lock;
    std::ofstream m_file;
};

// Text as a JSON string; bytes outside printable ASCII as \u00XX, so any
// byte sequence is kept exactly.
std::string JsonString(const std::string& text);

}  // namespace devsite

/*
 * Turns a failure report into one UTF-8 line and hands it to the installed sink, or to standard
 * error when there is none. Diagnose builds the line before taking the channel lock, which guards
 * the sink pointer and keeps sink writes from overlapping. A per-thread flag catches reports
 * raised by the sink itself.
 */
#include "base/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_channelLock;
IDiagnosticSink* g_sink = nullptr;
// Set while this thread writes to the sink: what the sink's own calls
// report then goes straight to standard error instead of waiting for itself.
thread_local bool t_writing = false;

void AppendUtf8(std::string& out, char32_t code) {
    // Unpaired surrogates and values past the Unicode range have no valid UTF-8 form, so U+FFFD
    // replaces them.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        // Line ends inside a report would start a line of their own.
        out.push_back(code == '\r' || code == '\n' ? ' ' : static_cast<char>(code));
    } else if (code < 0x800) {
        // The trailing byte carries the low six bits: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendWide(std::string& out, const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t code = static_cast<char32_t>(text[i]);
        // UTF-16 (Windows): a surrogate pair is one character.
        if (sizeof(wchar_t) == 2 && code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
            const char32_t low = static_cast<char32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half gives ten bits: D83D DE00 becomes 0x10000 + 0xF400 + 0x200, which is
                // U+1F600.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        AppendUtf8(out, code);
    }
}

void WriteToStandardError(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

}  // namespace

void InstallDiagnosticSink(IDiagnosticSink* sink) {
    // Waits for a write in progress, so once this function returns the previous sink is no longer
    // being called.
    std::lock_guard<std::mutex> lock(g_channelLock);
    g_sink = sink;
}

std::string DiagnosticLine(const std::wstring& where, const std::wstring& why) {
    std::string line;
    AppendWide(line, where);
    line += ": ";
    AppendWide(line, why.empty() ? std::wstring(L"no reason given") : why);
    return line;
}

void Diagnose(const std::wstring& where, const std::wstring& why) {
    const std::string line = DiagnosticLine(where, why);
    // Tested before the lock: this thread already holds the mutex, and locking it a second time
    // would deadlock.
    if (t_writing) {
        WriteToStandardError(line);
        return;
    }
    std::lock_guard<std::mutex> lock(g_channelLock);
    if (g_sink == nullptr) {
        WriteToStandardError(line);
        return;
    }
    t_writing = true;
    g_sink->Write(line);
    t_writing = false;
}

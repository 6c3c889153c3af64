#include "platform/gtk/ini_profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/gtk/file_bytes.h"
#include "platform/gtk/ini_document.h"
#include "platform/gtk/utf8.h"

namespace gtkplatform {

namespace {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Replaces the file through a temporary file beside it and a rename, so a
// reader never sees half a file and a failed write leaves the old one whole.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        // A folder that takes no new files may still allow the file itself
        // to be rewritten.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        return static_cast<bool>(out);
    }
    ::fchmod(fd, 0644);
    const bool complete = WriteAll(fd, bytes);
    ::close(fd);
    if (!complete || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// A settings file is a few hundred bytes; anything near this size is not
// one, and reading it would only cost time and memory.
constexpr std::size_t kMaxIniFileLength = 16u * 1024 * 1024;

// The profile functions cut trailing blanks off the default text.
std::wstring TrimTrailingBlanks(const std::wstring& text) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == L' ' || text[end - 1] == L'\t')) {
        --end;
    }
    return text.substr(0, end);
}

}  // namespace

CIniProfileStore::CIniProfileStore(int legacyCodePage) : m_legacy(legacyCodePage) {}

std::wstring CIniProfileStore::ReadString(const std::wstring& section, const std::wstring& key,
                                          const std::wstring& defaultValue,
                                          const std::wstring& file) {
    std::string bytes;
    if (ReadRegularFile(EncodeUtf8(file), bytes, kMaxIniFileLength) != FileReadResult::Done) {
        return TrimTrailingBlanks(defaultValue);
    }
    const CIniDocument document = CIniDocument::Parse(std::move(bytes), m_legacy);
    const std::optional<std::wstring> value = document.Find(section, key);
    if (!value) {
        return TrimTrailingBlanks(defaultValue);
    }
    return StripIniQuotes(*value);
}

bool CIniProfileStore::WriteString(const std::wstring& section, const std::wstring& key,
                                   const std::wstring& value, const std::wstring& file) {
    const std::string path = EncodeUtf8(file);
    std::string bytes;
    // What cannot be read as a settings file is never replaced by one.
    if (ReadRegularFile(path, bytes, kMaxIniFileLength) == FileReadResult::Refused) {
        return false;
    }
    CIniDocument document = CIniDocument::Parse(std::move(bytes), m_legacy);
    if (!document.Set(section, key, value)) {
        return true;
    }
    return ReplaceFile(path, document.Serialize());
}

int CIniProfileStore::ReadInt(const std::wstring& section, const std::wstring& key,
                              int defaultValue, const std::wstring& file) {
    const std::wstring text = ReadString(section, key, L"", file);
    if (text.empty()) {
        return defaultValue;
    }
    return ParseIniInteger(text);
}

}  // namespace gtkplatform

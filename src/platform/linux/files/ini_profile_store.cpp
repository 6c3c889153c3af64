#include "platform/linux/files/ini_profile_store.h"

#include "platform/linux/files/ini_document.h"
#include "platform/linux/files/locked_file_update.h"
#include "platform/linux/files/utf8.h"

namespace gtkplatform {

namespace {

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
    if (!ReadLockedFile(EncodeUtf8(file), bytes, kMaxIniFileLength)) {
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
    // As with the profile functions, a file that cannot be written (read-only,
    // not a regular file, far too large) is left as it is.
    const FileUpdateResult result =
        UpdateLockedFile(EncodeUtf8(file), kMaxIniFileLength,
                         [&](const std::string& current) -> std::optional<std::string> {
                             CIniDocument document = CIniDocument::Parse(current, m_legacy);
                             if (!document.Set(section, key, value)) {
                                 return std::nullopt;
                             }
                             return document.Serialize();
                         });
    return result != FileUpdateResult::Refused;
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

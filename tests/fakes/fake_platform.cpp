#include "fakes/fake_platform.h"

#include "platform/file_system.h"

#include <cwctype>
#include <stdexcept>

std::wstring NativePath(const std::wstring& slashed) {
    std::wstring path = slashed;
    // Where the platform separator is itself '/', the loop changes nothing.
    for (wchar_t& ch : path) {
        if (ch == L'/') {
            ch = platform::kPathSeparator;
        }
    }
    return path;
}

namespace {

// Names match as the profile functions match them: case does not count.
bool SameName(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return true;
}

// One pair of matching quotes around the whole value is taken off.
std::wstring WithoutQuotes(const std::wstring& value) {
    if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::wstring FakeProfileStore::ReadString(const std::wstring& section, const std::wstring& key,
                                          const std::wstring& defaultValue,
                                          const std::wstring& file) {
    return Has(file, section, key) ? WithoutQuotes(Get(file, section, key)) : defaultValue;
}

bool FakeProfileStore::WriteString(const std::wstring& section, const std::wstring& key,
                                   const std::wstring& value, const std::wstring& file) {
    if (readOnly) {
        return false;
    }
    auto& keys = files[file];
    const auto existing = Find(file, section, key);
    keys[existing != nullptr ? existing->first : section + L"/" + key] = value;
    writes.push_back(section + L"/" + key + L"=" + value);
    return true;
}

int FakeProfileStore::ReadInt(const std::wstring& section, const std::wstring& key,
                              int defaultValue, const std::wstring& file) {
    if (!Has(file, section, key) || Get(file, section, key).empty()) {
        return defaultValue;
    }
    // The leading digits, with their sign; none is 0.
    const std::wstring text = Get(file, section, key);
    std::size_t at = 0;
    const bool negative = text[at] == L'-';
    if (negative || text[at] == L'+') {
        ++at;
    }
    long long value = 0;
    for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9' && value < 0x80000000LL; ++at) {
        value = value * 10 + (text[at] - L'0');
    }
    return static_cast<int>(negative ? -value : value);
}

const std::pair<const std::wstring, std::wstring>* FakeProfileStore::Find(
    const std::wstring& file, const std::wstring& section, const std::wstring& key) const {
    const auto found = files.find(file);
    if (found == files.end()) {
        return nullptr;
    }
    const std::wstring name = section + L"/" + key;
    for (const auto& entry : found->second) {
        if (SameName(entry.first, name)) {
            return &entry;
        }
    }
    return nullptr;
}

bool FakeProfileStore::Has(const std::wstring& file, const std::wstring& section,
                           const std::wstring& key) const {
    return Find(file, section, key) != nullptr;
}

std::wstring FakeProfileStore::Get(const std::wstring& file, const std::wstring& section,
                                   const std::wstring& key) const {
    const auto* entry = Find(file, section, key);
    if (entry == nullptr) {
        throw std::out_of_range("no such key");
    }
    return entry->second;
}

namespace {

std::wstring WithoutTrailingSeparator(const std::wstring& path) {
    std::wstring trimmed = path;
    if (trimmed.size() > 1 && trimmed.back() == platform::kPathSeparator) {
        trimmed.pop_back();
    }
    return trimmed;
}

// The folder a path is in; empty for a path without a separator.
std::wstring ParentOf(const std::wstring& path) {
    const std::size_t separator = path.rfind(platform::kPathSeparator);
    if (separator == std::wstring::npos) {
        return std::wstring();
    }
    return separator == 0 ? path.substr(0, 1) : path.substr(0, separator);
}

}  // namespace

bool FakeFileSystem::PathExists(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::wstring trimmed = WithoutTrailingSeparator(path);
    return folders.count(trimmed) != 0 || files.count(trimmed) != 0;
}

bool FakeFileSystem::CanWriteInFolder(const std::wstring& folder) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::wstring trimmed = WithoutTrailingSeparator(folder);
    return folders.count(trimmed) != 0 && readOnlyFolders.count(folder) == 0 &&
           readOnlyFolders.count(trimmed) == 0;
}

bool FakeFileSystem::CreateFolder(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::wstring trimmed = WithoutTrailingSeparator(path);
    const std::wstring parent = ParentOf(trimmed);
    if (refuse.count(trimmed) != 0 || PathExists(trimmed) ||
        (!parent.empty() && folders.count(parent) == 0)) {
        return false;
    }
    folders.insert(trimmed);
    created.push_back(trimmed);
    return true;
}

namespace {

class FakeOutputFile : public platform::IOutputFile {
public:
    FakeOutputFile(FakeFileSystem& files, std::wstring path)
        : m_files(files), m_path(std::move(path)) {}

    bool Write(const std::uint8_t* bytes, std::uint32_t length) override {
        std::lock_guard<std::recursive_mutex> guard(m_files.lock);
        if (m_files.writesFail) {
            return false;
        }
        m_files.writeSizes.push_back(length);
        // A file removed while open still takes writes, which go nowhere.
        const auto file = m_files.files.find(m_path);
        if (file != m_files.files.end()) {
            file->second.append(reinterpret_cast<const char*>(bytes), length);
        }
        return true;
    }

private:
    FakeFileSystem& m_files;
    std::wstring m_path;
};

}  // namespace

std::unique_ptr<platform::IOutputFile> FakeFileSystem::CreateOutputFile(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    const std::wstring folder = ParentOf(path);
    if (refuseFiles.count(path) != 0 || folders.count(WithoutTrailingSeparator(path)) != 0 ||
        (!folder.empty() && folders.count(folder) == 0)) {
        return nullptr;
    }
    files[path].clear();
    return std::make_unique<FakeOutputFile>(*this, path);
}

bool FakeFileSystem::RemoveFile(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(lock);
    removed.push_back(path);
    return files.erase(path) != 0;
}

std::wstring FakeResources::LoadText(int id, int capacity) {
    const auto found = strings.find(id);
    if (found == strings.end()) {
        return std::wstring();
    }
    // One place of the capacity is kept for a terminating zero: "Tarvolen" with capacity 5 gives
    // "Tarv".
    return found->second.substr(0, static_cast<std::size_t>(capacity - 1));
}

bool FakeResources::LoadMenuItems(int id, std::vector<platform::MenuItem>& out) {
    const auto found = menus.find(id);
    // A miss overwrites out with an empty list, so the caller cannot go on with earlier contents.
    // The two loaders below do the same.
    out = found != menus.end() ? found->second : std::vector<platform::MenuItem>();
    return found != menus.end();
}

bool FakeResources::LoadBitmapPixels(int id, platform::BitmapPixels& out) {
    const auto found = bitmaps.find(id);
    out = found != bitmaps.end() ? found->second : platform::BitmapPixels();
    return found != bitmaps.end();
}

bool FakeResources::LoadResourceData(int id, const std::wstring& type,
                                     std::vector<std::uint8_t>& out) {
    const auto found = data.find({id, type});
    out = found != data.end() ? found->second : std::vector<std::uint8_t>();
    return found != data.end();
}

bool FakeImageCodec::DecodePng(const std::uint8_t* data, std::size_t size,
                               platform::PixelImage& out) {
    ++decodes;
    // With knownFile empty nothing decodes, not even empty input.
    const bool known =
        !knownFile.empty() && std::vector<std::uint8_t>(data, data + size) == knownFile;
    out = known ? image : platform::PixelImage();
    return known;
}

std::string FakeTextCodec::WideToAnsi(const std::wstring& text) {
    std::string bytes;
    for (wchar_t ch : text) {
        bytes.push_back(ch < 256 ? static_cast<char>(ch) : '?');
    }
    return bytes;
}

std::wstring FakeTextCodec::AnsiToWide(const std::string& text) {
    std::wstring wide;
    for (char ch : text) {
        // Going through unsigned char prevents sign extension where char is signed: byte 0xE9
        // becomes 0x00E9, not 0xFFE9.
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(ch)));
    }
    return wide;
}

bool FakeGuidSource::CreateGuid(platform::Guid& out) {
    if (queue.empty()) {
        // out is left untouched when no id is queued.
        return false;
    }
    out = queue.front();
    queue.erase(queue.begin());
    return true;
}

FakePlatform::FakePlatform()
    : platform{windows,  profiles, files,      system,     clock,   shell,     resources,
               codec,    guids,    launcher,   signatures, http,    processor, disks,
               adapters, registry, processes,  os,         md5,     images,    graphics,
               browsers, tray,     logonStart, urlCache,   instance} {
    system.commandLine = NativePath(L"/games/Tarvolen/XqVantel.exe");
    system.moduleFileName = NativePath(L"/games/Tarvolen/XqVantel.exe");
    system.appData = NativePath(L"/home/player/AppData");
    system.temp = NativePath(L"/tmp/");
    files.folders = {
        NativePath(L"/"),     NativePath(L"/games"),       NativePath(L"/games/Tarvolen"),
        NativePath(L"/home"), NativePath(L"/home/player"), NativePath(L"/home/player/AppData"),
        NativePath(L"/tmp")};
#ifdef _WIN32
    files.folders.insert(L"\\");
#endif
}

std::wstring FakePlatform::ProgramFolder() const {
    // The trailing separator lets SettingsFile append the file name directly.
    return NativePath(L"/games/Tarvolen/");
}

std::wstring FakePlatform::SettingsFile() const {
    return ProgramFolder() + L"Vantel.ini";
}

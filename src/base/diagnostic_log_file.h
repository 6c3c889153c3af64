#pragma once
// The diagnostic log file, the same on every platform: launcher.log in the
// data folder, appended to line by line and kept under a size limit. A line
// that would take the log past the limit first moves it to launcher.log.1
// (replacing the older log), so the newest lines are always kept; a single
// line longer than the whole limit keeps its start. The folder is asked for
// on the first line, so runs without failures make no file. The platform
// provides the file operations, which refuse anything planted under the
// names that is not a plain file of ours.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

inline constexpr wchar_t kDiagnosticLogName[] = L"launcher.log";
inline constexpr wchar_t kOlderDiagnosticLogSuffix[] = L".1";
inline constexpr std::uint64_t kDiagnosticLogLimit = 1024 * 1024;

class IDiagnosticLogFiles {
public:
    class IAppendFile {
    public:
        virtual ~IAppendFile() = default;
        // The file's size in bytes; false when it cannot be told.
        virtual bool Size(std::uint64_t& size) = 0;
        // Appends all bytes at the end of the file.
        virtual bool Append(const std::string& bytes) = 0;
    };

    virtual ~IDiagnosticLogFiles() = default;
    // Opens the file for appending and creates it when missing; null when it
    // cannot be opened or is anything but a plain file of ours (a link, a
    // folder, a device, a FIFO).
    virtual std::unique_ptr<IAppendFile> OpenForAppend(const std::wstring& path) = 0;
    // Moves the closed log to the older name, replacing what is there only
    // when that is a plain file; false when it did not move.
    virtual bool MoveToOlder(const std::wstring& path, const std::wstring& older) = 0;
};

class CDiagnosticLogFile {
public:
    // folder gives the data folder, ending in its separator.
    CDiagnosticLogFile(IDiagnosticLogFiles& files, std::function<std::wstring()> folder,
                       std::uint64_t limit = kDiagnosticLogLimit);

    // Appends text (whole lines with their line ends). Calls never overlap.
    void Append(const std::string& text);

private:
    IDiagnosticLogFiles& m_files;
    std::function<std::wstring()> m_folder;
    std::uint64_t m_limit;
    std::wstring m_path;
};

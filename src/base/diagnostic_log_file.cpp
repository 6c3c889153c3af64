#include "base/diagnostic_log_file.h"

#include <utility>

CDiagnosticLogFile::CDiagnosticLogFile(IDiagnosticLogFiles& files,
                                       std::function<std::wstring()> folder, std::uint64_t limit)
    : m_files(files), m_folder(std::move(folder)), m_limit(limit) {}

void CDiagnosticLogFile::Append(const std::string& whole) {
    const std::string text =
        whole.size() > m_limit ? whole.substr(0, static_cast<std::size_t>(m_limit)) : whole;
    if (m_path.empty()) {
        const std::wstring folder = m_folder ? m_folder() : std::wstring();
        if (folder.empty()) {
            return;
        }
        m_path = folder + kDiagnosticLogName;
    }
    // Opened for each line, so a log another launcher has just moved away
    // is not written to under its old name.
    std::unique_ptr<IDiagnosticLogFiles::IAppendFile> file = m_files.OpenForAppend(m_path);
    if (file == nullptr) {
        return;
    }
    std::uint64_t size = 0;
    if (file->Size(size) && size > 0 && size + text.size() > m_limit) {
        file.reset();
        if (!m_files.MoveToOlder(m_path, m_path + kOlderDiagnosticLogSuffix)) {
            // The log never grows past its limit: the line is lost instead.
            return;
        }
        file = m_files.OpenForAppend(m_path);
        if (file == nullptr) {
            return;
        }
    }
    file->Append(text);
}

#include "net/partial_file.h"

std::unique_ptr<platform::IOutputFile> CPartialFile::Create(platform::IFileSystem& files,
                                                            const std::wstring& path,
                                                            bool removeOnLetGo, bool& letGo) {
    // Created under the lock, so that a let-go either finds the file
    // recorded or comes before it and stops it from being made.
    std::lock_guard<std::mutex> guard(m_lock);
    letGo = m_letGo;
    if (m_letGo) {
        return nullptr;
    }
    std::unique_ptr<platform::IOutputFile> file = files.CreateOutputFile(path);
    if (file != nullptr && removeOnLetGo) {
        m_files = &files;
        m_path = path;
    }
    return file;
}

bool CPartialFile::Done() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_files = nullptr;
    m_path.clear();
    return !m_removed;
}

void CPartialFile::RemoveOnLetGo() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_letGo = true;
    if (m_files != nullptr) {
        // The worker may still hold the file open: on Windows it is opened
        // for sharing its deletion, and goes when its last handle closes.
        m_files->RemoveFile(m_path);
        m_files = nullptr;
        m_path.clear();
        m_removed = true;
    }
}

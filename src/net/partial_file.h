#pragma once
// The file a download worker is writing, known to the stopping side too. A
// worker that shutdown lets go may be blocked in a network read that never
// returns before the process ends, so it could not remove its partial file
// itself: shutdown removes it when it lets the worker go, and from then on
// the worker leaves that file alone.

#include <memory>
#include <mutex>
#include <string>

#include "platform/file_system.h"

class CPartialFile {
public:
    // Creates (or empties) the file for writing. With removeOnLetGo it is
    // recorded, so that a let-go removes it. Null when it could not be
    // created, or when the worker was let go already (letGo is then true
    // and nothing is created).
    std::unique_ptr<platform::IOutputFile> Create(platform::IFileSystem& files,
                                                  const std::wstring& path, bool removeOnLetGo,
                                                  bool& letGo);
    // The worker has done with the recorded file and decides about it alone
    // from now on. False once shutdown has removed a file on a let-go: the
    // worker then must not touch the path again.
    bool Done();
    // Shutdown lets the worker go: the recorded file is removed now, and no
    // file is created through this any more.
    void RemoveOnLetGo();

private:
    std::mutex m_lock;
    platform::IFileSystem* m_files = nullptr;
    std::wstring m_path;
    bool m_letGo = false;
    bool m_removed = false;
};

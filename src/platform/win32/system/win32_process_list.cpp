#include "platform/win32/system/win32_process_list.h"

#include <windows.h>

#include <tlhelp32.h>

#include "platform/win32/files/win32_handles.h"

namespace win32platform {

bool CWin32ProcessList::Snapshot(std::vector<std::wstring>& exeFileNames) {
    const CKernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) {
        return false;
    }
    exeFileNames.clear();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        exeFileNames.emplace_back(entry.szExeFile);
    }
    return true;
}

}  // namespace win32platform

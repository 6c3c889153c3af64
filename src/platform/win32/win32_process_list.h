#pragma once

#include "platform/process_list.h"

namespace win32platform {

// A tool-help snapshot of the processes.
class CWin32ProcessList : public platform::IProcessList {
public:
    bool Snapshot(std::vector<std::wstring>& exeFileNames) override;
};

}  // namespace win32platform

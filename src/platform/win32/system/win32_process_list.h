#pragma once
// Implements platform::IProcessList on Windows from a tool-help snapshot;
// complete.

#include "platform/process_list.h"

namespace win32platform {

class CWin32ProcessList : public platform::IProcessList {
public:
    bool Snapshot(std::vector<std::wstring>& exeFileNames) override;
};

}  // namespace win32platform

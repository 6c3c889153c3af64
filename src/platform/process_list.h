#pragma once
// The processes running on the machine.

#include <string>
#include <vector>

namespace platform {

class IProcessList {
public:
    virtual ~IProcessList() = default;
    // A fresh snapshot: the executable file name (no folder) of every running
    // process. Linux: the name of the process's executable file, or for a
    // program run under Wine the file name of its Windows image. False when
    // no snapshot can be taken.
    virtual bool Snapshot(std::vector<std::wstring>& exeFileNames) = 0;
};

}  // namespace platform

#pragma once
// Implements platform::IProcessList on Linux, read from /proc: one name for
// every process that has an executable or an argument to name it by.
//
// Cannot: list kernel threads, which have neither; another user's process is
// named by its first argument where its executable cannot be read.

#include <string>

#include "platform/process_list.h"

namespace gtkplatform {

// The processes under procRoot. A process's name is the file name of its
// executable; for a program run under Wine (whose executable is the Wine
// loader) the file name of the Windows image in its first argument. Where
// the executable cannot be read (another user's process), the file name of
// the first argument stands in; kernel threads have neither and are left out.
class CProcProcessList : public platform::IProcessList {
public:
    explicit CProcProcessList(std::string procRoot = "/proc");

    bool Snapshot(std::vector<std::wstring>& exeFileNames) override;
    // The name of one process; false when it has none (or is gone).
    bool NameOf(const std::string& pid, std::wstring& name) const;

private:
    std::string m_procRoot;
};

}  // namespace gtkplatform

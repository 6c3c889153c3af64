#pragma once
// Starting other programs. Neither operation waits for the program or goes
// through a command interpreter.

#include <string>

namespace platform {

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Opens the file with its default action, shown normally (Windows: the
    // shell; Linux: executed when it is an executable file). False when it
    // could not be started.
    virtual bool OpenWithDefaultAction(const std::wstring& path) = 0;
    // Starts the program hidden, in a new process group, with the arguments
    // of the command-line tail (for example L" /S"). False when it could not
    // be started.
    virtual bool StartHidden(const std::wstring& path, const std::wstring& commandLineTail) = 0;
};

}  // namespace platform

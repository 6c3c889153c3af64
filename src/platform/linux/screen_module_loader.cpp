// The program's screen parts, loaded from its module beside the program's own
// file (never from a search path or the working folder) in a run that shows
// windows. A run whose module is missing or cannot be loaded ends with the
// reason and exit code 1, as a run without an X display does.

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/diagnostics.h"
#include "platform/linux/files/utf8.h"
#include "platform/linux/screen_parts.h"

namespace gtkplatform {

namespace {

constexpr int kNoScreenModuleExitCode = 1;

std::string ProgramFolder() {
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size()) {
        return std::string();
    }
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/') + 1);
}

[[noreturn]] void EndForWantOfModule(const std::string& module, const std::string& why) {
    Diagnose(L"loading the launcher's screen module " + DecodeUtf8Lenient(module),
             DecodeUtf8Lenient(why));
    std::_Exit(kNoScreenModuleExitCode);
}

}  // namespace

std::unique_ptr<IScreenParts> MakeScreenParts(const ScreenHost& host) {
    const std::string folder = ProgramFolder();
    if (folder.empty()) {
        EndForWantOfModule(kScreenModuleFile, "the program's own path is unknown");
    }
    const std::string module = folder + kScreenModuleFile;
    // Loaded for the rest of the run, its symbols to itself. Functions are
    // bound at their first call, as the program's own libraries are: binding
    // every GTK and WebKit symbol up front costs a windowed run some 6 ms.
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        EndForWantOfModule(module, why != nullptr ? why : "dlopen failed");
    }
    const auto entry = reinterpret_cast<ScreenModuleEntry>(dlsym(handle, kScreenModuleEntry));
    if (entry == nullptr) {
        EndForWantOfModule(module, std::string("it has no ") + kScreenModuleEntry +
                                       " (a module of another build)");
    }
    return std::unique_ptr<IScreenParts>(entry(&host));
}

}  // namespace gtkplatform

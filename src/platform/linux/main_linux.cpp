// The Linux entry point. The global module is built before main, as on
// Windows, so the settings are read before anything else runs.

#include <malloc.h>

#include "app/global_module.h"

namespace {

// Pixel buffers of at least this size are mapped on their own, so a closed
// window's pictures go back to the system. glibc otherwise raises its mapping
// threshold to the size of the first large buffer freed, and every later
// window's pictures stay in the heap after the window has gone (some 10 MiB
// of resident memory after the first game window).
constexpr int kOwnMappingBytes = 1024 * 1024;

// Set before the module below is built: its platform makes the first
// pictures. Statics of one file are built in the order they are defined.
const bool g_allocatorSet = mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes) == 1;

CGlobalModule g_globalModule(platform::GetPlatform());

}  // namespace

int main() {
    return g_globalModule.RunEntry(nullptr);
}

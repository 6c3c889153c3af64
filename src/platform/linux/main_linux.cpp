// The Linux entry point. The global module is built before main, as on
// Windows, so the settings are read before anything else runs.

#include "app/global_module.h"

namespace {

CGlobalModule g_globalModule(platform::GetPlatform());

}  // namespace

int main() {
    return g_globalModule.RunEntry(nullptr);
}

// The Windows entry point. The global module is a static object, built before
// wWinMain runs, so the settings are read before COM is initialised.

#include <windows.h>

#include "app/global_module.h"

namespace {

CGlobalModule g_globalModule(platform::GetPlatform());

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return g_globalModule.RunEntry(instance);
}

#include "ui/forms/autorun.h"

bool IsAutorunEnabled(platform::Platform& platform) {
    return platform.logonStart.IsRegistered(kAutorunEntryName);
}

bool SetAutorun(platform::Platform& platform, bool enable) {
    if (!enable) {
        return platform.logonStart.Unregister(kAutorunEntryName);
    }
    return platform.logonStart.Register(kAutorunEntryName, platform.system.ModuleFileName(),
                                        kAutorunSwitch);
}

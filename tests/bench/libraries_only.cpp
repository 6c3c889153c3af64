// The launcher's shared libraries loaded and nothing run: starts and ends at
// once. The floor of the report mode benchmark: the program's platform
// object, whose GTK and WebKit parts only a run with windows loads.

#include "platform/platform.h"

int main(int argc, char**) {
    // Never true; it keeps the platform, and so every library, linked in.
    if (argc > 1000) {
        return platform::GetPlatform().windows.RunMessageLoop(nullptr);
    }
    return 0;
}

// The launcher's shared libraries loaded and nothing run: starts and ends at
// once. The floor of the report mode benchmark, since the launcher's one
// program links GTK and WebKit for its windows.

#include "platform/platform.h"

int main(int argc, char**) {
    // Never true; it keeps the platform, and so every library, linked in.
    if (argc > 1000) {
        return platform::GetPlatform().windows.RunMessageLoop(nullptr);
    }
    return 0;
}

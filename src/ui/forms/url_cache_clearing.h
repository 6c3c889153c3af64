#pragma once
// Clearing the embedded browser's cache of downloaded content.

#include "platform/platform.h"

// Deletes every cache entry: in one call where the engine offers one,
// otherwise entry by entry through an unfiltered enumeration. Failures end
// the pass silently.
void ClearUrlCache(platform::Platform& platform);

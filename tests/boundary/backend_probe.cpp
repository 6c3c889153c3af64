// Compiled by check_boundary.cmake with one backend library's include path:
// the boundary and base must be reachable from there, and the core header
// named by TARVOLEN_CORE_HEADER must not.

#include "base/diagnostics.h"
#include "platform/platform.h"

#ifdef TARVOLEN_CORE_HEADER
#include TARVOLEN_CORE_HEADER
#endif

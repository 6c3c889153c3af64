// The nested wait on the default main context.

#include "platform/linux/windows/main_context_wait.h"

#include <glib.h>

namespace gtkplatform {

void RunMainContextUntil(const bool& done) {
    while (!done) {
        g_main_context_iteration(nullptr, TRUE);
    }
}

}  // namespace gtkplatform

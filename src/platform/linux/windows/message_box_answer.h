#pragma once
// The answer of a message box that cannot be shown (no display, or a run
// without screen windows): its default button.

#include <cstdint>

namespace gtkplatform {

int MessageBoxDefaultAnswer(std::uint32_t type);

}  // namespace gtkplatform

#pragma once
// A helper of the GTK window system's input and pointer owners.
// GDK key and pointer values in the vocabulary of Windows messages: virtual
// key codes, the key-state word of mouse messages and the key messages'
// lParam.

#include <gdk/gdk.h>

#include "platform/window_types.h"

namespace gtkplatform {

// The Windows virtual key of a GDK key value; 0 when it has none.
int VirtualKeyFromKeyval(guint keyval);

// The MK_ bits of a GDK modifier state.
WParam MouseKeyState(guint state);

// GetKeyState's answer for the key from a GDK modifier state: the high bit
// set while it is down. Keys that are not modifiers or buttons read as up.
std::int16_t KeyStateFromModifiers(guint state, int virtualKey);

// The lParam of WM_KEYDOWN / WM_KEYUP: repeat count 1, the hardware scan
// code, and for a release the previous-state and transition bits.
LParam KeyMessageLParam(guint16 hardwareKeycode, bool release);

}  // namespace gtkplatform

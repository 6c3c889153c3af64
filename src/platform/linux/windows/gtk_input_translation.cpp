/*
 * Stateless conversions from GDK event fields to the numbers a Windows message handler expects. A
 * key event is read twice: its key value picks the virtual key, its hardware code goes into the
 * lParam. The modifier state also has two readings, a set of MK_ bits or one key's up or down
 * answer. Input without a counterpart gives 0 instead of an error.
 */
#include "platform/linux/windows/gtk_input_translation.h"

#include <gdk/gdkkeysyms.h>

namespace gtkplatform {

int VirtualKeyFromKeyval(guint keyval) {
    // Windows has one code per letter key, so case is folded first: a and A both give 0x41.
    const guint upper = gdk_keyval_to_upper(keyval);
    if (upper >= GDK_KEY_A && upper <= GDK_KEY_Z) {
        return static_cast<int>('A' + (upper - GDK_KEY_A));
    }
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) {
        return static_cast<int>('0' + (keyval - GDK_KEY_0));
    }
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) {
        // Keypad digits have codes apart from the top row's: keypad 5 gives 0x65, top-row 5 gives
        // 0x35.
        return static_cast<int>(0x60 + (keyval - GDK_KEY_KP_0));
    }
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12) {
        return static_cast<int>(0x70 + (keyval - GDK_KEY_F1));
    }
    switch (keyval) {
        case GDK_KEY_BackSpace:
            return 0x08;
        case GDK_KEY_Tab:
        // X usually sends this value in place of Tab while Shift is held.
        case GDK_KEY_ISO_Left_Tab:
            return VK_TAB;
        case GDK_KEY_Return:
        case GDK_KEY_KP_Enter:
            return VK_RETURN;
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return 0x10;
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
            return VK_CONTROL;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
            return 0x12;
        case GDK_KEY_Escape:
            return 0x1B;
        case GDK_KEY_space:
            return 0x20;
        case GDK_KEY_Page_Up:
            return 0x21;
        case GDK_KEY_Page_Down:
            return 0x22;
        case GDK_KEY_End:
            return 0x23;
        case GDK_KEY_Home:
            return 0x24;
        case GDK_KEY_Left:
            return 0x25;
        case GDK_KEY_Up:
            return 0x26;
        case GDK_KEY_Right:
            return 0x27;
        case GDK_KEY_Down:
            return 0x28;
        case GDK_KEY_Insert:
            return 0x2D;
        case GDK_KEY_Delete:
        case GDK_KEY_KP_Delete:
            return VK_DELETE;
        default:
            return 0;
    }
}

WParam MouseKeyState(guint state) {
    WParam keys = 0;
    if ((state & GDK_BUTTON1_MASK) != 0) {
        keys |= MK_LBUTTON;
    }
    // X counts the middle button as 2, so the right one is 3.
    if ((state & GDK_BUTTON3_MASK) != 0) {
        keys |= MK_RBUTTON;
    }
    if ((state & GDK_SHIFT_MASK) != 0) {
        keys |= MK_SHIFT;
    }
    if ((state & GDK_CONTROL_MASK) != 0) {
        keys |= MK_CONTROL;
    }
    return keys;
}

std::int16_t KeyStateFromModifiers(guint state, int virtualKey) {
    guint mask = 0;
    switch (virtualKey) {
        case 0x01:  // VK_LBUTTON
            mask = GDK_BUTTON1_MASK;
            break;
        case 0x02:  // VK_RBUTTON
            mask = GDK_BUTTON3_MASK;
            break;
        case 0x10:  // VK_SHIFT
            mask = GDK_SHIFT_MASK;
            break;
        case VK_CONTROL:
            mask = GDK_CONTROL_MASK;
            break;
        case 0x12:  // VK_MENU
            mask = GDK_MOD1_MASK;
            break;
        default:
            return 0;
    }
    // 0x8000 is too large for a signed 16-bit value; the subtraction gives -32768, which has the
    // same bits, so a sign test and a high-bit test both work.
    return (state & mask) != 0 ? static_cast<std::int16_t>(0x8000 - 0x10000) : 0;
}

LParam KeyMessageLParam(guint16 hardwareKeycode, bool release) {
    // X key codes are the PC scan codes plus 8.
    const std::uint32_t scan = hardwareKeycode >= 8 ? (hardwareKeycode - 8u) & 0xFFu : 0u;
    // Key code 38 gives scan code 0x1E, so a press is 0x001E0001 and a release 0xC01E0001.
    std::uint32_t value = 1u | (scan << 16);
    if (release) {
        value |= 0xC0000000u;
    }
    // The signed 32-bit step keeps a release negative where LParam is wider.
    return static_cast<LParam>(static_cast<std::int32_t>(value));
}

}  // namespace gtkplatform

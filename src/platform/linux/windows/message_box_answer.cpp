/*
 * A Yes/No box answers by its second-button flag; every other type answers IDOK.
 */
#include "platform/linux/windows/message_box_answer.h"

#include "platform/window_types.h"

namespace gtkplatform {

int MessageBoxDefaultAnswer(std::uint32_t type) {
    if ((type & 0x0F) != MB_YESNO) {
        return IDOK;
    }
    return (type & MB_DEFBUTTON2) != 0 ? IDNO : IDYES;
}

}  // namespace gtkplatform

#include "platform/linux/system/random_guid_source.h"

#include <sys/random.h>

#include <cstring>

namespace gtkplatform {

bool CRandomGuidSource::CreateGuid(platform::Guid& out) {
    unsigned char bytes[16];
    std::size_t filled = 0;
    while (filled < sizeof bytes) {
        const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (n <= 0) {
            return false;
        }
        filled += static_cast<std::size_t>(n);
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    out.data1 = (static_cast<std::uint32_t>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) |
                bytes[3];
    out.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    out.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(out.data4, bytes + 8, 8);
    return true;
}

}  // namespace gtkplatform

// The MAC text from any address file: the sysfs text read into address
// bytes, then written as the identifier's 12 upper-case hex digits.

#include <string>

#include "fuzz_check.h"
#include "platform/linux/system/sysfs_network_adapters.h"
#include "telemetry/mac_address_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::NetworkAdapter adapter;
    const std::size_t count =
        gtkplatform::ParseHardwareAddress(FuzzBytes(data, size), adapter.address);
    FUZZ_CHECK(count <= size / 2);
    const std::wstring text = FormatMacText(adapter);
    FUZZ_CHECK(text.size() == 12);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        FUZZ_CHECK((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F'));
        if (i / 2 >= count) {
            FUZZ_CHECK(c == L'0');
        }
    }
    return 0;
}

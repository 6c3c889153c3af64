// The upgrade range and version texts on any text: a range that names the
// version on its own as one more item always admits it, and a version's
// dotless form is what its digits spell.

#include <climits>
#include <string>

#include "app/upgrade_range.h"
#include "fuzz_check.h"
#include "platform/linux/files/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = gtkplatform::DecodeUtf8Lenient(FuzzBytes(data, size));
    const int version = DotlessVersion(text);
    for (const int installed : {0, 3000, version, INT_MIN, INT_MAX}) {
        IsInUpgradeRange(text, installed);
        if (installed >= 0) {
            FUZZ_CHECK(IsInUpgradeRange(text + L"," + std::to_wstring(installed), installed));
        }
    }
    FUZZ_CHECK(DotlessVersion(std::to_wstring(version)) == version);
    return 0;
}

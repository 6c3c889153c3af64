// The downloaded version file as the update check reads it: an INI document
// from the network, its published version and the range of versions it may
// upgrade.

#include <string>

#include "app/upgrade_range.h"
#include "fuzz_check.h"
#include "platform/linux/files/ini_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const gtkplatform::CLegacyCodePage legacy(936);
    const auto document = gtkplatform::CIniDocument::Parse(FuzzBytes(data, size), legacy);
    const std::wstring current =
        gtkplatform::StripIniQuotes(document.Find(L"version", L"currentversion").value_or(L""));
    const std::wstring range =
        gtkplatform::StripIniQuotes(document.Find(L"version", L"upgraderange").value_or(L""));
    const int remote = DotlessVersion(current);
    if (remote != 0) {
        for (const int installed : {0, 3000, 3001, remote - 1, remote}) {
            IsInUpgradeRange(range, installed);
        }
    }
    FUZZ_CHECK(IsInUpgradeRange(L"", remote));
    return 0;
}

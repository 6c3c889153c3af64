/*
 * Decides whether a version lies in a comma-separated list of numbers and ranges, and turns dotted
 * versions into the integers compared there. The first matching item ends the search.
 */
#include "app/upgrade_range.h"

#include <vector>

#include "base/text_helpers.h"

bool IsInUpgradeRange(const std::wstring& rangeText, int version) {
    if (rangeText.empty()) {
        return true;
    }
    std::vector<std::wstring> pieces;
    SplitString(L",", rangeText, pieces);
    for (const std::wstring& piece : pieces) {
        if (piece.find(L'-') == std::wstring::npos) {
            if (StringToInt(piece) == version) {
                return true;
            }
            continue;
        }
        // Both ends count, so 2000-3000 admits 3000; an open range such as 2000- gives only one
        // part.
        std::vector<std::wstring> ends;
        SplitString(L"-", piece, ends);
        // Pieces that do not split into exactly two parts are skipped.
        if (ends.size() == 2 && StringToInt(ends[0]) <= version &&
            StringToInt(ends[1]) >= version) {
            return true;
        }
    }
    return false;
}

int DotlessVersion(const std::wstring& versionText) {
    return StringToInt(RemoveSubstring(versionText, L"."));
}

#pragma once
// Which installed versions a published version may upgrade.

#include <string>

// True when the range text admits the version: an empty text admits every
// version; otherwise a list of items separated by ",", each one number or two
// numbers joined by "-", all in the dotless form of the version (2000-3000,3005).
bool IsInUpgradeRange(const std::wstring& rangeText, int version);

// The dotless integer form of a dotted version text ("3.0.0.1" is 3001); 0
// when it holds no number.
int DotlessVersion(const std::wstring& versionText);

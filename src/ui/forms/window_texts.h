#pragma once
// The texts the login and game windows share.

inline constexpr wchar_t kConfirmQuitText[] = L"此操作将退出游戏，是否继续？";
inline constexpr wchar_t kNoticeCaption[] = L"提示";

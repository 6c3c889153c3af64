#pragma once
// The private window messages by which the windows and the worker threads
// drive the switch between login and game and the end of the program.

#include "platform/window_types.h"

inline constexpr MessageId WM_ENTER_GAME = WM_USER + 200;    // 1224
inline constexpr MessageId WM_QUIT_APP = WM_USER + 201;      // 1225
inline constexpr MessageId WM_TRAY_NOTIFY = WM_USER + 204;   // 1228
inline constexpr MessageId WM_CONFIRM_QUIT = WM_USER + 206;  // 1230
// Posted once the login screen is up: the game title's text is prepared.
inline constexpr MessageId WM_PREPARE_GAME = WM_USER + 207;  // 1231

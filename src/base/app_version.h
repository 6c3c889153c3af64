#pragma once

// The program's version number: the file version 3.0.0.0 without its dots.
inline constexpr int APP_VERSION = 3000;

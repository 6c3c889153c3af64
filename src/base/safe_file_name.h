#pragma once
// The file name a server suggests for a download, made safe to offer as the
// name in the player's folder: the last part of it only (no folder of the
// server's choosing, whichever separator it uses), no control characters,
// no leading dots or spaces (no hidden file, no "." or ".."), no run of
// dots, no trailing dots or spaces, at most 200 characters with the
// extension kept. Nothing left gives "download".

#include <string>

std::wstring SafeFileName(const std::wstring& suggested);

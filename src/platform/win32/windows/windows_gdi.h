#pragma once
// A helper of the GDI drawing backend: <windows.h> for it. The system headers
// spell CreateFont and DrawText as macros of the wide functions; the drawing
// boundary's members keep their own names, so the macros go, whichever of the
// two headers a file includes first. The backend calls CreateFontW and
// DrawTextW by their full names.

#include <windows.h>

#ifdef CreateFont
#undef CreateFont
#endif
#ifdef DrawText
#undef DrawText
#endif

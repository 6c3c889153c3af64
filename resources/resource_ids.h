#ifndef TARVOLEN_RESOURCE_IDS_H
#define TARVOLEN_RESOURCE_IDS_H
/* The fixed ids of the program's resources, shared by the Windows resource
   script and the Linux embedding. Plain defines, so windres reads them too. */

#define IDS_APP_TITLE 103
#define IDS_WINDOW_CLASS 109
#define IDI_APP_ICON 151

#endif

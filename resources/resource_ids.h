#ifndef TARVOLEN_RESOURCE_IDS_H
#define TARVOLEN_RESOURCE_IDS_H
/* The fixed ids of the program's resources, shared by the Windows resource
   script and the Linux embedding. Plain defines, so windres reads them too. */

#define IDS_APP_TITLE 103
#define IDS_WINDOW_CLASS 109
#define IDI_APP_ICON 151

/* Menus and their commands. */
#define IDR_SETTINGS_MENU 149
#define IDR_TRAY_MENU 156
#define ID_REFRESH 32774
#define ID_AUTORUN 32776
#define ID_CLEAR_CACHE 32778
#define ID_TRAY_OPEN 32781
#define ID_TRAY_EXIT 32782

/* The login screen's artwork, an image of the custom type "PNG". */
#define IDR_LOGIN_SKIN 170

/* Login window bitmaps. */
#define IDB_LOGIN_CLOSE 134
#define IDB_LOGIN_CLOSE_HOVER 168
#define IDB_LOGIN_MINIMIZE 135
#define IDB_LOGIN_MINIMIZE_HOVER 169
#define IDB_LOGIN_BACKGROUND 136
#define IDB_LOGIN_FORUM 171
#define IDB_LOGIN_FORUM_HOVER 175
#define IDB_LOGIN_GIFT 172
#define IDB_LOGIN_GIFT_HOVER 176
#define IDB_LOGIN_RECHARGE 173
#define IDB_LOGIN_RECHARGE_HOVER 177
#define IDB_LOGIN_SERVICE 174
#define IDB_LOGIN_SERVICE_HOVER 178

/* Game window bitmaps. */
#define IDB_GAME_TITLE_BAR 148
#define IDB_GAME_LOGO 140
#define IDB_GAME_MINIMIZE 142
#define IDB_GAME_MINIMIZE_HOVER 161
#define IDB_GAME_CLOSE 138
#define IDB_GAME_CLOSE_HOVER 158
#define IDB_GAME_RESTORE 141
#define IDB_GAME_RESTORE_HOVER 160
#define IDB_GAME_MAXIMIZE 143
#define IDB_GAME_MAXIMIZE_HOVER 162
#define IDB_GAME_TRAY 137
#define IDB_GAME_TRAY_HOVER 157
#define IDB_GAME_SETTINGS 147
#define IDB_GAME_SETTINGS_HOVER 165
#define IDB_GAME_FORUM 139
#define IDB_GAME_FORUM_HOVER 159
#define IDB_GAME_OFFICIAL 144
#define IDB_GAME_OFFICIAL_HOVER 163
#define IDB_GAME_RECHARGE 145
#define IDB_GAME_RECHARGE_HOVER 167
#define IDB_GAME_SERVICE 146
#define IDB_GAME_SERVICE_HOVER 164

#endif

; The Windows installer of the launcher, made by scripts/package with
; makensis. It is also the upgrade package: the launcher starts it with /S.
;
;   makensis -DVERSION=3.0.0.0 -DPROGRAM=XqVantel.exe -DICON=151_app.ico
;            -DPUBLISHER=... -DOUTFILE=TarvolenSetup.exe [-DSIGN_UNINSTALLER=cmd]
;            tarvolen.nsi
;
; A per-user install without administrator rights: the launcher writes its
; settings file beside itself, so its folder must be the player's own.

; 64-bit like the launcher (and Wine without its 32-bit half runs it).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Tarvolen"
!define PROGRAM_NAME "XqVantel.exe"
!define UNINSTALLER_NAME "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The launcher's top-level windows all have this class.
!define WINDOW_CLASS "XqVantel"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PRODUCT} ${VERSION}"

!ifdef SIGN_UNINSTALLER
  ; The uninstaller is written by the installer at install time; it gets
  ; the same signature as everything else in the release.
  !uninstfinalize '${SIGN_UNINSTALLER} "%1"'
!endif

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM_NAME}"

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "SimpChinese"
!insertmacro MUI_LANGUAGE "English"

LangString ShowDesktopName ${LANG_SIMPCHINESE} "显示桌面"
LangString ShowDesktopName ${LANG_ENGLISH} "Show Desktop"
LangString UninstallName ${LANG_SIMPCHINESE} "卸载 ${PRODUCT}"
LangString UninstallName ${LANG_ENGLISH} "Uninstall ${PRODUCT}"

Var Relaunch

; A launcher that started this package as its upgrade is still ending: wait
; up to 30 seconds for its windows to go, so its program file can be
; replaced, and start the new one afterwards.
Function WaitForLauncher
  StrCpy $Relaunch 0
  StrCpy $1 0
  ${Do}
    FindWindow $0 "${WINDOW_CLASS}"
    ${If} $0 == 0
      ${Break}
    ${EndIf}
    StrCpy $Relaunch 1
    ${If} $1 >= 60
      ${Break}
    ${EndIf}
    Sleep 500
    IntOp $1 $1 + 1
  ${Loop}
FunctionEnd

Section "Install"
  Call WaitForLauncher
  SetOutPath "$INSTDIR"
  ; The settings file is never shipped, so an upgrade keeps the player's.
  File "/oname=${PROGRAM_NAME}" "${PROGRAM}"
  WriteUninstaller "$INSTDIR\${UNINSTALLER_NAME}"

  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_NAME}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(ShowDesktopName).lnk" "$INSTDIR\${PROGRAM_NAME}" \
    "/ShowDeskTop" "$INSTDIR\${PROGRAM_NAME}" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\$(UninstallName).lnk" "$INSTDIR\${UNINSTALLER_NAME}"
  CreateShortcut "$DESKTOP\${PRODUCT}.lnk" "$INSTDIR\${PROGRAM_NAME}"
  CreateDirectory "$QUICKLAUNCH"
  CreateShortcut "$QUICKLAUNCH\$(ShowDesktopName).lnk" "$INSTDIR\${PROGRAM_NAME}" \
    "/ShowDeskTop" "$INSTDIR\${PROGRAM_NAME}" 0

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM_NAME},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER_NAME}"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER_NAME}" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1

  ; The launcher reports the installation and ends by itself.
  ExecWait '"$INSTDIR\${PROGRAM_NAME}" /setupsucc'
  ${If} $Relaunch == 1
    Exec '"$INSTDIR\${PROGRAM_NAME}"'
  ${EndIf}
SectionEnd

Section "Uninstall"
  ; The launcher reports the removal first, while it is still there.
  ExecWait '"$INSTDIR\${PROGRAM_NAME}" /uninstallsucc'

  Delete "$INSTDIR\${PROGRAM_NAME}"
  Delete "$INSTDIR\Vantel.ini"
  Delete "$INSTDIR\${UNINSTALLER_NAME}"
  RMDir "$INSTDIR"

  ; Shortcut names of every language, whichever the installer used.
  Delete "$SMPROGRAMS\${PRODUCT}\${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\显示桌面.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Show Desktop.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\卸载 ${PRODUCT}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall ${PRODUCT}.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"
  Delete "$DESKTOP\${PRODUCT}.lnk"
  Delete "$QUICKLAUNCH\显示桌面.lnk"
  Delete "$QUICKLAUNCH\Show Desktop.lnk"

  ; The launcher's upgrade downloads and record; its per-user folder goes
  ; too when nothing else is left in it.
  RMDir /r "$APPDATA\yt_zvqk\Upgrade"
  RMDir "$APPDATA\yt_zvqk"

  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

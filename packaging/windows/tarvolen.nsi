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
!include "FileFunc.nsh"

!define PRODUCT "Tarvolen"
!define PROGRAM_NAME "XqVantel.exe"
!define UNINSTALLER_NAME "Uninstall.exe"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvolen"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"
; The launcher's top-level windows all have this class.
!define WINDOW_CLASS "XqVantel"
; A launcher in normal mode holds this mutex for as long as it runs, and has
; a message-only window of this class that ends it on WM_CLOSE.
!define LAUNCHER_MUTEX "Local\TarvolenLauncher"
!define LAUNCHER_INSTANCE_CLASS "TarvolenLauncherInstance"
; Held by a running installer or uninstaller: a second one is refused.
!define SETUP_MUTEX "Local\TarvolenSetup"
!define DATA_FOLDER "$APPDATA\yt_zvqk"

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
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartLauncherOnce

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
LangString SetupRunning ${LANG_SIMPCHINESE} "${PRODUCT} 的安装或卸载程序已在运行。"
LangString SetupRunning ${LANG_ENGLISH} "A setup or uninstaller of ${PRODUCT} is already running."
LangString CloseLauncher ${LANG_SIMPCHINESE} "${PRODUCT} 正在运行。点击“确定”关闭它并继续，点击“取消”退出。"
LangString CloseLauncher ${LANG_ENGLISH} "${PRODUCT} is running. Choose OK to close it and go on, or Cancel to quit."
LangString LauncherStays ${LANG_SIMPCHINESE} "${PRODUCT} 仍在运行。请关闭它后点击“重试”，或点击“取消”退出。"
LangString LauncherStays ${LANG_ENGLISH} "${PRODUCT} is still running. Close it and choose Retry, or Cancel to quit."

Var Relaunch

!macro SETUP_FUNCTIONS un
; Refuses a second installer or uninstaller while one runs; the mutex stays
; held until this one ends.
Function ${un}HoldSetupMutex
  System::Call 'kernel32::CreateMutexW(p 0, i 0, w "${SETUP_MUTEX}") p .r1 ?e'
  Pop $0
  ${If} $0 = 183
    IfSilent +2
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(SetupRunning)"
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

; $0: 1 while a launcher runs (the normal run's mutex, or a window of a
; report run that is ending), else 0.
Function ${un}LauncherRunning
  System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "${LAUNCHER_MUTEX}") p .r0'
  ${If} $0 != 0
    System::Call 'kernel32::CloseHandle(p r0)'
    StrCpy $0 1
    Return
  ${EndIf}
  FindWindow $0 "${WINDOW_CLASS}"
  ${If} $0 != 0
    StrCpy $0 1
  ${EndIf}
FunctionEnd

; Waits up to $1 half-seconds for every launcher to end; $0 as above.
Function ${un}WaitForLauncherEnd
  ${Do}
    Call ${un}LauncherRunning
    ${If} $0 = 0
    ${OrIf} $1 <= 0
      ${Break}
    ${EndIf}
    Sleep 500
    IntOp $1 $1 - 1
  ${Loop}
FunctionEnd

; Asks the running launcher to end, as its own quit does, without a question.
Function ${un}AskLauncherToEnd
  System::Call 'user32::FindWindowExW(p -3, p 0, w "${LAUNCHER_INSTANCE_CLASS}", p 0) p .r0'
  ${If} $0 != 0
    SendMessage $0 0x0010 0 0 /TIMEOUT=5000
  ${EndIf}
FunctionEnd

; Goes on only when no launcher runs, so its program file can be replaced
; or removed. $Relaunch: 1 when one ran. Silent (an upgrade the launcher
; started, or a quiet uninstall): the launcher is asked to end (one that
; started its upgrade is ending already) and gets 30 seconds. Otherwise the
; player is asked first.
Function ${un}EnsureLauncherEnded
  StrCpy $Relaunch 0
  Call ${un}LauncherRunning
  ${If} $0 = 0
    Return
  ${EndIf}
  StrCpy $Relaunch 1
  IfSilent 0 ask
    Call ${un}AskLauncherToEnd
    StrCpy $1 60
    Call ${un}WaitForLauncherEnd
    ${If} $0 = 0
      Return
    ${EndIf}
    SetErrorLevel 2
    Quit
  ask:
  MessageBox MB_ICONQUESTION|MB_OKCANCEL "$(CloseLauncher)" IDOK close
  SetErrorLevel 1
  Quit
  close:
  ${Do}
    Call ${un}AskLauncherToEnd
    StrCpy $1 60
    Call ${un}WaitForLauncherEnd
    ${If} $0 = 0
      Return
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(LauncherStays)" IDRETRY retry
    SetErrorLevel 1
    Quit
    retry:
  ${Loop}
FunctionEnd
!macroend
!insertmacro SETUP_FUNCTIONS ""
!insertmacro SETUP_FUNCTIONS "un."

Function .onInit
  Call HoldSetupMutex
  IfSilent +2
  Call EnsureLauncherEnded
FunctionEnd

Function un.onInit
  Call un.HoldSetupMutex
  IfSilent +2
  Call un.EnsureLauncherEnded
FunctionEnd

; The Finish page's start: not a second launcher beside a running one.
Function StartLauncherOnce
  Call LauncherRunning
  ${If} $0 = 0
    Exec '"$INSTDIR\${PROGRAM_NAME}"'
  ${EndIf}
FunctionEnd

Section "Install"
  Call EnsureLauncherEnded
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
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0

  ; The launcher reports the installation and ends by itself.
  ExecWait '"$INSTDIR\${PROGRAM_NAME}" /setupsucc'
  ; An upgrade brings back the launcher it replaced; an interactive install
  ; leaves the start to its Finish page.
  ${If} $Relaunch == 1
    IfSilent 0 +2
    Exec '"$INSTDIR\${PROGRAM_NAME}"'
  ${EndIf}
SectionEnd

Section "Uninstall"
  Call un.EnsureLauncherEnded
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

  ; What the launcher made in its per-user folder (its upgrade downloads
  ; and record, its diagnostic log); the folder goes too when nothing else
  ; is left in it.
  RMDir /r "${DATA_FOLDER}\Upgrade"
  Delete "${DATA_FOLDER}\launcher.log"
  Delete "${DATA_FOLDER}\launcher.log.1"
  RMDir "${DATA_FOLDER}"
  ; The statistics servers' answers it kept in the temporary folder.
  Delete "$TEMP\InstallStat.tmp"
  Delete "$TEMP\ActiveStat.tmp"
  Delete "$TEMP\UninstallStat.tmp"
  Delete "$TEMP\UrlSkipStat.tmp"

  DeleteRegValue HKCU "${RUN_KEY}" "${PRODUCT}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The Windows installer. By default for the current user, without an administrator: the program in
; %LOCALAPPDATA%\Programs\Brindlewood (where a user may put yt-dlp.exe beside it and yt-dlp may
; update itself), a Start-menu shortcut and an uninstall entry under HKCU. For every user with
; /ALLUSERS or the choice in the pages (elevated): Program Files and HKLM. Silent with /S.
; makensis -DVERSION=1.2.3 -DPROGRAM=brindlewood.exe -DICON=brindlewood.ico -DLICENSE=LICENSE
;          [-DBUNDLE=folder] -DOUTFILE=setup.exe brindlewood.nsi
; BUNDLE names a folder whose yt-dlp.exe, ffmpeg.exe and ffprobe.exe, each where present, are
; installed beside the program and removed again by the uninstaller.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include nsDialogs.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brindlewood"
!define PUBLISHER "The Brindlewood authors"
!define ERROR_ELEVATION_REQUIRED 740
!define ERROR_SHARING_VIOLATION 32

Name "Brindlewood"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Brindlewood"
; An upgrade finds the copy installed for this user; one for every user is found in .onInit.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Brindlewood"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT License"
VIAddVersionKey "FileDescription" "Brindlewood installer"
VIAddVersionKey "FileVersion" "${VERSION}"

Var AllUsers
Var AllUsersChoice

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\brindlewood.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Brindlewood"

!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
Page custom InstallModePage InstallModePageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Where everything goes for the chosen mode: folders, shortcuts and the uninstall entry (SHCTX).
Function UseInstallMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\Brindlewood"
  ${Else}
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Brindlewood"
  ${EndIf}
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
  ${EndIf}
FunctionEnd

; A running Brindlewood keeps its program file open: it is closed, or waited for, before the file is
; replaced or removed, never left half-replaced. A silent run fails instead of asking.
!macro WaitUntilClosed un
  Function ${un}WaitUntilClosed
    retry:
      IfFileExists "$INSTDIR\brindlewood.exe" 0 closed
      ClearErrors
      FileOpen $0 "$INSTDIR\brindlewood.exe" a
      IfErrors running
      FileClose $0
      Goto closed
    running:
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Brindlewood is running. Close it, then click Retry." \
        /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${ERROR_SHARING_VIOLATION}
      Quit
    closed:
  FunctionEnd
!macroend
!insertmacro WaitUntilClosed ""
!insertmacro WaitUntilClosed "un."

Function .onInit
  SetRegView 64
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
    UserInfo::GetAccountType
    Pop $R2
    ${If} $R2 != "Admin"
      MessageBox MB_OK|MB_ICONSTOP \
        "Installing Brindlewood for every user needs an administrator: start the installer as one." /SD IDOK
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
  ${EndIf}
  Call UseInstallMode
FunctionEnd

Function un.onInit
  SetRegView 64
  ; The uninstaller sits in the folder it removes; that copy is every user's when HKLM names it.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
FunctionEnd

Function InstallModePage
  ${If} $AllUsers == 1
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "Who uses Brindlewood" "Install it for yourself, or for everyone on this computer."
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 0 100% 12u "Only for me (no administrator needed)"
  Pop $1
  ${NSD_Check} $1
  ${NSD_CreateRadioButton} 0 16u 100% 12u "For everyone on this computer (needs an administrator)"
  Pop $AllUsersChoice
  nsDialogs::Show
FunctionEnd

; Choosing every user starts the installer again elevated, which asks Windows for an administrator.
Function InstallModePageLeave
  ${NSD_GetState} $AllUsersChoice $0
  ${If} $0 == ${BST_CHECKED}
    ExecShell "runas" "$EXEPATH" "/ALLUSERS"
    Quit
  ${EndIf}
FunctionEnd

Section "Brindlewood"
  Call WaitUntilClosed
  SetOutPath "$INSTDIR"
  File "${PROGRAM}"
!ifdef BUNDLE
!if /FileExists "${BUNDLE}\yt-dlp.exe"
  File "${BUNDLE}\yt-dlp.exe"
!endif
!if /FileExists "${BUNDLE}\ffmpeg.exe"
  File "${BUNDLE}\ffmpeg.exe"
!endif
!if /FileExists "${BUNDLE}\ffprobe.exe"
  File "${BUNDLE}\ffprobe.exe"
!endif
!endif
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Brindlewood.lnk" "$INSTDIR\brindlewood.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Brindlewood"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brindlewood.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  Call un.WaitUntilClosed
  Delete "$SMPROGRAMS\Brindlewood.lnk"
  Delete "$INSTDIR\brindlewood.exe"
!ifdef BUNDLE
!if /FileExists "${BUNDLE}\yt-dlp.exe"
  Delete "$INSTDIR\yt-dlp.exe"
!endif
!if /FileExists "${BUNDLE}\ffmpeg.exe"
  Delete "$INSTDIR\ffmpeg.exe"
!endif
!if /FileExists "${BUNDLE}\ffprobe.exe"
  Delete "$INSTDIR\ffprobe.exe"
!endif
!endif
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

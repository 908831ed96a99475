; The Windows installer. By default for the current user, without an administrator: the program in
; %LOCALAPPDATA%\Programs\Brindlewood (where a user may put yt-dlp.exe beside it and yt-dlp may
; update itself), a Start-menu shortcut and an uninstall entry under HKCU. For every user with
; /ALLUSERS or the choice in the pages (elevated): Program Files and HKLM. Silent with /S; another
; folder with /D=FOLDER (quoted or not). One copy only: an installed one, in either context, is
; upgraded where it is.
; In the user's display language where it has one of po/LINGUAS, otherwise in English: NSIS picks it
; from Windows' user interface language as each of the installer and the uninstaller starts, without
; asking. Modern UI's language files give the pages' texts, texts.nsh and the catalogues ours.
; makensis -DVERSION=1.2.3 -DPROGRAM=brindlewood.exe -DICON=brindlewood.ico -DLICENSE=LICENSE
;          -DLANGUAGES=languages.nsh [-DBUNDLE=folder] -DOUTFILE=setup.exe brindlewood.nsi
; LANGUAGES names the file scripts/windows/installer-texts.py writes from the catalogues.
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
!define ERROR_ALREADY_EXISTS 183
!define SYNCHRONIZE 0x00100000

!include "${__FILEDIR__}/copy-state.nsh"
!include "${__FILEDIR__}/elevation.nsh"
!include "${__FILEDIR__}/bundle.nsh"

Name "Brindlewood"
OutFile "${OUTFILE}"
; No InstallDir: $INSTDIR is then empty in .onInit unless NSIS read an unquoted /D= into it, and
; .onInit chooses the folder itself.
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Brindlewood"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) ${PUBLISHER}, MIT License"
VIAddVersionKey "FileDescription" "Brindlewood installer"
VIAddVersionKey "FileVersion" "${VERSION}"

Var AllUsers         ; 1: for every user, in Program Files and HKLM
Var AllUsersChoice   ; the pages' "For everyone" button
Var ChosenFolder     ; the folder /D= named, or empty
Var InstalledCopy    ; the folder of the copy being upgraded, or empty for a new install
Var Elevated         ; 1 when this process has an administrator's rights
Var Relaunched       ; 1 in the elevated installer the pages started

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "$(START_BRINDLEWOOD)"
!define MUI_FINISHPAGE_RUN_FUNCTION StartBrindlewood

!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenRelaunched
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
Page custom InstallModePage InstallModePageLeave
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipWhenUpgrading
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW NeverStartElevated
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; English first: NSIS falls back on the first language when none matches the user's.
!insertmacro MUI_LANGUAGE "English"
!include "${__FILEDIR__}/texts.nsh"
!include /CHARSET=UTF8 "${LANGUAGES}"

; Where Windows' language has no file of its own, NSIS takes the first of the same primary language:
; for Chinese that is Simplified, which Hong Kong and Macau do not write. Their Chinese, and Chinese
; asked for in its traditional script, is Taiwan's.
!macro USE_TRADITIONAL_CHINESE_WHERE_IT_IS_WRITTEN
  !ifdef LANG_TRADCHINESE
    Push $0
    System::Call 'kernel32::GetUserDefaultUILanguage() i .r0'
    ${If} $0 = 3076  ; zh-HK
    ${OrIf} $0 = 5124  ; zh-MO
    ${OrIf} $0 = 31748  ; zh-Hant
      StrCpy $LANGUAGE ${LANG_TRADCHINESE}
    ${EndIf}
    Pop $0
  !endif
!macroend

!insertmacro DEFINE_COPY_STATE ""
!insertmacro DEFINE_COPY_STATE "un."
!insertmacro DEFINE_RUN_ELEVATED ""
!insertmacro DEFINE_RUN_ELEVATED "un."

; Where everything goes for the chosen mode: folders, shortcuts and the uninstall entry (SHCTX).
Function UseInstallMode
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES64\Brindlewood"
  ${Else}
    SetShellVarContext current
    StrCpy $INSTDIR "$LOCALAPPDATA\Programs\Brindlewood"
  ${EndIf}
  ${If} $InstalledCopy != ""
    StrCpy $INSTDIR $InstalledCopy
  ${ElseIf} $ChosenFolder != ""
    StrCpy $INSTDIR $ChosenFolder
  ${EndIf}
FunctionEnd

; A quoted "/D=FOLDER", as a caller that quotes each argument holding a space writes it: NSIS reads
; /D= only unquoted, as the last parameter. $R0: the parameters; sets $ChosenFolder.
Function ReadQuotedInstallFolder
  StrLen $1 $R0
  StrCpy $2 0
  ${DoWhile} $2 < $1
    StrCpy $3 $R0 4 $2
    ${If} $3 == '"/D='
      IntOp $2 $2 + 4
      StrCpy $3 $R0 "" $2
      StrCpy $4 0
      ${Do}
        StrCpy $5 $3 1 $4
        ${IfThen} $5 == '"' ${|} ${ExitDo} ${|}
        ${IfThen} $5 == "" ${|} ${ExitDo} ${|}
        IntOp $4 $4 + 1
      ${Loop}
      StrCpy $ChosenFolder $3 $4
      ${ExitDo}
    ${EndIf}
    IntOp $2 $2 + 1
  ${Loop}
FunctionEnd

; Starts this installer again elevated with PARAMETERS and ends with its exit status. When it could
; not start (the user declined), says so and returns, so that the caller may offer another way.
Function ContinueElevated
  Pop $0
  HideWindow
  Push $0
  Call RunElevated
  Pop $1
  Pop $0
  ${If} $1 == 1
    SetErrorLevel $0
    Quit
  ${EndIf}
  ShowWindow $HWNDPARENT ${SW_SHOW}
  ${If} $0 == ${ERROR_CANCELLED}
    MessageBox MB_OK|MB_ICONEXCLAMATION "$(INSTALLER_NOT_ELEVATED)" /SD IDOK
  ${Else}
    MessageBox MB_OK|MB_ICONSTOP "$(INSTALLER_ELEVATION_FAILED)" /SD IDOK
  ${EndIf}
  SetErrorLevel $0
FunctionEnd

Function .onInit
  !insertmacro USE_TRADITIONAL_CHINESE_WHERE_IT_IS_WRITTEN
  SetRegView 64
  StrCpy $AllUsers 0
  StrCpy $Elevated 0
  StrCpy $Relaunched 0
  StrCpy $ChosenFolder $INSTDIR
  ${GetParameters} $R0
  Call ReadQuotedInstallFolder
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${IfNot} ${Errors}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/RELAUNCHED" $R1
  ${IfNot} ${Errors}
    StrCpy $Relaunched 1
  ${EndIf}
  UserInfo::GetAccountType
  Pop $R1
  ${If} $R1 == "Admin"
    StrCpy $Elevated 1
  ${EndIf}

  ; One copy: everyone's is upgraded in place whichever mode was asked for; this user's own stays
  ; this user's, and a copy for everyone beside it is refused.
  ReadRegStr $R2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $R3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R2 != ""
    StrCpy $AllUsers 1
    StrCpy $InstalledCopy $R2
  ${ElseIf} $R3 != ""
    StrCpy $InstalledCopy $R3
    ${If} $AllUsers == 1
      MessageBox MB_OK|MB_ICONSTOP "$(INSTALLED_FOR_YOU_ALONE)" /SD IDOK
      SetErrorLevel ${ERROR_ALREADY_EXISTS}
      Quit
    ${EndIf}
  ${EndIf}
  ${If} $InstalledCopy != ""
  ${AndIf} $ChosenFolder != ""
  ${AndIf} $ChosenFolder != $InstalledCopy
    MessageBox MB_OK|MB_ICONSTOP "$(INSTALLED_ELSEWHERE)" /SD IDOK
    SetErrorLevel ${ERROR_ALREADY_EXISTS}
    Quit
  ${EndIf}

  ${If} $AllUsers == 1
  ${AndIf} $Elevated == 0
    ${If} ${Silent}
    ${OrIf} $Relaunched == 1
      ${If} $InstalledCopy != ""
        MessageBox MB_OK|MB_ICONSTOP "$(UPDATE_NEEDS_ADMINISTRATOR)" /SD IDOK
      ${Else}
        MessageBox MB_OK|MB_ICONSTOP "$(INSTALL_NEEDS_ADMINISTRATOR)" /SD IDOK
      ${EndIf}
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    ${If} $InstalledCopy != ""
      MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(UPDATE_ASKS_FOR_ADMINISTRATOR)" IDOK elevate
    ${Else}
      MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$(INSTALL_ASKS_FOR_ADMINISTRATOR)" IDOK elevate
    ${EndIf}
    SetErrorLevel ${ERROR_CANCELLED}
    Quit
    elevate:
    Push "/ALLUSERS /RELAUNCHED"
    Call ContinueElevated
    Quit
  ${EndIf}
  Call UseInstallMode
FunctionEnd

Function SkipWhenRelaunched
  ${If} $Relaunched == 1
    Abort
  ${EndIf}
FunctionEnd

; An upgrade stays where the installed copy is.
Function SkipWhenUpgrading
  ${If} $InstalledCopy != ""
    Abort
  ${EndIf}
FunctionEnd

Function InstallModePage
  ${If} $AllUsers == 1
  ${OrIf} $InstalledCopy != ""
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(INSTALL_MODE_TITLE)" "$(INSTALL_MODE_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateRadioButton} 0 0 100% 12u "$(INSTALL_MODE_ONLY_ME)"
  Pop $1
  ${NSD_Check} $1
  ${NSD_CreateRadioButton} 0 16u 100% 12u "$(INSTALL_MODE_EVERYONE)"
  Pop $AllUsersChoice
  nsDialogs::Show
FunctionEnd

; Choosing every user without an administrator's rights starts the installer again elevated, which
; makes Windows ask for an administrator; when the user declines, the page stays.
Function InstallModePageLeave
  ${NSD_GetState} $AllUsersChoice $0
  ${If} $0 == ${BST_CHECKED}
    ${If} $Elevated == 1
      StrCpy $AllUsers 1
      Call UseInstallMode
      Return
    ${EndIf}
    ${If} $ChosenFolder != ""
      Push "/ALLUSERS /RELAUNCHED /D=$ChosenFolder"
    ${Else}
      Push "/ALLUSERS /RELAUNCHED"
    ${EndIf}
    Call ContinueElevated
    Abort
  ${EndIf}
FunctionEnd

; Brindlewood never runs with an administrator's rights (possibly another account's): an elevated
; installer offers no start at its end.
Function NeverStartElevated
  ${If} $Elevated == 1
    SendMessage $mui.FinishPage.Run ${BM_SETCHECK} ${BST_UNCHECKED} 0
    ShowWindow $mui.FinishPage.Run ${SW_HIDE}
  ${EndIf}
FunctionEnd

; In the user's profile folder, as the Start-menu shortcut starts it.
Function StartBrindlewood
  SetOutPath "$PROFILE"
  Exec '"$INSTDIR\brindlewood.exe"'
FunctionEnd

Section "Brindlewood"
  Call WaitUntilWritable
  SetOutPath "$INSTDIR"
  File "${PROGRAM}"
  !insertmacro INSTALL_BUNDLED_PROGRAMS
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started from the Start menu, Brindlewood works in the user's profile folder, as Windows programs
  ; do: a relative download folder lands there, not in the install folder (Program Files, for
  ; everyone). The shortcut's "Start in" is $OUTDIR, and the shell expands %USERPROFILE% in it for
  ; whoever starts it, as in Windows' own shortcuts for every user.
  StrCpy $OUTDIR "%USERPROFILE%"
  CreateShortCut "$SMPROGRAMS\Brindlewood.lnk" "$INSTDIR\brindlewood.exe"

  ; The uninstall commands pass _?=: the uninstaller then runs where it is, so that whoever starts
  ; it gets its outcome as the exit status, not that of a first copy that only starts another one
  ; in %TEMP% and returns at once.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "Brindlewood"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brindlewood.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" _?=$INSTDIR'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro USE_TRADITIONAL_CHINESE_WHERE_IT_IS_WRITTEN
  SetRegView 64
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/REMOVEFOLDER=" $3
  ${IfNot} ${Errors}
    Push $3
    Call un.RemoveFolderAfterProcess
    Quit
  ${EndIf}
  ; The uninstaller sits in the folder it removes; that copy is every user's when HKLM names it.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCpy $1 0
  ${If} $0 == $INSTDIR
    SetShellVarContext all
    UserInfo::GetAccountType
    Pop $2
    ${If} $2 != "Admin"
      StrCpy $1 1
    ${EndIf}
  ${Else}
    SetShellVarContext current
  ${EndIf}
  Call un.CopyState
  Pop $0
  ${If} $0 == ${ERROR_ACCESS_DENIED}
    StrCpy $1 1
  ${EndIf}
  ; An elevated uninstaller that still may not write the folder says so in its section.
  ${GetParameters} $2
  ClearErrors
  ${GetOptions} $2 "/RELAUNCHED" $3
  ${IfNot} ${Errors}
    StrCpy $1 0
  ${EndIf}
  ${If} $1 == 1
    ${If} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "$(UNINSTALL_NEEDS_ADMINISTRATOR)" /SD IDOK
      SetErrorLevel ${ERROR_ELEVATION_REQUIRED}
      Quit
    ${EndIf}
    Push "/RELAUNCHED _?=$INSTDIR"
    Call un.RunElevated
    Pop $1
    Pop $0
    ${If} $1 != 1
      ${If} $0 == ${ERROR_CANCELLED}
        MessageBox MB_OK|MB_ICONEXCLAMATION "$(UNINSTALLER_NOT_ELEVATED)"
      ${Else}
        MessageBox MB_OK|MB_ICONSTOP "$(UNINSTALLER_ELEVATION_FAILED)"
      ${EndIf}
    ${EndIf}
    SetErrorLevel $0
    Quit
  ${EndIf}
FunctionEnd

; The uninstaller itself, last, and then its folder. Started in place (_?=, as the registered
; commands do), it cannot delete itself while it runs: it starts itself once more without _?=,
; which makes NSIS run a copy from %TEMP% that waits for this process to end (its id in
; /REMOVEFOLDER=) and then removes both. As NSIS's own copy in %TEMP% (started without _?=), the
; one in the folder ends as soon as it has started this one, and this one removes both itself.
Function un.RemoveUninstaller
  ${If} $EXEDIR == $INSTDIR
    System::Call 'kernel32::GetCurrentProcessId() i .r0'
    Exec '"$INSTDIR\uninstall.exe" /REMOVEFOLDER=$0'
  ${Else}
    Call un.RemoveUninstallerAndFolder
  ${EndIf}
FunctionEnd

; The uninstaller in the folder may still be ending for a moment.
Function un.RemoveUninstallerAndFolder
  ${For} $0 1 100
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
      ${Break}
    ${EndIf}
    Sleep 100
  ${Next}
  RMDir "$INSTDIR"
FunctionEnd

; The copy started by un.RemoveUninstaller: waits for that uninstaller (PROCESS ID) to end.
Function un.RemoveFolderAfterProcess
  Pop $1
  System::Call 'kernel32::OpenProcess(i ${SYNCHRONIZE}, i 0, i r1) p .r0'
  ${If} $0 <> 0
    System::Call 'kernel32::WaitForSingleObject(p r0, i -1)'
    System::Call 'kernel32::CloseHandle(p r0)'
  ${EndIf}
  Call un.RemoveUninstallerAndFolder
FunctionEnd

Section "Uninstall"
  Call un.WaitUntilWritable
  ClearErrors
  Delete "$INSTDIR\brindlewood.exe"
  ${If} ${Errors}
    MessageBox MB_OK|MB_ICONSTOP "$(NOT_REMOVED)" /SD IDOK
    SetErrorLevel ${ERROR_SHARING_VIOLATION}
    Quit
  ${EndIf}
  Delete "$SMPROGRAMS\Brindlewood.lnk"
  !insertmacro REMOVE_BUNDLED_PROGRAMS
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  Call un.RemoveUninstaller
SectionEnd

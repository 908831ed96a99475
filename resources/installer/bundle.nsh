; The programs an installer made with a bundle folder puts beside brindlewood.exe. Each one it puts
; there is recorded in the uninstall entry ("Installed yt-dlp.exe" = 1), and only what is recorded
; is replaced or removed: a yt-dlp.exe the user put there (perhaps newer, or kept up to date with
; yt-dlp -U) stays theirs. The record outlives an upgrade with an installer that bundles nothing,
; and every uninstaller knows all the names any version bundled, so an uninstall removes what
; any version installed.

; Installs BUNDLE\NAME where none is, or over the one an installer put there unless that one is
; newer (updated in place).
!macro INSTALL_BUNDLED_PROGRAM NAME
!ifdef BUNDLE
!if /FileExists "${BUNDLE}\${NAME}"
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "Installed ${NAME}"
  ${If} $0 == 1
  ${OrIfNot} ${FileExists} "$INSTDIR\${NAME}"
    SetOverwrite ifnewer
    File "${BUNDLE}\${NAME}"
    SetOverwrite on
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "Installed ${NAME}" 1
  ${EndIf}
!endif
!endif
!macroend

!macro REMOVE_BUNDLED_PROGRAM NAME
  ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "Installed ${NAME}"
  ${If} $0 == 1
    Delete "$INSTDIR\${NAME}"
  ${EndIf}
!macroend

!macro INSTALL_BUNDLED_PROGRAMS
  !insertmacro INSTALL_BUNDLED_PROGRAM "yt-dlp.exe"
  !insertmacro INSTALL_BUNDLED_PROGRAM "ffmpeg.exe"
  !insertmacro INSTALL_BUNDLED_PROGRAM "ffprobe.exe"
!macroend

!macro REMOVE_BUNDLED_PROGRAMS
  !insertmacro REMOVE_BUNDLED_PROGRAM "yt-dlp.exe"
  !insertmacro REMOVE_BUNDLED_PROGRAM "ffmpeg.exe"
  !insertmacro REMOVE_BUNDLED_PROGRAM "ffprobe.exe"
!macroend

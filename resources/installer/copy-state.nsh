; Whether the copy in $INSTDIR may be changed now. Two different things make writing it fail, and
; each needs its own answer: a running Brindlewood (Windows refuses to open a running program for
; writing with ERROR_SHARING_VIOLATION) is closed and tried again; a folder or file this user may
; not write (ERROR_ACCESS_DENIED, as in Program Files without an administrator) needs elevation,
; and waiting for it to close would wait for ever.

!define ERROR_ACCESS_DENIED 5
!define ERROR_SHARING_VIOLATION 32
!define ERROR_ELEVATION_REQUIRED 740
!define GENERIC_WRITE 0x40000000
!define CREATE_NEW 1
!define OPEN_EXISTING 3
; FILE_FLAG_DELETE_ON_CLOSE | FILE_ATTRIBUTE_TEMPORARY: the probe is gone once closed.
!define PROBE_FLAGS 0x04000100

; ${un}CopyState: pushes 0 when the copy may be written (or there is none yet),
; ${ERROR_ACCESS_DENIED} when this user may not write it, ${ERROR_SHARING_VIOLATION} when
; Brindlewood runs from it.
!macro DEFINE_COPY_STATE un
Function ${un}CopyState
  Push $0
  Push $1
  Push $2
  StrCpy $2 0
  ${If} ${FileExists} "$INSTDIR\*.*"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\brindlewood-write-test.tmp", i ${GENERIC_WRITE}, i 0, p 0, i ${CREATE_NEW}, i ${PROBE_FLAGS}, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 == -1
      ${If} $1 == ${ERROR_ACCESS_DENIED}
        StrCpy $2 ${ERROR_ACCESS_DENIED}
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
  ${EndIf}
  ${If} $2 == 0
  ${AndIf} ${FileExists} "$INSTDIR\brindlewood.exe"
    System::Call 'kernel32::CreateFileW(w "$INSTDIR\brindlewood.exe", i ${GENERIC_WRITE}, i 0, p 0, i ${OPEN_EXISTING}, i 0, p 0) p .r0 ?e'
    Pop $1
    ${If} $0 == -1
      ${If} $1 == ${ERROR_ACCESS_DENIED}
      ${OrIf} $1 == ${ERROR_SHARING_VIOLATION}
        StrCpy $2 $1
      ${EndIf}
    ${Else}
      System::Call 'kernel32::CloseHandle(p r0)'
    ${EndIf}
  ${EndIf}
  Exch $2
  Exch
  Pop $1
  Exch
  Pop $0
FunctionEnd

; ${un}WaitUntilWritable: a running Brindlewood keeps its program file open, so it is closed (or,
; in a silent run, the run fails with ${ERROR_SHARING_VIOLATION}) before anything is replaced or
; removed, and nothing is left half-done. A copy this user may not change fails at once.
Function ${un}WaitUntilWritable
  retry:
    Call ${un}CopyState
    Pop $0
    ${If} $0 == ${ERROR_SHARING_VIOLATION}
      MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$(BRINDLEWOOD_IS_RUNNING)" /SD IDCANCEL IDRETRY retry
      SetErrorLevel ${ERROR_SHARING_VIOLATION}
      Quit
    ${ElseIf} $0 == ${ERROR_ACCESS_DENIED}
      MessageBox MB_OK|MB_ICONSTOP "$(FOLDER_NOT_WRITABLE)" /SD IDOK
      SetErrorLevel ${ERROR_ACCESS_DENIED}
      Quit
    ${EndIf}
FunctionEnd
!macroend

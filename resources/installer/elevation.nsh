; Running this installer or uninstaller again with an administrator's rights. ExecShell "runas"
; neither waits nor tells whether Windows started anything, so ShellExecuteExW is called directly:
; when the user declines the elevation prompt it fails with ERROR_CANCELLED (1223), and otherwise
; the elevated copy is waited for and its exit status becomes this one's.

!define ERROR_CANCELLED 1223
!define SEE_MASK_NOCLOSEPROCESS_NOASYNC 0x140

; ${un}RunElevated PARAMETERS: starts $EXEPATH elevated with PARAMETERS and waits for it.
; Pushes its exit status, then 1 when it ran, or the error that kept it from starting, then 0.
!macro DEFINE_RUN_ELEVATED un
Function ${un}RunElevated
  Exch $0
  Push $1
  Push $2
  Push $3
  ; SHELLEXECUTEINFOW as 64-bit Windows lays it out (112 bytes), the padding written out: cbSize,
  ; fMask, hwnd, lpVerb, lpFile, lpParameters, lpDirectory, nShow, pad, hInstApp, lpIDList,
  ; lpClass, hkeyClass, dwHotKey, pad, hIcon, hProcess.
  System::Call '*(i 112, i ${SEE_MASK_NOCLOSEPROCESS_NOASYNC}, p $HWNDPARENT, w "runas", w "$EXEPATH", w r0, p 0, i ${SW_SHOWNORMAL}, i 0, p 0, p 0, p 0, p 0, i 0, i 0, p 0, p 0) p .r1'
  System::Call 'shell32::ShellExecuteExW(p r1) i .r2 ?e'
  Pop $3
  ${If} $2 <> 0
    System::Call '*$1(i, i, p, p, p, p, p, i, i, p, p, p, p, i, i, p, p .r2)'
    System::Call 'kernel32::WaitForSingleObject(p r2, i -1)'
    System::Call 'kernel32::GetExitCodeProcess(p r2, *i .r3)'
    System::Call 'kernel32::CloseHandle(p r2)'
    StrCpy $2 1
  ${EndIf}
  System::Free $1
  StrCpy $0 $3
  StrCpy $1 $2
  Pop $3
  Pop $2
  Exch $1
  Exch
  Exch $0
  Exch
FunctionEnd
!macroend

; SPDX-License-Identifier: MIT
; What the installer and the uninstaller share: the names, and the check
; that this install's programs are closed before anything is written or
; removed.

!define NAME "Vekkar"
!define PUBLISHER "The Vekkar authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vekkar"

; A running program of this install can be neither replaced nor removed:
; nothing is written or removed until it can be, so that no half-installed
; or half-removed program is left behind. A program runs where its file in
; $INSTDIR cannot be opened for writing (Windows holds a running program's
; file so): a copy elsewhere, a portable one in C:\Tools, does not count.
; Interactively the user is asked to close it; silently the install stays
; whole and the run ends with exit code 2 (aborted, as NSIS counts it).
!macro VekkarProgramRuns FILE RESULT
  StrCpy ${RESULT} 0
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $R9 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy ${RESULT} 1
    ${Else}
      FileClose $R9
    ${EndIf}
  ${EndIf}
!macroend

; The body of the installer's and the uninstaller's own function (NSIS
; keeps the two apart).
!macro WaitUntilVekkarIsClosed
  loop:
    !insertmacro VekkarProgramRuns "vekkar.exe" $R8
    ${If} $R8 = 0
      !insertmacro VekkarProgramRuns "vekkar-wake.exe" $R8
    ${EndIf}
    ${If} $R8 = 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vekkar is running from $INSTDIR. Close it, then press Retry." IDRETRY loop
    SetErrorLevel 2
    Quit
!macroend

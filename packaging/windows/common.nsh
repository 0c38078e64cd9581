; SPDX-License-Identifier: MIT
; What the installer and the uninstaller share: the names, and the check
; that this install's programs are closed before anything is written or
; removed.

!define NAME "Vekkar"
!define PUBLISHER "The Vekkar authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vekkar"

; Whether FOLDER can be written: a read-only volume, or rights taken
; away, make RESULT 0, else 1. The check writes and deletes a file of its
; own; a folder made for it alone is removed again.
!macro FolderIsWritable FOLDER RESULT
  StrCpy ${RESULT} 0
  StrCpy $R7 0
  ${IfNot} ${FileExists} "${FOLDER}\*.*"
    StrCpy $R7 1
    CreateDirectory "${FOLDER}"
  ${EndIf}
  ClearErrors
  FileOpen $R9 "${FOLDER}\vekkar-write-check.tmp" w
  ${IfNot} ${Errors}
    FileClose $R9
    Delete "${FOLDER}\vekkar-write-check.tmp"
    StrCpy ${RESULT} 1
  ${EndIf}
  ${If} $R7 = 1
    RMDir "${FOLDER}"
  ${EndIf}
!macroend

!define NOT_WRITABLE_TEXT "the folder cannot be written (it is read-only, or you may not write it)"

; A running program of an install can be neither replaced nor removed:
; nothing is written or removed until it can be, so that no half-installed
; or half-removed program is left behind. A program runs where its file in
; FOLDER cannot be opened for writing (Windows holds a running program's
; file so) while the folder itself can be written: a copy elsewhere, a
; portable one in C:\Tools, does not count.
; Interactively the user is asked to close it; silently the install stays
; whole and the run ends with exit code 2 (aborted, as NSIS counts it).
!macro VekkarProgramRuns FOLDER FILE RESULT
  StrCpy ${RESULT} 0
  ${If} ${FileExists} "${FOLDER}\${FILE}"
    ClearErrors
    FileOpen $R9 "${FOLDER}\${FILE}" a
    ${If} ${Errors}
      StrCpy ${RESULT} 1
    ${Else}
      FileClose $R9
    ${EndIf}
  ${EndIf}
!macroend

; The body of the installer's and the uninstaller's own function (NSIS
; keeps the two apart), for an install's folder in $R6: it can be written,
; and none of its programs runs. A folder that cannot be written is said
; to be so, not to hold a running Vekkar: interactively in a box,
; silently with exit code 5; nothing is written or removed.
!macro FolderCanBeChanged
  !insertmacro FolderIsWritable "$R6" $R8
  ${If} $R8 = 0
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "${NAME} cannot change $R6: ${NOT_WRITABLE_TEXT}. Nothing was changed."
    ${EndIf}
    SetErrorLevel 5
    Quit
  ${EndIf}
  loop:
    !insertmacro VekkarProgramRuns "$R6" "vekkar.exe" $R8
    ${If} $R8 = 0
      !insertmacro VekkarProgramRuns "$R6" "vekkar-wake.exe" $R8
    ${EndIf}
    ${If} $R8 = 0
      Return
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vekkar is running from $R6. Close it, then press Retry." IDRETRY loop
    SetErrorLevel 2
    Quit
!macroend

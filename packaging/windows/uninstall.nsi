; SPDX-License-Identifier: MIT
; Vekkar's uninstaller, uninstall.exe in the install folder. It is an
; installer-type program so that the process that was started returns
; only once the uninstall has ended, with its real exit code: started as
; it is, it copies itself to %TEMP% and runs that copy on the install
; folder, waiting for it. The copy removes what the installer installed
; and nothing else (every user's settings stay); as the first process
; still runs from uninstall.exe, it moves that file out to %TEMP% rather
; than deleting it. Exit codes: 0 all removed, 1 cancelled, 2 Vekkar runs
; and nothing was removed.
;   makensis -DVERSION=1.0 -DICON=<vekkar.ico> -DOUT=<uninstall.exe> uninstall.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "common.nsh"

Name "${NAME} ${VERSION}"
Caption "${NAME} ${VERSION} uninstall"
BrandingText "${NAME} ${VERSION}"
OutFile "${OUT}"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} uninstall"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER} (MIT License)"

!define MUI_ICON "${ICON}"
!define MUI_INSTFILESPAGE_FINISHHEADER_TEXT "Uninstallation complete"
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "${NAME} was removed from your computer."
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var Folder

Function .onInit
  SetShellVarContext all
  SetRegView 64
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/FOLDER=" $Folder
  ${If} ${Errors}
    ; As started: the copy does the work, and this process waits for it.
    StrCpy $R1 "$TEMP\vekkar-uninstall.exe"
    ClearErrors
    CopyFiles /SILENT "$EXEPATH" "$R1"
    ${If} ${Errors}
      MessageBox MB_ICONSTOP|MB_OK "The uninstaller could not copy itself to $TEMP." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $R2 ""
    ${If} ${Silent}
      StrCpy $R2 "/S "
    ${EndIf}
    ClearErrors
    ExecWait '"$R1" $R2/FOLDER=$EXEDIR' $R3
    ${If} ${Errors}
      StrCpy $R3 2
    ${EndIf}
    SetErrorLevel $R3
    Quit
  ${EndIf}
  StrCpy $INSTDIR $Folder
  ${IfNot} ${Silent}
    MessageBox MB_YESNO|MB_ICONQUESTION "Remove ${NAME} from $INSTDIR? Your settings stay." IDYES remove
    SetErrorLevel 1
    Quit
  ${EndIf}
  remove:
  Call VekkarIsClosed
FunctionEnd

Function VekkarIsClosed
  !insertmacro WaitUntilVekkarIsClosed
FunctionEnd

Section "Remove"
  Delete "$INSTDIR\vekkar.exe"
  Delete "$INSTDIR\vekkar-wake.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\CHANGELOG.txt"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMPROGRAMS\Wake the saved machine.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The first process runs from uninstall.exe until this copy ends: moved
  ; out of the folder, and gone at the next restart.
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    Delete "$TEMP\vekkar-uninstall-started.exe"
    Rename "$INSTDIR\uninstall.exe" "$TEMP\vekkar-uninstall-started.exe"
    Delete /REBOOTOK "$TEMP\vekkar-uninstall-started.exe"
  ${EndIf}
  ; Only where nothing else is left: a settings file beside the program stays.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\vekkar.exe"
  ${OrIf} ${FileExists} "$INSTDIR\vekkar-wake.exe"
    SetErrorLevel 2
  ${EndIf}
  SetAutoClose true
SectionEnd

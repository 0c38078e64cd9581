; SPDX-License-Identifier: MIT
; The Windows installer: Vekkar for all users in Program Files\Vekkar, a
; Start-menu shortcut, an entry in Apps & features, and an uninstaller that
; removes what was installed and nothing else (the users' settings stay).
;   makensis -DVERSION=1.0 -DSTAGE=<folder with vekkar.exe, LICENSE.txt,
;            CHANGELOG.txt> -DICON=<vekkar.ico> -DOUT=<setup.exe> vekkar.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "x64.nsh"

!define NAME "Vekkar"
!define PUBLISHER "The Vekkar authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vekkar"

Name "${NAME} ${VERSION}"
BrandingText "${NAME} ${VERSION}"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\${NAME}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${NAME} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER} (MIT License)"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
; "Run Vekkar" on the last page: started by Explorer, so that it runs as
; the user and does not inherit the installer's administrator rights.
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Run ${NAME}"
!define MUI_FINISHPAGE_RUN_FUNCTION RunAsTheUser
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Vekkar"
  Call VekkarIsClosed
  SetOutPath "$INSTDIR"
  File "${STAGE}\vekkar.exe"
  File "${STAGE}\vekkar-wake.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\CHANGELOG.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\vekkar.exe"
  ; The desktop action's counterpart: the saved MAC woken, a failure shown.
  CreateShortCut "$SMPROGRAMS\Wake the saved machine.lnk" "$INSTDIR\vekkar.exe" "--wake --box"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vekkar.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; An uninstaller started as it is copies itself away and returns at once
  ; with 0, whatever it then does. The quiet one runs such a copy in place
  ; itself (_?=): cmd waits for it and returns its exit code, 0 once
  ; everything is gone, 2 where Vekkar runs and nothing was removed.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$SYSDIR\cmd.exe" /d /c copy /y "$INSTDIR\uninstall.exe" "%TEMP%\vekkar-uninstall.exe" >nul && "%TEMP%\vekkar-uninstall.exe" /S _?=$INSTDIR'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; A running vekkar.exe can be neither replaced nor removed: nothing is
; written or removed until it can be, so that no half-installed or
; half-removed program is left behind. Interactively the user is asked to
; close it; silently the install stays whole and the run ends with exit
; code 2 (aborted, as NSIS counts it). The same for the installer and the
; uninstaller, whose functions NSIS keeps apart.
!macro WaitUntilVekkarIsClosed un
Function ${un}VekkarIsClosed
  loop:
    ; Running: its window is open (the class that vekkar.exe registers),
    ; or its program file cannot be opened for writing.
    FindWindow $0 "VekkarMainWindow"
    ${If} $0 = 0
      ${IfNot} ${FileExists} "$INSTDIR\vekkar.exe"
        Return
      ${EndIf}
      ClearErrors
      FileOpen $0 "$INSTDIR\vekkar.exe" a
      ${IfNot} ${Errors}
        FileClose $0
        Return
      ${EndIf}
    ${EndIf}
    ${If} ${Silent}
      SetErrorLevel 2
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vekkar is running. Close it, then press Retry." IDRETRY loop
    SetErrorLevel 2
    Quit
FunctionEnd
!macroend
!insertmacro WaitUntilVekkarIsClosed ""
!insertmacro WaitUntilVekkarIsClosed "un."

Function RunAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\vekkar.exe"'
FunctionEnd

Section "Uninstall"
  Call un.VekkarIsClosed
  Delete "$INSTDIR\vekkar.exe"
  Delete "$INSTDIR\vekkar-wake.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\CHANGELOG.txt"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMPROGRAMS\Wake the saved machine.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only where nothing else is left: a settings file beside the program stays.
  RMDir "$INSTDIR"
SectionEnd

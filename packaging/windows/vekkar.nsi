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
  SetOutPath "$INSTDIR"
  File "${STAGE}\vekkar.exe"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\CHANGELOG.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\vekkar.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vekkar.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; A running vekkar.exe cannot be removed: nothing is removed until it
; can be, so that no half-removed program is left behind. Interactively
; the user is asked to close it; a silent uninstall leaves the install
; whole and ends with exit code 2 (aborted, as NSIS counts it).
Function un.ProgramIsClosed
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
      Abort "Vekkar is running."
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "Vekkar is running. Close it, then press Retry." IDRETRY loop
    SetErrorLevel 2
    Abort "Vekkar is running."
FunctionEnd

Section "Uninstall"
  Call un.ProgramIsClosed
  Delete "$INSTDIR\vekkar.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\CHANGELOG.txt"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only where nothing else is left: a settings file beside the program stays.
  RMDir "$INSTDIR"
SectionEnd

; SPDX-License-Identifier: MIT
; The Windows installer: Vekkar for all users in Program Files\Vekkar, two
; Start-menu shortcuts, an entry in Apps & features, and the uninstaller,
; which removes what was installed and nothing else (the users' settings
; stay). An older version never replaces a newer one unasked:
; interactively the user is asked, silently the run ends with exit code 3
; and writes nothing. Exit codes: 0 installed, 1 declined, 2 Vekkar runs,
; 3 an older version refused, 5 a folder that cannot be written.
;
; The uninstaller that NSIS writes copies itself away and returns at once
; when it is started as it is; it is kept as uninstall.dat, and
; uninstall.exe (win32-uninstall/) runs it on the install folder from a
; copy in %TEMP% and waits for it, so that uninstall.exe, by hand or with
; /S, returns only once it has ended, with its exit code.
;   makensis -DVERSION=1.0 -DSTAGE=<folder with vekkar.exe, vekkar-wake.exe,
;            uninstall.exe, README.txt, LICENSE.txt, CHANGELOG.txt>
;            -DICON=<vekkar.ico> -DSIDE=<164 x 314 bitmap> -DOUT=<setup.exe>
;            vekkar.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin
ManifestDPIAware true

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"
!include "x64.nsh"
!include "common.nsh"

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
; The finish page's side picture: the program's own, drawn by the build.
!define MUI_WELCOMEFINISHPAGE_BITMAP "${SIDE}"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
; A folder that cannot be written is said so on its page, which stays.
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ChosenFolderIsWritable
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
  ; The same version again, or a newer one, installs; an older one asks.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} "${VERSION}" "$0" $1
    ${If} $1 = 2
      ${If} ${Silent}
        SetErrorLevel 3
        Quit
      ${EndIf}
      MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 \
        "${NAME} $0 is installed, which is newer than this ${VERSION}. Replace it with ${VERSION}?" IDYES older
      SetErrorLevel 1
      Quit
      older:
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

; What an install puts in its folder, removed by the uninstaller and by an
; install into another folder, which moves the old one rather than leaving
; an orphan whose uninstaller would later take what is now the new one's.
!macro RemoveInstalledFiles FOLDER
  Delete "${FOLDER}\vekkar.exe"
  Delete "${FOLDER}\vekkar-wake.exe"
  Delete "${FOLDER}\README.txt"
  Delete "${FOLDER}\LICENSE.txt"
  Delete "${FOLDER}\CHANGELOG.txt"
  Delete "${FOLDER}\uninstall.dat"
!macroend

Section "Vekkar"
  ; The folder page's "Space required" counts the files below; uninstall.dat,
  ; which WriteUninstaller makes, is about 144 KB more.
  AddSize 144
  StrCpy $R6 $INSTDIR
  Call FolderCanBeChanged
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $1 != ""
  ${AndIf} $1 != $INSTDIR
  ${AndIf} ${FileExists} "$1\vekkar.exe"
    ; The old folder too, before anything is written: else it would stay,
    ; an orphan, beside the new one.
    StrCpy $R6 $1
    Call FolderCanBeChanged
    !insertmacro RemoveInstalledFiles "$1"
    Delete "$1\uninstall.exe"
    ; Only where nothing else is left: a settings file beside the program stays.
    RMDir "$1"
  ${EndIf}
  SetOutPath "$INSTDIR"
  File "${STAGE}\vekkar.exe"
  File "${STAGE}\vekkar-wake.exe"
  File "${STAGE}\README.txt"
  File "${STAGE}\LICENSE.txt"
  File "${STAGE}\CHANGELOG.txt"
  File "${STAGE}\uninstall.exe"
  WriteUninstaller "$INSTDIR\uninstall.dat"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\vekkar.exe"
  ; The desktop action's counterpart: the saved MAC woken, a failure shown.
  ; Named so that it sorts beside Vekkar's own.
  Delete "$SMPROGRAMS\Wake the saved machine.lnk"
  CreateShortCut "$SMPROGRAMS\${NAME} - Wake the saved machine.lnk" "$INSTDIR\vekkar.exe" "--wake --box"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vekkar.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  ; uninstall.exe waits for the uninstall and returns its exit code: 0
  ; once everything is gone, 2 where Vekkar runs and 5 where the folder
  ; cannot be written (nothing removed), 4 where uninstall.dat is gone.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function FolderCanBeChanged
  !insertmacro FolderCanBeChanged
FunctionEnd

Function un.FolderCanBeChanged
  !insertmacro FolderCanBeChanged
FunctionEnd

Function ChosenFolderIsWritable
  !insertmacro FolderIsWritable "$INSTDIR" $R8
  ${If} $R8 = 0
    MessageBox MB_OK|MB_ICONEXCLAMATION "${NAME} cannot be installed in $INSTDIR: ${NOT_WRITABLE_TEXT}. Choose another folder."
    Abort
  ${EndIf}
FunctionEnd

Function RunAsTheUser
  Exec '"$WINDIR\explorer.exe" "$INSTDIR\vekkar.exe"'
FunctionEnd

; Run on the install folder (_?=) from a copy in %TEMP%, by uninstall.exe.
Section "Uninstall"
  StrCpy $R6 $INSTDIR
  Call un.FolderCanBeChanged
  !insertmacro RemoveInstalledFiles "$INSTDIR"
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$SMPROGRAMS\${NAME} - Wake the saved machine.lnk"
  Delete "$SMPROGRAMS\Wake the saved machine.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; uninstall.exe waits for this copy: a running program's file may be
  ; moved, not deleted, so it goes to %TEMP% until the next restart (where
  ; it cannot be moved, %TEMP% on another volume, it goes at the restart).
  ClearErrors
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    Delete "$TEMP\vekkar-uninstall-started.exe"
    ClearErrors
    Rename "$INSTDIR\uninstall.exe" "$TEMP\vekkar-uninstall-started.exe"
    ${If} ${Errors}
      Delete /REBOOTOK "$INSTDIR\uninstall.exe"
    ${Else}
      Delete /REBOOTOK "$TEMP\vekkar-uninstall-started.exe"
    ${EndIf}
  ${EndIf}
  ; Only where nothing else is left: a settings file beside the program stays.
  RMDir "$INSTDIR"
  ${If} ${FileExists} "$INSTDIR\vekkar.exe"
  ${OrIf} ${FileExists} "$INSTDIR\vekkar-wake.exe"
    SetErrorLevel 2
  ${EndIf}
SectionEnd

; The Windows installer of Vantrel, for makensis (Debian's nsis). A per-user install, without
; administrator rights, into %LOCALAPPDATA%\Programs\Vantrel: Data.ini and Log.txt live beside the
; programs and must stay writable there (under Program Files they would not be, and with the log
; on every conversion would fail). A Start-menu entry, an entry in the installed apps with the
; uninstaller; an upgrade removes the earlier release's files and keeps the user's Data.ini; the
; uninstaller removes what was installed and leaves Data.ini and Log.txt.
;
; scripts/package-windows.sh defines VERSION, STAGE (the release folder), ICON, FILES and REMOVE
; (the install and uninstall commands of that folder's files, made from its listing), SIZE_KB and
; OUTFILE. The same inputs give the same installer bytes: no file dates are stored (SetDateSave).
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vantrel"

Name "Vantrel ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Vantrel"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vantrel ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "Vantrel"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Vantrel ${VERSION} installer"
VIAddVersionKey "CompanyName" "The Vantrel developers"
VIAddVersionKey "LegalCopyright" "MIT License"

!include "MUI2.nsh"
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\vantrel.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Vantrel"
    SetShellVarContext current
    ; An earlier release goes first, by its own uninstaller run in place (it keeps the user's
    ; Data.ini and Log.txt), so that a file it shipped and this one does not is not left behind.
    IfFileExists "$INSTDIR\uninstall.exe" 0 +2
        ExecWait '"$INSTDIR\uninstall.exe" /S _?=$INSTDIR'
    !include "${FILES}"
    ; The default settings only where there are none: an upgrade keeps the user's.
    SetOutPath "$INSTDIR"
    SetOverwrite off
    File "${STAGE}/Data.ini"
    SetOverwrite on

    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\Vantrel.lnk" "$INSTDIR\vantrel.exe" "" "$INSTDIR\vantrel.exe" 0
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Vantrel"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Vantrel developers"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vantrel.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
    SetShellVarContext current
    !include "${REMOVE}"
    Delete "$SMPROGRAMS\Vantrel.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    ; Only when empty: Data.ini and Log.txt, the user's, stay with their folder.
    RMDir "$INSTDIR"
SectionEnd

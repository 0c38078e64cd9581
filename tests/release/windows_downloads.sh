#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows downloads as a user meets them, under Wine: the installer
# installs silently for all users (files, Start-menu shortcut, Apps &
# features entry), the installed program starts and saves; a silent
# install and the registered quiet uninstall while the program runs leave
# the install whole and exit 2; a second install goes over the first; the
# quiet uninstall after the program has closed removes what was installed
# and nothing else before it returns 0, and so does the uninstaller run as
# it is; folders that cannot be written are said to be so (exit 5) and
# left whole; an install into another folder moves the old one; the
# uninstaller leaves nothing in %TEMP%, and a damaged install is named
# (exit 4); the size of vekkar.exe is within its bound; the zip, unpacked
# into a folder whose name is not ASCII, runs and saves beside itself, and
# its README.txt tells every option, flag and exit status.
# It runs in a private network namespace with a Wine server of its own.
#   windows_downloads.sh DIST_FOLDER VERSION
set -euo pipefail
source "$(dirname "$0")/../../scripts/private.sh"
enter_private -rnm "$@"
ip link set lo up
# The broadcast of vekkar-wake.exe goes to loopback, inside this namespace.
ip route add default dev lo
# Wine reads file names in the locale's encoding: UTF-8, as they are here.
export LC_ALL=C.UTF-8
dist=$(realpath "$1") version=$2
here=$(dirname "$0")
source "$here/../../scripts/xvfb.sh"
source "$here/../../scripts/wine.sh"
work=$(mktemp -d)
pids=()
read_only=()
trap 'kill "${pids[@]}" 2>/dev/null || true; stop_wine; umount "${read_only[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_wine_desktop 640x480x24 "$work"

fail() {
  [[ -n "${VEKKAR_SCREENSHOT:-}" ]] && import -window root "$VEKKAR_SCREENSHOT"
  echo "$*" >&2
  exit 1
}
c=$WINEPREFIX/drive_c
installed=$c/Program\ Files/Vekkar
shortcut=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Vekkar.lnk
wake_shortcut=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Vekkar\ -\ Wake\ the\ saved\ machine.lnk
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vekkar'

# Starts a Windows program's window; VEKKAR_PID names it.
start_window() {
  WINEDEBUG=${VEKKAR_WINEDEBUG:--all} "$WINE" "$@" >"$work/program.log" 2>&1 &
  VEKKAR_PID=$!
  pids+=("$VEKKAR_PID")
  # Asked again rather than --sync: a window that closes while xdotool
  # looks ends its search with BadWindow.
  window=
  for _ in $(seq 120); do
    window=$(timeout 5 xdotool search --onlyvisible --name '^Vekkar$' 2>/dev/null | head -1) || true
    [[ -n "$window" ]] && break
    sleep 0.5
  done
  [[ -n "$window" ]] || fail "no window: $*: $(cat "$work/program.log"; xwininfo -root -tree | grep '"'; ps -ef | grep '\.exe')"
  timeout 10 xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  # Keys go to the active window: wait until it is this one.
  await_while_running "$VEKKAR_PID" 10 active_window_is "$window" ||
    fail "the window did not become active within 10 s: $*"
}
close_window() {
  xdo key --window "$window" alt+F4 2>/dev/null || true
  await_exit "$VEKKAR_PID" 30 "the program, closed with Alt+F4," || [[ $? -ne 124 ]] || fail "the window did not close"
}
# Waits for FILE to hold TEXT (CR LF, as the program writes a new file on Windows or as LF).
expect_saved() {
  for _ in $(seq 50); do
    [[ -f "$1" ]] && tr -d '\r' <"$1" | grep -qx "MACAdress=$2" && return 0
    sleep 0.1
  done
  fail "not saved in $1: $(cat "$1" 2>/dev/null || echo '(missing)')"
}
installed_files() { (cd "$installed" && find . -type f | LC_ALL=C sort | tr '\n' ' '); }

echo "== size"
# The released program, as the zip holds it: at most 330 KB (310 KB until
# it learned every LAN's adapters, UTF-16 settings files and Winsock's words).
size=$(python3 -c 'import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).getinfo(sys.argv[2]).file_size)' \
  "$dist/vekkar-$version-win64.zip" "vekkar-$version/vekkar.exe")
echo "vekkar.exe: $size bytes"
[[ $size -le 330000 ]] || fail "vekkar.exe is $size bytes, more than 330 KB"

echo "== zip"
folder=$work/$'Pr\u00f8gram \u4e2d\u6587'
mkdir "$folder"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$dist/vekkar-$version-win64.zip" "$folder"
[[ "$(cd "$folder" && find . -type f | LC_ALL=C sort | tr '\n' ' ')" == \
  "./vekkar-$version/CHANGELOG.txt ./vekkar-$version/LICENSE.txt ./vekkar-$version/README.txt ./vekkar-$version/vekkar-wake.exe ./vekkar-$version/vekkar.exe " ]] ||
  fail "the zip holds: $(cd "$folder" && find . -type f)"
# Each released program has its identity (icon, version resource and
# manifest), as Explorer's Properties show it.
identity() {
  cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM="$1" -DNAME="$(basename "$1")" -DVERSION="$version" \
    -P "$here/../win32/ProgramIdentity.cmake" || fail "$(basename "$1") as released lacks its identity"
}
identity "$folder/vekkar-$version/vekkar.exe"
identity "$folder/vekkar-$version/vekkar-wake.exe"
start_window "Z:${folder//\//\\}\\vekkar-$version\\vekkar.exe"
xdo key --window "$window" Tab Tab
xdo type --window "$window" --delay 20 'AABBCCDDEEFF'
xdo key --window "$window" ctrl+s
expect_saved "$folder/vekkar-$version/vekkar.ini" AABBCCDDEEFF
close_window
# The scripts' program beside it answers, and wakes the MAC the window saved.
wake="Z:${folder//\//\\}\\vekkar-$version\\vekkar-wake.exe"
said=$(timeout 60 "$WINE" "$wake" --version 2>/dev/null) || fail "vekkar-wake.exe --version failed"
[[ "$said" == "vekkar-wake $version"$'\r' ]] || fail "vekkar-wake.exe --version said: $said"
status=0
timeout 60 "$WINE" "$wake" >/dev/null 2>"$work/wake.err" || status=$?
[[ $status -eq 0 ]] || fail "vekkar-wake.exe, the saved MAC: exit $status, $(cat "$work/wake.err")"

echo "== README.txt tells what a Windows user needs"
# Its sections as the zip ships them: every option the program lists, the
# help Windows users type, every exit status the installer (0 2 3 5 below,
# and 1 when the user declines) and the uninstaller (0 2 4 5 below) give,
# their flags, the encoding of redirected output, and where a user's
# settings go when the folder refuses them.
timeout 60 "$WINE" "$wake" '/?' >"$work/help.raw" 2>/dev/null || fail "vekkar-wake.exe /? failed"
tr -d '\r' <"$work/help.raw" >"$work/help.txt"
python3 - "$folder/vekkar-$version/README.txt" "$work/help.txt" <<'EOF_README' || fail "README.txt falls short"
import re, sys
text = open(sys.argv[1], encoding="utf-8", newline="").read()
faults = [] if "\n" not in text.replace("\r\n", "") else ["README.txt: not CR LF throughout, as Notepad shows it"]
text = text.replace("\r\n", "\n")
parts = re.split(r"^(.+)\n-+\n", text, flags=re.M)
intro, sections = parts[0], dict(zip(parts[1::2], parts[2::2]))
def need(where, what, why):
    if what not in where:
        faults.append(f"{why}: no {what!r}")
programs, install = sections.get("The programs", ""), sections.get("Install and uninstall", "")
for name in ("The programs", "Install and uninstall", "Licence"):
    need(sections, name, "a section")
for option in sorted(set(re.findall(r"--[a-z][a-z-]*", open(sys.argv[2]).read()))):
    need(programs, option, "an option vekkar-wake.exe /? lists")
for flag in ("/?", "UTF-8", "PowerShell", "errorlevel"):
    need(programs, flag, "The programs")
need(intro, "VirtualStore", "where a user's settings go")
for flag in ("/S", "/D=", "setup.exe", "uninstall.exe"):
    need(install, flag, "Install and uninstall")
statuses = re.findall(r"Its exit status: (.*?)(?:\n\n|\Z)", install, flags=re.S)
if len(statuses) != 2:
    faults.append(f"Install and uninstall: {len(statuses)} lists of exit statuses, not the installer's and the uninstaller's")
else:
    for who, said, seen in (("the installer", statuses[0], {0, 1, 2, 3, 5}), ("the uninstaller", statuses[1], {0, 2, 4, 5})):
        told = {int(n) for n in re.findall(r"(?:^|; )(\d+) ", said.replace("\n", " "))}
        if told != seen:
            faults.append(f"{who}'s exit statuses: README.txt tells {sorted(told)}, it gives {sorted(seen)}")
for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
EOF_README

# Wine's desktop does not outlive a program run from a folder with such a
# name: the installer's part starts on a display and with a Wine server of
# its own again, checked as the first was.
stop_wine
kill "${pids[@]}" 2>/dev/null || true
pids=()
start_wine_desktop 640x480x24 "$work"

echo "== installer"
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || fail "the silent install failed"
[[ "$(installed_files)" == "./CHANGELOG.txt ./LICENSE.txt ./README.txt ./uninstall.dat ./uninstall.exe ./vekkar-wake.exe ./vekkar.exe " ]] ||
  fail "installed: $(installed_files)"
[[ -f "$shortcut" ]] || fail "no Start-menu shortcut"
identity "$installed/uninstall.exe"
[[ -f "$wake_shortcut" ]] || fail "no Start-menu shortcut Vekkar - Wake the saved machine"
entry=$("$WINE" reg query "$key" 2>/dev/null | tr -d '\r')
for value in DisplayName DisplayVersion Publisher InstallLocation DisplayIcon EstimatedSize UninstallString \
  QuietUninstallString; do
  grep -q "^ *$value" <<<"$entry" || fail "the Apps & features entry has no $value: $entry"
done
grep -q "DisplayVersion.*REG_SZ.*$version" <<<"$entry" || fail "version: $entry"

# A user's own settings, as the system's virtual store keeps them, stay.
store="$c/users/$(id -un)/AppData/Local/VirtualStore/Program Files/Vekkar"
mkdir -p "$store"
printf '[basic]\r\nMACAdress=mine\r\n' >"$store/other.ini"

start_window "C:\\Program Files\\Vekkar\\vekkar.exe"
xdo key --window "$window" Tab Tab
xdo type --window "$window" --delay 20 '001A2B3C4D5E'
xdo key --window "$window" ctrl+s
expect_saved "$installed/vekkar.ini" 001A2B3C4D5E

echo "== plain uninstaller while the program runs"
status=0
timeout 120 "$WINE" "C:\\Program Files\\Vekkar\\uninstall.exe" /S || status=$?
[[ $status -eq 2 ]] || fail "a silent uninstall while the program ran gave exit code $status"
[[ "$(installed_files)" == "./CHANGELOG.txt ./LICENSE.txt ./README.txt ./uninstall.dat ./uninstall.exe ./vekkar-wake.exe ./vekkar.exe ./vekkar.ini " ]] ||
  fail "half removed: $(installed_files)"

echo "== installer while the program runs"
before=$(sha256sum "$installed/vekkar.exe")
status=0
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || status=$?
[[ $status -eq 2 ]] || fail "a silent install over the running program gave exit code $status"
[[ "$(sha256sum "$installed/vekkar.exe")" == "$before" ]] || fail "the running program's file was written"

# The quiet uninstall as a package manager runs it: the command line that
# Apps & features holds, waited for, its exit code read.
quiet=$("$WINE" reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
[[ -n "$quiet" ]] || fail "no QuietUninstallString"
printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$quiet" >"$c/quiet-uninstall.bat"
quiet_uninstall() {
  status=0
  timeout 120 "$WINE" cmd /c 'C:\quiet-uninstall.bat' || status=$?
}
echo "== quiet uninstall while the program runs"
quiet_uninstall
[[ $status -eq 2 ]] || fail "the quiet uninstall gave exit code $status while the program ran"
[[ "$(installed_files)" == "./CHANGELOG.txt ./LICENSE.txt ./README.txt ./uninstall.dat ./uninstall.exe ./vekkar-wake.exe ./vekkar.exe ./vekkar.ini " ]] ||
  fail "half removed: $(installed_files)"
close_window

echo "== an older installer over a newer install"
# As if 9.9 were installed: this 1.0, run silently, writes nothing.
"$WINE" reg add "$key" /v DisplayVersion /t REG_SZ /d 9.9 /f >/dev/null 2>&1 || fail "reg add"
before=$(sha256sum "$installed/vekkar.exe")
rm "$installed/README.txt"
status=0
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || status=$?
[[ $status -eq 3 ]] || fail "a silent downgrade gave exit code $status"
[[ ! -e "$installed/README.txt" && "$(sha256sum "$installed/vekkar.exe")" == "$before" ]] ||
  fail "a silent downgrade wrote files"
"$WINE" reg query "$key" /v DisplayVersion 2>/dev/null | grep -q 'REG_SZ *9\.9' || fail "a silent downgrade wrote its version"

echo "== a second install over the first"
"$WINE" reg add "$key" /v DisplayVersion /t REG_SZ /d "$version" /f >/dev/null 2>&1 || fail "reg add"
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || fail "the second install failed"
[[ "$("$WINE" reg query "$key" /v DisplayName 2>/dev/null | grep -c DisplayName)" -eq 1 ]] || fail "two entries"
[[ -e "$installed/README.txt" ]] || fail "the second install did not put back what was missing"

echo "== folders that cannot be written"
# Read-only here, in this script's own mount namespace: root is not
# stopped by permission bits. Said as such (exit 5), not as a running
# Vekkar, and nothing is written or removed.
make_read_only() {
  mkdir -p "$1"
  mount --bind "$1" "$1"
  mount -o remount,bind,ro "$1"
  read_only+=("$1")
}
whole=$(installed_files)
make_read_only "$c/Locked"
status=0
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S '/D=C:\Locked' || status=$?
[[ $status -eq 5 ]] || fail "an install into a folder that cannot be written gave exit code $status, not 5"
[[ "$(installed_files)" == "$whole" ]] || fail "the install in Program Files was moved all the same: $(installed_files)"
"$WINE" reg query "$key" /v InstallLocation 2>/dev/null | grep -qi 'REG_SZ *C:\\Program Files\\Vekkar' ||
  fail "InstallLocation: $("$WINE" reg query "$key" /v InstallLocation 2>&1)"
make_read_only "$installed"
status=0
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || status=$?
[[ $status -eq 5 ]] || fail "an install over a folder that cannot be written gave exit code $status, not 5"
# Nor is an install elsewhere made when it could not move this one.
status=0
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S '/D=C:\Elsewhere' || status=$?
[[ $status -eq 5 ]] || fail "an install elsewhere, its old folder not writable, gave exit code $status, not 5"
[[ ! -e "$c/Elsewhere" ]] || fail "an install elsewhere that could not move the old one left: $(ls -A "$c/Elsewhere")"
status=0
timeout 120 "$WINE" "C:\\Program Files\\Vekkar\\uninstall.exe" /S || status=$?
[[ $status -eq 5 ]] || fail "uninstalling from a folder that cannot be written gave exit code $status, not 5"
"$WINE" reg query "$key" >/dev/null 2>&1 || fail "the Apps & features entry went with the files left"
umount "${read_only[@]}"
read_only=()
rmdir "$c/Locked"
[[ "$(installed_files)" == "$whole" ]] || fail "a folder that could not be written was changed: $(installed_files)"

echo "== an install into another folder moves the old one"
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S '/D=C:\Other' || fail "the install into C:\Other failed"
[[ "$(installed_files)" == "./vekkar.ini " ]] || fail "the old folder keeps: $(installed_files)"
[[ -f "$c/Other/vekkar.exe" && -f "$c/Other/uninstall.dat" ]] || fail "C:\Other holds: $(ls "$c/Other" 2>&1)"
"$WINE" reg query "$key" /v InstallLocation 2>/dev/null | grep -qi 'REG_SZ *C:\\Other' ||
  fail "InstallLocation: $("$WINE" reg query "$key" /v InstallLocation 2>&1)"
quiet=$("$WINE" reg query "$key" /v QuietUninstallString 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')
printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$quiet" >"$c/quiet-uninstall.bat"

echo "== quiet uninstall"
temp=$("$WINE" winepath -u "$("$WINE" cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')" 2>/dev/null)
[[ -d "$temp" ]] || fail "no %TEMP% folder: $temp"
quiet_uninstall
[[ $status -eq 0 ]] || fail "the quiet uninstall gave exit code $status"
[[ ! -e "$c/Other" ]] || fail "C:\Other stays: $(ls "$c/Other")"
# Nothing of the uninstaller's is left in %TEMP% (its other copy goes at the
# next restart, which Wine keeps in the registry).
[[ ! -e "$temp/vekkar-uninstall.exe" ]] || fail "the uninstaller's copy stays in %TEMP%"
# Its exit code came once everything was gone: nothing to wait for.
[[ "$(installed_files)" == "./vekkar.ini " ]] || fail "left behind: $(installed_files)"
[[ ! -e "$shortcut" && ! -e "$wake_shortcut" ]] || fail "a shortcut stays"
! "$WINE" reg query "$key" >/dev/null 2>&1 || fail "the Apps & features entry stays"
[[ -f "$store/other.ini" ]] || fail "the user's own settings were removed"

echo "== installer and uninstaller as they are, with a portable copy running elsewhere"
# Only this install's programs hold them up, not a copy in C:\Tools. A
# window started after another one closed never shows under this Wine:
# the display and the Wine server start afresh, on the same prefix.
stop_wine
kill "${pids[@]}" 2>/dev/null || true
pids=()
start_wine_desktop 640x480x24 "$work"
mkdir -p "$c/Tools"
python3 -c 'import sys, zipfile; open(sys.argv[2], "wb").write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[3]))' \
  "$dist/vekkar-$version-win64.zip" "$c/Tools/vekkar.exe" "vekkar-$version/vekkar.exe"
start_window 'C:\Tools\vekkar.exe'
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || fail "the third install failed"
# The plain uninstaller returns once it has finished, with its status.
timeout 120 "$WINE" "C:\\Program Files\\Vekkar\\uninstall.exe" /S || fail "the silent uninstall failed"
[[ "$(installed_files)" == "./vekkar.ini " ]] || fail "left behind when it returned: $(installed_files)"
! "$WINE" reg query "$key" >/dev/null 2>&1 || fail "the Apps & features entry stays"
close_window

echo "== a damaged install: uninstall.dat gone"
timeout 120 "$WINE" "$dist/vekkar-$version-win64-setup.exe" /S || fail "the fourth install failed"
rm "$installed/uninstall.dat"
status=0
timeout 120 "$WINE" "C:\\Program Files\\Vekkar\\uninstall.exe" /S || status=$?
[[ $status -eq 4 ]] || fail "uninstalling a damaged install gave exit code $status, not 4"
[[ -f "$installed/vekkar.exe" ]] || fail "a damaged install was half removed"

echo "the installer, the uninstaller and the zip work as a user expects"

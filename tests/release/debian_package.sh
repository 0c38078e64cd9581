#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a packager and a user meet it: lintian has nothing
# to say (but the tag that only an upload to Debian's archive can answer),
# it holds what the README says, and its program, extracted (never
# installed on this machine) and run as root with a fresh home, keeps its
# settings in the user's own folder, shows the system-wide defaults of
# /etc/vekkar.ini (put there in a mount namespace of this test's own), and
# writes nothing under its prefix or /etc.
#   debian_package.sh DIST_FOLDER VERSION
set -euo pipefail
dist=$(realpath "$1") version=$2
deb=$dist/vekkar_${version}-1_amd64.deb
wake_deb=$dist/vekkar-wake_${version}-1_amd64.deb
here=$(realpath "$(dirname "$0")")
source "$here/../../scripts/private.sh"
if outside_private; then
  echo "== lintian"
  # Its own network access is off: the checks it runs need none.
  tags=$(unshare -rn lintian --pedantic --display-info --display-experimental --tag-display-limit 0 --no-cfg \
    "$dist/vekkar_${version}-1_amd64.changes" 2>/dev/null | grep -v '^O: ' | grep -v 'initial-upload-closes-no-bugs' || true)
  if [[ -n "$tags" ]]; then
    echo "lintian: $tags" >&2
    exit 1
  fi
  echo "== contents"
  expected=(
    ./usr/bin/vekkar
    ./usr/share/applications/example.vekkar.Vekkar.desktop
    ./usr/share/doc/vekkar/changelog.Debian.gz
    ./usr/share/doc/vekkar/changelog.gz
    ./usr/share/doc/vekkar/copyright
  )
  for size in 128 16 22 24 256 32 48 64; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/example.vekkar.Vekkar.png")
  done
  expected+=(
    ./usr/share/icons/hicolor/scalable/apps/example.vekkar.Vekkar.svg
    ./usr/share/lintian/overrides/vekkar
    ./usr/share/man/man1/vekkar.1.gz
    ./usr/share/metainfo/example.vekkar.Vekkar.metainfo.xml
  )
  same_contents() {
    local actual
    actual=$(dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort)
    if [[ "$actual" != "$(printf '%s\n' "${@:2}" | LC_ALL=C sort)" ]]; then
      echo "$(basename "$1") holds other files:" >&2
      diff <(printf '%s\n' "${@:2}" | LC_ALL=C sort) <(echo "$actual") >&2 || true
      exit 1
    fi
  }
  same_contents "$deb" "${expected[@]}"
  same_contents "$wake_deb" ./usr/bin/vekkar-wake ./usr/share/doc/vekkar-wake/changelog.Debian.gz \
    ./usr/share/doc/vekkar-wake/changelog.gz ./usr/share/doc/vekkar-wake/copyright \
    ./usr/share/lintian/overrides/vekkar-wake ./usr/share/man/man1/vekkar-wake.1.gz
  depends=$(dpkg-deb -f "$deb" Depends)
  [[ "$depends" == *libqt6widgets6* ]] || { echo "no shlibs Depends" >&2; exit 1; }
  [[ "$depends" == *"vekkar-wake (= $version-1)"* ]] || { echo "the window's package: Depends: $depends" >&2; exit 1; }
  # A server installs vekkar-wake alone: it needs the C library and the
  # C++ runtime, linked as the distribution links them, and no toolkit,
  # display or font package.
  wake_depends=$(dpkg-deb -f "$wake_deb" Depends)
  [[ "$wake_depends" == *"libc6 (>="* ]] || { echo "vekkar-wake: Depends: $wake_depends" >&2; exit 1; }
  while read -r package; do
    [[ "$package" =~ ^(libc6|libgcc-s1|libstdc\+\+6)( |$) ]] || { echo "vekkar-wake: Depends: $wake_depends" >&2; exit 1; }
  done < <(tr ',' '\n' <<<"$wake_depends" | sed 's/^ *//')
  for package in vekkar vekkar-wake; do
    [[ -f "$dist/$package-dbgsym_${version}-1_amd64.deb" ]] || { echo "no $package-dbgsym package" >&2; exit 1; }
  done
fi
enter_private -rnm "$@"

source "$here/../install/installed_window.sh"
work=$(mktemp -d)
trap 'kill "${pids[@]}" 2>/dev/null || true; umount /etc 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
root=$work/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -x "$wake_deb" "$root"
[[ "$("$root/usr/bin/vekkar" --version)" == "vekkar $version" ]] || fail "--version"
[[ "$("$root/usr/bin/vekkar-wake" --version)" == "vekkar-wake $version" ]] || fail "vekkar-wake --version"
listing() { (cd "$1" && find . -printf '%p %m %s\n' | sort); }
before=$(listing "$root")
start_desktop "$work"

echo "== each user's own settings, root included"
export HOME=$work/home
mkdir "$HOME"
unset XDG_CONFIG_HOME
# Nothing saved yet: --wake names the file the window would save to, the
# user's own, not the system-wide defaults; with no HOME, says why.
said=$("$root/usr/bin/vekkar" --wake 2>&1 >/dev/null) && fail "--wake with nothing saved succeeded"
[[ "$said" == "vekkar: no MAC address is saved in $HOME/.config/vekkar/vekkar.ini" ]] || fail "--wake said: $said"
said=$(env -u HOME "$root/usr/bin/vekkar" --wake 2>&1 >/dev/null) && fail "--wake without HOME succeeded"
[[ "$said" == *"neither XDG_CONFIG_HOME nor HOME is set"* ]] || fail "--wake without HOME said: $said"
said=$("$root/usr/bin/vekkar-wake" 2>&1 >/dev/null) && fail "vekkar-wake with nothing saved succeeded"
[[ "$said" == "vekkar-wake: no MAC address is saved in $HOME/.config/vekkar/vekkar.ini" ]] ||
  fail "vekkar-wake said: $said"
start_vekkar "$root/usr/bin/vekkar"
xdo key Tab Tab
xdo type --delay 10 '001A2B3C4D5E'
xdo key ctrl+s
expect_file "$HOME/.config/vekkar/vekkar.ini" $'[basic]\nIPAdress=000.000.000.000\nMACAdress=001A2B3C4D5E'
stop_vekkar
[[ "$(stat -c %a "$HOME/.config/vekkar")" == 700 ]] || fail "the user's folder is not 0700"
# vekkar-wake takes the MAC the window saved: the wake-up itself fails here,
# where no route leaves this private network, and says so.
status=0
said=$("$root/usr/bin/vekkar-wake" 2>&1 >/dev/null) || status=$?
[[ $status -eq 1 && "$said" == "vekkar-wake: wake-up failed: "* ]] || fail "vekkar-wake, the saved MAC: $status, $said"

echo "== the system-wide defaults"
defaults=$'; this site\'s wake-up defaults\n[basic]\nIPAdress=010.000.000.001\nMACAdress=AABBCCDDEEFF\n'
# /etc as it is, with one file more, in this test's mount namespace alone.
mkdir "$work/etc-upper" "$work/etc-work"
mount -t overlay overlay -o "lowerdir=/etc,upperdir=$work/etc-upper,workdir=$work/etc-work" /etc
printf '%s' "$defaults" >/etc/vekkar.ini
export HOME=$work/home2
mkdir "$HOME"
start_vekkar "$root/usr/bin/vekkar"
xdo key ctrl+s  # what the window shows, saved as it is
expect_file "$HOME/.config/vekkar/vekkar.ini" "${defaults%$'\n'}"
stop_vekkar
[[ "$(cat /etc/vekkar.ini)" == "${defaults%$'\n'}" ]] || fail "/etc/vekkar.ini was changed"
umount /etc
[[ "$(listing "$root")" == "$before" ]] || fail "something was written under the prefix"
echo "the package is clean and its program keeps each user's settings in the user's own folder"

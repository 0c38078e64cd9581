#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and checks what lands there as a
# packager would: the desktop's own validators, the license, the icon at
# every size (each pixel one of the picture's colours), and a program that
# looks for nothing beside itself.
#   validate.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

test -x "$prefix/bin/vekkar"
desktop-file-validate "$prefix/share/applications/$id.desktop"
# Pedantic, with only the notes that the id's form (a capital letter, an
# example domain) and the plain http address of an example site bring; and,
# before AppStream 1.0 (Debian 12's 0.16), the note that it does not know
# the <developer> that 1.0 asks for. Offline, in a network of its own.
allowed='cid-contains-uppercase-letter|cid-maybe-not-rdns|url-not-secure|screenshot-media-url-not-secure'
[[ "$(appstreamcli --version)" =~ AppStream\ version:\ 0\. ]] && allowed+='|unknown-tag developer$'
report=$(unshare -rn appstreamcli validate --no-net --pedantic --explain "$prefix/share/metainfo/$id.metainfo.xml" 2>&1 ||
  true)
unexpected=$(grep -E '^[EWIP]: ' <<<"$report" | grep -vE "$allowed" || true)
if [[ -n "$unexpected" ]]; then
  echo "appstreamcli: $unexpected" >&2
  exit 1
fi
grep -q "<project_license>MIT</project_license>" "$prefix/share/metainfo/$id.metainfo.xml"
# What a store asks beyond the validator: a summary of at most 35
# characters, no path that a sandbox moves, and branding colours for the
# light and the dark scheme that contrast with the icon's black outline by
# at least 3:1 (WCAG's relative luminance).
python3 - "$prefix/share/metainfo/$id.metainfo.xml" <<'PY'
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
summary = root.findtext("summary")
assert len(summary) <= 35, f"the summary is {len(summary)} characters: {summary}"
assert "~/" not in ET.tostring(root, encoding="unicode"), "a home path in the metainfo"
def luminance(hex_colour):
    channels = [int(hex_colour[i:i + 2], 16) / 255 for i in (1, 3, 5)]
    linear = [c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4 for c in channels]
    return 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2]
schemes = {c.get("scheme_preference"): c.text for c in root.iter("color") if c.get("type") == "primary"}
assert set(schemes) == {"light", "dark"}, f"branding colours: {schemes}"
for scheme, colour in schemes.items():
    contrast = (luminance(colour) + 0.05) / 0.05
    assert contrast >= 3, f"the {scheme} branding colour {colour} contrasts {contrast:.2f}:1 with the icon's outline"
assert luminance(schemes["dark"]) < luminance(schemes["light"]), "the dark scheme's colour is the lighter"
kinds = {u.get("type") for u in root.iter("url")}
assert {"homepage", "bugtracker", "vcs-browser"} <= kinds, f"url kinds: {kinds}"
PY
grep -q "Copyright (c) 2026 The Vekkar authors" "$prefix/share/doc/vekkar/LICENSE"
# The manual page, as groff checks it.
warnings=$(groff -man -ww -z "$prefix/share/man/man1/vekkar.1" 2>&1)
[[ -z "$warnings" ]] || { echo "vekkar(1): $warnings" >&2; exit 1; }
test -s "$prefix/share/icons/hicolor/scalable/apps/$id.svg"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
grep -qx "Exec=vekkar --wake --box" "$prefix/share/applications/$id.desktop"  # the launcher's "Wake the saved machine"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/share/metainfo/$id.metainfo.xml"
# The same categories in both.
desktop=$(sed -n 's/^Categories=//p' "$prefix/share/applications/$id.desktop" | tr ';' '\n' | sed '/^$/d' | sort | tr '\n' ' ')
meta=$(sed -n 's:.*<category>\(.*\)</category>.*:\1:p' "$prefix/share/metainfo/$id.metainfo.xml" | sort | tr '\n' ' ')
[[ "$desktop" == "$meta" ]] || { echo "categories differ: $desktop / $meta" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ "$(identify -format '%w %h' "$png")" == "$size $size" ]] || { echo "$png is not $size px" >&2; exit 1; }
  # Crisp: fully transparent, or one of the icon's own colours.
  colours=$(convert "$png" -unique-colors -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{8\}\).*/\1/p' | sort -u)
  for colour in $colours; do
    case $colour in
      *00 | \#000000FF | \#000080FF | \#00FF00FF | \#808080FF) ;;
      *) echo "$png has the blended colour $colour" >&2; exit 1 ;;
    esac
  done
done

if readelf -d "$prefix/bin/vekkar" | grep -E 'R(UN)?PATH' | grep -q ORIGIN; then
  echo "the installed program has a RUNPATH with \$ORIGIN" >&2
  exit 1
fi
echo "installed and valid: $id"

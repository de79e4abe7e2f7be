#!/usr/bin/env bash
# Fetches Steinberg's VST3 SDK (for its plug-in validator) as Debian trixie's source package,
# at exactly the version below, into third_party/vst3sdk. Every downloaded file must match the SHA-256 that trixie's signed
# source index lists for it. Safe to run again: a second run finds the tree in place and does
# nothing, without the network.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/debian.sh"
third="$root/third_party"
dl="$third/downloads"
sdk_dir="$third/vst3sdk"
stamp="$sdk_dir/.source-version"
# The validator must not change under us: a newer package in the index is not taken, and a tree
# unpacked from another version is replaced.
sdk_version="3.7.10.14+~4.13.3-4"

# The pinned version's record in the index: its version, then one "sha256 file" line per file.
source_record() {
  { private_apt_cache showsrc --only-source vst3sdk 2>/dev/null || true; } | awk -v want="$sdk_version" '
    /^Package:/          { if (found) exit }
    /^Version:/          { found = ($2 == want); if (found) print $2 }
    /^Checksums-Sha256:/ { on = found; next }
    /^[^ ]/              { on = 0 }
    on && NF == 3        { print $1 " " $3 }'
}

# Checks every listed file that is present; the orig tarballs must all be present.
verify_downloads() { # record lines "sha256 file"
  local sum name
  while read -r sum name; do
    if [ -f "$dl/$name" ]; then
      echo "$sum  $dl/$name" | sha256sum -c --quiet - || return 1
    elif [[ "$name" == *.orig*.tar.* ]]; then
      return 1
    fi
  done <<< "$1"
}

# The debian/ part may be missing from the archive; the orig tarballs alone then give the
# upstream layout: the main one at the top, each component in a folder named after it.
unpack_tarballs() { # record lines, destination
  local name component
  while read -r _ name; do
    case "$name" in
      *.orig.tar.*)
        tar -xf "$dl/$name" -C "$2" --strip-components=1 ;;
      *.orig-*.tar.*)
        component="${name#*.orig-}"
        component="${component%%.tar.*}"
        mkdir -p "$2/$component"
        tar -xf "$dl/$name" -C "$2/$component" --strip-components=1 ;;
    esac
  done <<< "$1"
}

if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$sdk_version" ] && [ -f "$sdk_dir/CMakeLists.txt" ]; then
  exit 0
fi

mkdir -p "$dl"
private_apt_prepare
record=$(source_record)
if [ -z "$record" ]; then
  private_apt_get -qq update
  record=$(source_record)
fi
[ -n "$record" ] || { echo "fetch-vst3sdk: vst3sdk $sdk_version not found in trixie's source index" >&2; exit 1; }
version=$(head -n1 <<< "$record")
files=$(tail -n +2 <<< "$record")

if ! verify_downloads "$files" >/dev/null 2>&1; then
  # The archive may lack the .dsc and debian/ part, and apt-get then fails; what it did fetch
  # is checked below, and its messages are shown only if that check fails.
  apt_log=$(mktemp)
  trap 'rm -f "$apt_log"' EXIT
  (cd "$dl" && private_apt_get -qq source --download-only "vst3sdk=$version") >"$apt_log" 2>&1 || true
  verify_downloads "$files" || { cat "$apt_log" >&2; echo "fetch-vst3sdk: downloads incomplete or corrupt" >&2; exit 1; }
fi

rm -rf "$sdk_dir.tmp" "$sdk_dir"
dsc=$(awk '$2 ~ /\.dsc$/ { print $2 }' <<< "$files")
if awk '{ print $2 }' <<< "$files" | (cd "$dl" && xargs ls >/dev/null 2>&1); then
  dpkg-source --no-check -x "$dl/$dsc" "$sdk_dir.tmp" >/dev/null
  # dpkg-source leaves links to the orig tarballs beside the unpacked tree
  rm -f "$third"/vst3sdk_*.orig*.tar.*
else
  mkdir -p "$sdk_dir.tmp"
  unpack_tarballs "$files" "$sdk_dir.tmp"
fi
# A component name cannot hold a dot, but the SDK's build expects the folder as "public.sdk".
if [ -d "$sdk_dir.tmp/public-sdk" ] && [ ! -e "$sdk_dir.tmp/public.sdk" ]; then
  mv "$sdk_dir.tmp/public-sdk" "$sdk_dir.tmp/public.sdk"
fi
[ -f "$sdk_dir.tmp/public.sdk/CMakeLists.txt" ] || { echo "fetch-vst3sdk: unexpected source layout" >&2; exit 1; }
echo "$version" > "$sdk_dir.tmp/${stamp##*/}"
mv "$sdk_dir.tmp" "$sdk_dir"

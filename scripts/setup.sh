#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine and fetches JUCE 8.0.6 as Debian's
# source package into third_party/, verified by checksum. Safe to run again: a second run
# finds everything in place and does nothing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
third="$root/third_party"
juce_dir="$third/juce"
orig_name="juce_8.0.6+ds.orig.tar.xz"
orig_sha256="4126ec8066866a1ccbc9cdd2beac712fd51e55ac7f24d8fdc45077b187a358ef"

packages=(build-essential cmake pkg-config dpkg-dev xz-utils ca-certificates
          libasound2-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
          libxcomposite-dev libfreetype-dev libfontconfig-dev zlib1g-dev libpng-dev libjpeg-dev
          googletest libgtest-dev libbenchmark-dev xvfb xauth ccache fonts-dejavu-core)

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo_if_needed apt-get update -qq
    DEBIAN_FRONTEND=noninteractive sudo_if_needed apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# The Debian archive the machine already uses: the first non-security URI of its apt sources.
debian_archive_uri() {
  local uri=""
  shopt -s nullglob
  for f in /etc/apt/sources.list.d/*.sources; do
    uri=$(awk '
      /^URIs:/   { u=$2 }
      /^Suites:/ { s=$0 }
      /^$/       { if (u != "" && s !~ /security/) { print u; exit } u=""; s="" }
      END        { if (u != "" && s !~ /security/) print u }' "$f" | head -n1)
    [ -n "$uri" ] && break
  done
  if [ -z "$uri" ]; then
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      uri=$(awk '$1 == "deb" && $0 !~ /security/ {
                   for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' "$f" | head -n1)
      [ -n "$uri" ] && break
    done
  fi
  shopt -u nullglob
  [ -n "$uri" ] || { echo "setup: no Debian archive found in the apt sources" >&2; exit 1; }
  echo "${uri%/}"
}

verify_downloads() {
  local dsc="$1" dir
  dir=$(dirname "$dsc")
  echo "$orig_sha256  $dir/$orig_name" | sha256sum -c --quiet -
  awk '/^Checksums-Sha256:/ { on=1; next } /^[^ ]/ { on=0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" \
    | (cd "$dir" && sha256sum -c --quiet -)
}

fetch_juce() {
  local dl="$third/downloads" state="$third/apt-state"
  mkdir -p "$dl" "$state/lists/partial" "$state/cache/archives/partial"
  local dsc
  dsc=$(ls "$dl"/juce_8.0.6*.dsc 2>/dev/null | head -n1 || true)
  if [ -z "$dsc" ]; then
    local uri
    uri=$(debian_archive_uri)
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main" > "$state/sources.list"
    local opts=(-o Dir::Etc::sourcelist="$state/sources.list" -o Dir::Etc::sourceparts=/nonexistent
                -o Dir::State::Lists="$state/lists" -o Dir::Cache="$state/cache"
                -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" -qq update
    (cd "$dl" && apt-get "${opts[@]}" -qq source --download-only juce)
    dsc=$(ls "$dl"/juce_8.0.6*.dsc | head -n1)
  fi
  verify_downloads "$dsc"
  rm -rf "$juce_dir.tmp"
  dpkg-source --no-check -x "$dsc" "$juce_dir.tmp" >/dev/null
  mv "$juce_dir.tmp" "$juce_dir"
  # dpkg-source leaves a link to the orig tarball beside the unpacked tree
  rm -f "$third/$orig_name"
}

install_packages
if [ ! -f "$juce_dir/CMakeLists.txt" ]; then
  fetch_juce
fi

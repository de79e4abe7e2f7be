#!/usr/bin/env bash
# Installs what the build needs on a Debian 12 machine and fetches JUCE 8.0.6 as Debian's
# source package at exactly the version below into third_party/, verified by checksum. Safe to run again: a second run
# finds everything in place and does nothing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/debian.sh"
third="$root/third_party"
juce_dir="$third/juce"
juce_version="8.0.6+ds-2"
dsc_name="juce_${juce_version}.dsc"
dsc_sha256="875f60aa9810331de2b41dcc3b2d3af86dbcb8bbb4571b30d26e34cc3f96db58"
orig_name="juce_8.0.6+ds.orig.tar.xz"
orig_sha256="4126ec8066866a1ccbc9cdd2beac712fd51e55ac7f24d8fdc45077b187a358ef"

packages=(build-essential cmake pkg-config dpkg-dev xz-utils ca-certificates
          libasound2-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
          libxcomposite-dev libfreetype-dev libfontconfig-dev zlib1g-dev libpng-dev libjpeg-dev
          googletest libgtest-dev libbenchmark-dev xvfb xauth ccache fonts-dejavu-core)
packages+=(fonts-open-sans) # the editor's one font family (editor/look/UiFont.h)
packages+=(clang libclang-rt-14-dev) # the fuzz targets (scripts/fuzz.sh): clang with libFuzzer
packages+=(libxsimd-dev)              # the render's vector maths (header-only)
packages+=(locales) # the definitions localedef builds the tests' comma-decimal locale from

verify_downloads() {
  local dsc="$1" dir
  dir=$(dirname "$dsc")
  echo "$dsc_sha256  $dsc" | sha256sum -c --quiet -
  echo "$orig_sha256  $dir/$orig_name" | sha256sum -c --quiet -
  awk '/^Checksums-Sha256:/ { on=1; next } /^[^ ]/ { on=0 } on && NF == 3 { print $1 "  " $3 }' "$dsc" \
    | (cd "$dir" && sha256sum -c --quiet -)
}

fetch_juce() {
  local dl="$third/downloads"
  mkdir -p "$dl"
  local dsc="$dl/$dsc_name"
  if [ ! -f "$dsc" ]; then
    private_apt_update
    (cd "$dl" && private_apt_get -qq source --download-only "juce=$juce_version")
  fi
  verify_downloads "$dsc"
  rm -rf "$juce_dir.tmp"
  dpkg-source --no-check -x "$dsc" "$juce_dir.tmp" >/dev/null
  mv "$juce_dir.tmp" "$juce_dir"
  # dpkg-source leaves a link to the orig tarball beside the unpacked tree
  rm -f "$third/$orig_name"
}

install_packages "${packages[@]}"
if [ ! -f "$juce_dir/CMakeLists.txt" ]; then
  fetch_juce
fi

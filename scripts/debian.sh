# Shared by the scripts that install Debian packages or fetch Debian source packages. Source
# packages come from trixie through a private apt state in third_party/apt-state, so the
# machine's own apt configuration is never changed. Expects $root to be set.
apt_state="$root/third_party/apt-state"

sudo_if_needed() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() { # package...
  local missing=()
  for p in "$@"; do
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

# Points the private apt state at trixie's sources on the machine's archive. Reads only local
# files; fetching the index is private_apt_update's job.
private_apt_prepare() {
  mkdir -p "$apt_state/lists/partial" "$apt_state/cache/archives/partial"
  local uri
  uri=$(debian_archive_uri)
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri trixie main" > "$apt_state/sources.list"
}

private_apt_options=(-o Dir::Etc::sourcelist="$apt_state/sources.list" -o Dir::Etc::sourceparts=/nonexistent
                     -o Dir::State::Lists="$apt_state/lists" -o Dir::Cache="$apt_state/cache"
                     -o APT::Get::List-Cleanup=0 -o APT::Sandbox::User=root)

private_apt_get() { apt-get "${private_apt_options[@]}" "$@"; }
private_apt_cache() { apt-cache "${private_apt_options[@]}" "$@"; }
private_apt_update() { private_apt_prepare; private_apt_get -qq update; }

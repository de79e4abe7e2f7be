# Shared set-up of the build scripts: install what is missing, then configure one build tree.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
# Build trees in different folders share one compiler cache.
export CCACHE_NOHASHDIR=1
export CCACHE_BASEDIR="$root"

bash "$root/scripts/setup.sh"

configure() { # build-dir, extra cmake arguments...
  local dir="$1"; shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
}

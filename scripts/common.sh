# Shared by the commands in this folder. PRESET picks a preset of CMakePresets.json; the default is release.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${PRESET:-release}
build=$root/build/$preset

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# Installs those of the packages in packages.txt, and of the arguments, that are missing.
install_packages() {
  local package missing=() as_root=()
  for package in $(grep -v '^#' "$root/scripts/packages.txt") "$@"; do
    [[ $(dpkg-query -Wf '${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  echo "Installing ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure() {
  (cd "$root" && cmake --preset "$preset" --log-level=WARNING >/dev/null)
}

build_targets() {
  cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target "$@"
}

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

# Options of the sanitizers' run-time, for the presets that have them: suppressions, stack traces, and with an
# argument, reports written to files that begin with it instead of to standard error.
sanitizer_environment() {
  local supp=$root/scripts/sanitizers log=${1:+:log_path=$1}
  case $preset in
    asan)
      export ASAN_OPTIONS="handle_abort=1:detect_leaks=1$log"
      export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS="print_stacktrace=1$log"
      ;;
    tsan) export TSAN_OPTIONS="suppressions=$supp/tsan.supp:print_suppressions=0:second_deadlock_stack=1$log" ;;
  esac
}

# Shared by the commands in this folder. PRESET picks a preset of CMakePresets.json; the default is release.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${PRESET:-release}
build=$root/build/$preset

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# Installs those of the packages in packages.txt, and of the arguments, that are missing, and those that must come from
# a suite where the installed ones are older than they must be. When nothing is to be done it asks dpkg once and
# nothing else, offline.
install_packages() {
  local line name suite version status lines=() missing=() as_root=()
  local -A have=() least=() from=()
  while read -r line; do
    [[ -n $line && $line != '#'* ]] || continue
    lines+=("$line")
  done < <(cat "$root/scripts/packages.txt"; (($#)) && printf '%s\n' "$@")
  # A package that dpkg does not know at all is left out of its answer.
  while read -r name status version; do
    [[ $status != installed ]] || have[$name]=$version
  done < <(dpkg-query -Wf '${Package} ${db:Status-Status} ${Version}\n' "${lines[@]%%[[:space:]]*}" 2>/dev/null)
  for line in "${lines[@]}"; do
    read -r name suite version <<<"$line"
    if [[ -z $suite ]]; then
      [[ -n ${have[$name]:-} ]] || missing+=("$name")
    elif [[ -z ${have[$name]:-} ]] || ! dpkg --compare-versions "${have[$name]}" ge "$version"; then
      from[$suite]+=" $name"
      least[$name]=$version
    fi
  done
  ((${#missing[@]} + ${#from[@]})) || return 0
  ((EUID == 0)) || as_root=(sudo)
  for suite in "${!from[@]}"; do
    # Apt takes a package of a backports suite only when it is asked for one. Which suites its sources name apt says
    # itself, without those that are commented out or disabled there.
    grep -qxF -- "$suite" <(apt-get indextargets --no-release-info --format "\$(RELEASE)") && continue
    echo "Adding Debian's suite $suite to apt's sources"
    printf '%s\n' 'Types: deb' 'URIs: http://deb.debian.org/debian' "Suites: $suite" 'Components: main' \
      'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${as_root[@]}" tee "/etc/apt/sources.list.d/$suite.sources" >/dev/null
  done
  "${as_root[@]}" apt-get update -qq
  if ((${#missing[@]})); then
    echo "Installing ${missing[*]}"
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  for suite in "${!from[@]}"; do
    echo "Installing${from[$suite]} from $suite"
    # shellcheck disable=SC2086
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -t "$suite" \
      ${from[$suite]}
    for name in ${from[$suite]}; do
      version=$(dpkg-query -Wf '${Version}' "$name" 2>/dev/null) || true
      dpkg --compare-versions "$version" ge "${least[$name]}" ||
        fail "$suite gave $name ${version:-nothing}, and it must be ${least[$name]} or newer"
    done
  done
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

#!/usr/bin/env bash
# Checks that the Debian packages of one make target's set-up are installed.
#   setup.sh NAME PACKAGE...      (NAME: the make target, in its messages)
# As root the missing ones are installed with apt-get; otherwise the exact apt-get line is
# printed and the set-up stops. Nothing is printed when everything is there.
set -euo pipefail
name=$1
shift
# Names that installed packages provide count as installed (a node.js build that carries npm).
provided=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ { gsub(/\([^)]*\)/, "", $2); gsub(/,/, " ", $2); printf "%s ", $2 }') "
missing=()
declare -A seen=()
for pkg in "$@"; do
  [[ -z "${seen[$pkg]:-}" ]] || continue
  seen[$pkg]=1
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" || "$provided" == *" $pkg "* ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ $(id -u) -eq 0 ]]; then
  echo "$name: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # Several set-ups may run at once (two checkouts building): wait for apt's lock.
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "$name: missing Debian packages. Run this, then try again:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

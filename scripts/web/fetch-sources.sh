#!/usr/bin/env bash
# Fetches the Debian source packages the browser build compiles with emscripten (SDL2,
# SDL2_mixer, Dear ImGui, ICU) into the web cache folder; build-deps.sh builds them there.
#
# apt-get source needs a deb-src line. When the machine has none, and only as root, this adds
# a deb-src twin of the machine's Debian apt sources in a file of its own,
# /etc/apt/sources.list.d/spinville-deb-src.sources (delete it to undo), and updates apt's lists.
set -euo pipefail
source "$(dirname "$0")/web-env.sh"

SOURCE_PACKAGES=(libsdl2 libsdl2-mixer imgui icu)
TWIN=/etc/apt/sources.list.d/spinville-deb-src.sources

# apt knows the source of every package (grep reads all: with -q, apt-cache would die of SIGPIPE).
have_sources() {
  local found
  found=$(apt-cache showsrc "${SOURCE_PACKAGES[@]}" 2>/dev/null | grep '^Package:' | sort -u | wc -l)
  [[ "$found" -ge ${#SOURCE_PACKAGES[@]} ]]
}

# Every Debian stanza of the machine's deb822 sources, and every "deb" line of the one-line
# format, again as deb-src.
write_twin() {
  local tmp
  tmp=$(mktemp)
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$file" && "$file" != "$TWIN" ]] || continue
    awk 'BEGIN { RS=""; ORS="\n\n" }
         /Types:[^\n]*deb([ \n]|$)/ && /URIs:[^\n]*debian/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$tmp"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$file" ]] || continue
    awk '$1 == "deb" && /debian/ {
           uri = ""; for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && uri == "") { uri = i }
           if (uri) { printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $uri, $(uri + 1)
                      for (i = uri + 2; i <= NF; i++) printf " %s", $i; printf "\n\n" } }' \
        "$file" >>"$tmp"
  done
  if [[ ! -s "$tmp" ]]; then
    rm -f "$tmp"
    echo "setup: no Debian apt source found to twin as deb-src" >&2
    exit 1
  fi
  install -m 0644 "$tmp" "$TWIN"
  rm -f "$tmp"
}

if ! have_sources; then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: the browser build needs Debian's source packages, and apt has no deb-src source." >&2
    echo "  Run 'sudo make setup-web' once (it adds $TWIN), or add a deb-src line yourself." >&2
    exit 1
  fi
  echo "setup: adding $TWIN (a deb-src twin of the Debian apt sources, for the browser build)"
  write_twin
  apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

mkdir -p "$WEB_SOURCES"
exec 9>"$WEB_SOURCES/.lock"
flock 9
cd "$WEB_SOURCES"
for pkg in "${SOURCE_PACKAGES[@]}"; do
  version=$(apt-cache showsrc "$pkg" | awk '/^Version:/ { print $2; exit }')
  upstream=${version#*:}
  upstream=${upstream%-*}
  if compgen -G "${pkg}-${upstream}*/" >/dev/null; then
    continue
  fi
  echo "setup: fetching the source package $pkg $version"
  apt-get source -qq "$pkg=$version" >/dev/null 2>"$pkg.log" || { cat "$pkg.log" >&2; exit 1; }
done

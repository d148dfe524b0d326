#!/usr/bin/env bash
# A player's first run on a fresh machine: builds a minimal Debian 12 (bookworm) root with
# mmdebstrap in a scratch folder, copies a clean clone of this checkout's last commit into it,
# and inside it, as root, runs `make play` up to the game's first frame on the offscreen video
# driver, then `make test`. Each step is timed; its output goes to a log in the scratch folder.
#
#   sudo scripts/fresh-debian.sh [--play-only] [--keep] [SCRATCH]
#
# SCRATCH defaults to /var/tmp/spinville-fresh (about 7 GB once make test has run); an earlier
# root there is replaced. --play-only stops after the first frame; --keep leaves the root in
# place afterwards (it is removed by default, whatever the outcome).
#
# Of the host only what reaching the package registries needs is copied in: its Debian apt
# sources (not the deb-src twin the browser build's set-up writes), its apt proxy settings, its
# CA certificates, its npm configuration and its proxy variables. The root holds Debian's
# minimal system and make; whatever else the game needs, its own set-up must install.
#
# It needs root (mmdebstrap makes files owned by root, chroot enters them) and mount
# namespaces (/proc, /sys and /dev are mounted in one of its own, which goes when it ends); it
# says why and stops where either is missing. It downloads a whole system: it is not part of
# make test.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
play_only=0 keep=0
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --play-only) play_only=1 ;;
    --keep) keep=1 ;;
    *) echo "usage: $0 [--play-only] [--keep] [SCRATCH]" >&2; exit 2 ;;
  esac
  shift
done
scratch=${1:-/var/tmp/spinville-fresh}
root=$scratch/root

say() { echo "fresh-debian: $*"; }
die() { echo "fresh-debian: $*" >&2; exit 1; }

[[ $(id -u) -eq 0 ]] || die "needs root (mmdebstrap makes a root file system owned by root, and chroot enters it): run it with sudo"
unshare --mount --propagation private true 2>/dev/null ||
  die "cannot make a mount namespace here (a container without CAP_SYS_ADMIN?): /proc and /dev cannot be mounted for the root"
command -v git >/dev/null || die "git is missing (apt-get install git): the clean clone needs it"
bash "$repo/scripts/setup.sh" fresh-debian mmdebstrap

# The mounts live in a namespace of their own and vanish with it, even when a step fails.
run_inside() {
  local -a env=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin)
  local var
  for var in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [[ -n "${!var:-}" ]] && env+=("$var=${!var}")
  done
  unshare --mount --pid --fork --propagation private bash -c '
    root=$1; shift
    mount --bind "$root" "$root"  # a mount point, as / is on a machine (tests mount below it)
    mount --rbind /dev "$root/dev"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    exec chroot "$root" /usr/bin/env -i "$@"' bash "$root" "${env[@]}" "$@"
}

cleanup() {
  if [[ $keep -eq 0 && -e "$marker" && -d "$root" ]]; then rm -rf --one-file-system "$root"; fi
}

# The host's Debian sources, and the apt settings that name a proxy.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [[ -s "$file" && "$(basename "$file")" != spinville-deb-src.sources ]] || continue
  grep -q '^[^#]*debian' "$file" && sources+=("$file")
done
[[ ${#sources[@]} -gt 0 ]] || die "the host has no Debian apt source to copy in"
aptopts=()
for file in /etc/apt/apt.conf /etc/apt/apt.conf.d/*; do
  [[ -f "$file" ]] && grep -qi 'proxy' "$file" && aptopts+=("--aptopt=$file")
done

# Only a folder this script made is ever emptied: a mistyped SCRATCH (/, a home) is refused.
marker=$scratch/.spinville-fresh
if [[ -e "$scratch" && ! -e "$marker" && -n "$(ls -A "$scratch" 2>/dev/null)" ]]; then
  die "$scratch is not empty and was not made by this script: name a new or empty folder"
fi
mkdir -p "$scratch"
touch "$marker"
trap cleanup EXIT
rm -rf --one-file-system "$root"
say "a minimal bookworm root in $root"
started=$SECONDS
mmdebstrap --quiet --variant=minbase --include=make "${aptopts[@]}" bookworm "$root" "${sources[@]}" \
  >"$scratch/mmdebstrap.log" 2>&1 || { tail -n 30 "$scratch/mmdebstrap.log" >&2; die "mmdebstrap failed"; }
say "root made in $((SECONDS - started)) s"

# CA certificates: the bundle as it is, and the host's own authorities where Debian's
# ca-certificates will fold them in once the set-up installs it.
install -d "$root/etc/ssl/certs" "$root/usr/local/share/ca-certificates"
[[ -f /etc/ssl/certs/ca-certificates.crt ]] && cp /etc/ssl/certs/ca-certificates.crt "$root/etc/ssl/certs/"
cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/" 2>/dev/null || true
# npm: the user's configuration, and the global one (Debian's npm reads /etc/npmrc).
[[ -f "$HOME/.npmrc" ]] && cp "$HOME/.npmrc" "$root/root/.npmrc"
for file in /etc/npmrc /usr/etc/npmrc /usr/local/etc/npmrc; do
  [[ -f "$file" ]] && cat "$file" >>"$root/etc/npmrc"
done

# A clean clone of the checkout's last commit (uncommitted changes and ignored files stay out).
head=$(git -C "$repo" rev-parse HEAD)
git clone --quiet --no-checkout --no-hardlinks "$repo" "$root/root/spinville"
git -C "$root/root/spinville" checkout --quiet --detach "$head"
say "clone of $(git -C "$repo" log -1 --format='%h %s' | cut -c1-70)"

step() {  # step NAME COMMAND...: runs COMMAND in the root's checkout, logs and times it
  local name=$1 status=0
  shift
  say "$name: started (log: $scratch/$name.log)"
  local t0=$SECONDS
  run_inside bash -c 'cd /root/spinville && exec "$@"' bash "$@" >"$scratch/$name.log" 2>&1 || status=$?
  local took=$((SECONDS - t0))
  if [[ $status -ne 0 ]]; then
    tail -n 40 "$scratch/$name.log" >&2
    die "$name failed after $((took / 60)) min $((took % 60)) s (status $status)"
  fi
  say "$name: done in $((took / 60)) min $((took % 60)) s"
}

# The frame benchmark stops after the first frame of each of the two scenes.
step make-play env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  make play ARGS='--benchmark-frames 1'
grep -q '^start to first frame:' "$scratch/make-play.log" || die "make play drew no frame (see $scratch/make-play.log)"
say "$(grep '^start to first frame:' "$scratch/make-play.log")"
[[ $play_only -eq 1 ]] && exit 0
step make-test make test
say "$(grep -E 'tests passed|tests failed' "$scratch/make-test.log" | tr '\n' ';')"

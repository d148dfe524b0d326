#!/usr/bin/env bash
# Removes the older copies of the browser build's libraries from the cache, once a new copy is
# complete: the cache keeps the new copy and the one used last before it (another checkout may
# still be on the previous sources), and drops every other web-deps-<hash> folder with its lock
# and half-built .work folder. A copy whose lock is held is being built or used right now and
# stays.
#   prune-cache.sh CACHE_DIR CURRENT_COPY
set -euo pipefail
cache=$1 current=${2%/}

# The other copies, most recently used first (build-deps.sh touches .complete at each use);
# an unfinished copy counts as the oldest.
others=()
while IFS= read -r dir; do
  [[ "$dir" != "$current" ]] && others+=("$dir")
done < <(
  for dir in "$cache"/web-deps-*/; do
    [[ -d "$dir" ]] || continue
    dir=${dir%/}
    dir=${dir%.work}
    stamp=$(stat -c %Y "$dir/.complete" 2>/dev/null || echo 0)
    echo "$stamp $dir"
  done | sort -rn -k1,1 | cut -d' ' -f2- | awk '!seen[$0]++')

previous=
for dir in "${others[@]}"; do
  if [[ -z "$previous" && -f "$dir/.complete" ]]; then
    previous=$dir
    continue
  fi
  (
    exec 9>"$dir.lock"
    flock -n 9 || { echo "web deps: $(basename "$dir") is in use, kept" >&2; exit 0; }
    rm -rf "$dir" "$dir.work"
    rm -f "$dir.lock"
    echo "web deps: removed the older copy $(basename "$dir")" >&2
  )
done

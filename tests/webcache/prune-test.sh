#!/usr/bin/env bash
# The browser build's library cache after a new copy is built: the new copy and the one used
# last before it stay, with the Debian sources; older copies, unfinished builds and their locks
# go; a copy whose lock another process holds stays.
#   prune-test.sh SOURCE_DIR
set -euo pipefail
prune=$1/scripts/web/prune-cache.sh
cache=$(mktemp -d)
trap 'rm -rf "$cache"' EXIT
failed=0
check() {  # check DESCRIPTION present|absent PATH
  local what=$1 want=$2 path=$cache/$3 have=absent
  [[ -e "$path" ]] && have=present
  if [[ "$have" != "$want" ]]; then
    echo "FAIL: $what: $3 is $have"
    failed=1
  fi
}
copy() {  # copy NAME AGE: a complete copy last used AGE ago
  mkdir -p "$cache/$1/lib"
  : >"$cache/$1.lock"
  touch -d "$2 ago" "$cache/$1/.complete"
}

copy web-deps-cccccccccccccccc "1 second"
copy web-deps-bbbbbbbbbbbbbbbb "1 day"
copy web-deps-aaaaaaaaaaaaaaaa "2 days"
copy web-deps-eeeeeeeeeeeeeeee "3 days"
# Built long ago but used since: it is the previous copy, not the older one.
copy web-deps-9999999999999999 "1 hour"
touch -d "1 year ago" "$cache/web-deps-9999999999999999"
mkdir -p "$cache/web-deps-dddddddddddddddd.work" "$cache/web-deps-ffffffffffffffff/lib" "$cache/web-src/icu-72.1"
: >"$cache/web-deps-dddddddddddddddd.lock"

exec 9>"$cache/web-deps-eeeeeeeeeeeeeeee.lock"
flock 9
bash "$prune" "$cache" "$cache/web-deps-cccccccccccccccc" 2>"$cache/prune.err"
exec 9>&-

while read -r what want path; do
  check "$what" "$want" "$path"
done <<'TABLE'
the-current-copy                 present web-deps-cccccccccccccccc/lib
the-copy-used-last-before-it     present web-deps-9999999999999999/lib
an-older-copy                    absent  web-deps-bbbbbbbbbbbbbbbb
the-oldest-copy                  absent  web-deps-aaaaaaaaaaaaaaaa
its-lock                         absent  web-deps-aaaaaaaaaaaaaaaa.lock
a-half-built-copy                absent  web-deps-dddddddddddddddd.work
its-lock                         absent  web-deps-dddddddddddddddd.lock
an-unfinished-copy               absent  web-deps-ffffffffffffffff
a-copy-in-use                    present web-deps-eeeeeeeeeeeeeeee/lib
the-debian-sources               present web-src/icu-72.1
TABLE
grep -q 'web-deps-eeeeeeeeeeeeeeee is in use, kept' "$cache/prune.err" ||
  { echo "FAIL: the copy in use is not named as kept:"; cat "$cache/prune.err"; failed=1; }

# Alone in the cache, the current copy stays and nothing is said.
rm -rf "${cache:?}"/*
copy web-deps-cccccccccccccccc "1 second"
bash "$prune" "$cache" "$cache/web-deps-cccccccccccccccc/" 2>"$cache/prune.err"
check the-only-copy present web-deps-cccccccccccccccc/lib
[[ ! -s "$cache/prune.err" ]] || { echo "FAIL: said for a lone copy:"; cat "$cache/prune.err"; failed=1; }

[[ $failed -eq 0 ]] && echo "web cache: pruned as expected"
exit $failed

# Shared by the install checks: a scratch folder removed at exit, and the skip status.
set -euo pipefail
SKIP=77
scratch=$(mktemp -d "${TMPDIR:-/tmp}/spinville-install-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
need() {  # need TOOL PACKAGE: skips the check with a clear line when TOOL is missing
  command -v "$1" >/dev/null || { echo "SKIP: $1 is missing (make setup installs $2)"; exit $SKIP; }
}

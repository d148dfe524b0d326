#!/usr/bin/env bash
# Installs the browser tests' node packages (tests/page: puppeteer-core, exactly as its lock file
# pins them) into tests/page/node_modules. No browser is downloaded: the tests drive the
# system's Chromium. Does nothing when the installed packages already match the lock file.
set -euo pipefail
cd "$(dirname "$0")/../../tests/page"
stamp=node_modules/.spinville-lock
if [[ -f $stamp ]] && cmp -s package-lock.json "$stamp"; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "setup: npm is missing (Debian package npm); the browser tests need it" >&2
  exit 1
fi
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$stamp"

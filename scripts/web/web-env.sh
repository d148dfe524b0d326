# Shared by the browser-build scripts: where the Debian sources and the built libraries live.
# The cache is outside every checkout so that several checkouts share one built copy.
WEB_CACHE=${SPINVILLE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/spinville}
WEB_SOURCES=$WEB_CACHE/web-src
# Debian's node does not search Debian's own module folder unless told to (emcc needs acorn).
export NODE_PATH=/usr/share/nodejs

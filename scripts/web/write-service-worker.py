#!/usr/bin/env python3
"""Writes the browser build's service worker: the list of every file the page loads and a cache
name made from a hash of their contents, so that each build caches its own files.

    write-service-worker.py TEMPLATE BUILD_DIR

TEMPLATE has @BUILD@ (the hash) and @FILES@ (a JSON list of addresses relative to the page);
the worker is written as BUILD_DIR/service-worker.js.
"""

import hashlib
import json
import os
import sys

# What the page loads, relative to the build folder; the icons are all of icons/.
PAGE_FILES = ["index.html", "tabs.js", "page.js", "manifest.webmanifest",
              "spinville.js", "spinville.wasm", "spinville.data",
              # fetched after the first frame
              "audio/music.wav"]


def build_files(build_dir):
    files = list(PAGE_FILES)
    icons = os.path.join(build_dir, "icons")
    if os.path.isdir(icons):
        files += sorted("icons/" + name for name in os.listdir(icons) if name.endswith(".png"))
    missing = [f for f in files if not os.path.isfile(os.path.join(build_dir, f))]
    if missing:
        sys.exit("write-service-worker: missing in %s: %s" % (build_dir, ", ".join(missing)))
    return files


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: write-service-worker.py TEMPLATE BUILD_DIR")
    template_path, build_dir = sys.argv[1], sys.argv[2]
    files = build_files(build_dir)
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(build_dir, name), "rb") as f:
            digest.update(f.read())
    with open(template_path, encoding="utf-8") as f:
        worker = f.read()
    # "./" is the page itself as the address bar names it.
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16])
    worker = worker.replace("@FILES@", json.dumps(["./"] + files))
    out = os.path.join(build_dir, "service-worker.js")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()

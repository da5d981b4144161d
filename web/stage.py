#!/usr/bin/env python3
"""Stages Tidetail's site: the page's files and the game's (tidetail.js, .wasm, .data) in one
folder, with the service worker stamped with the build's id (a hash of every staged file) and
the list of the files it caches at install."""
import argparse
import hashlib
import json
import shutil
from pathlib import Path

GAME_FILES = ["tidetail.js", "tidetail.wasm", "tidetail.data"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--page", required=True, type=Path, help="web/page: the page's own files")
    parser.add_argument("--game", required=True, type=Path, help="the folder of the linked game")
    parser.add_argument("--out", required=True, type=Path, help="the site folder to write")
    args = parser.parse_args()

    if args.out.exists():
        shutil.rmtree(args.out)
    args.out.mkdir(parents=True)
    staged = []
    for source in sorted(args.page.iterdir()):
        if source.name != "sw.js":
            shutil.copy2(source, args.out / source.name)
            staged.append(source.name)
    for name in GAME_FILES:
        shutil.copy2(args.game / name, args.out / name)
        staged.append(name)

    digest = hashlib.sha256()
    for name in sorted(staged):
        digest.update(name.encode() + b"\0" + (args.out / name).read_bytes())
    build_id = digest.hexdigest()[:16]
    worker = (args.page / "sw.js").read_text()
    files = ["./"] + sorted(staged)
    worker = worker.replace("'@BUILD_ID@'", json.dumps(build_id)).replace("@FILES@", json.dumps(files))
    (args.out / "sw.js").write_text(worker)
    (args.out / "build-id.txt").write_text(build_id + "\n")
    print(f"stage: {len(staged) + 1} files in {args.out}, build {build_id}")


if __name__ == "__main__":
    main()

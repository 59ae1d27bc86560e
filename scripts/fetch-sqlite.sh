#!/usr/bin/env bash
# Fetches the SQLite amalgamation for the Windows build from the npm registry (the copy that the
# better-sqlite3 package ships) and checks it against known hashes. Never committed to the tree.
set -euo pipefail
dest=${1:?usage: fetch-sqlite.sh DEST_DIR}
version=12.11.1
c_sha=60d2f39a3726cd6b9021da6f4e868608d66fbb6528a9f513dc8ffcc640493422
h_sha=9e69a1353a4288450b0d5239ede11fc7f1f4c8e5eb07491fc8317eacb5b7de7e

check() { echo "$2  $1" | sha256sum --check --status; }

if [ -f "$dest/sqlite3.c" ] && check "$dest/sqlite3.c" $c_sha && check "$dest/sqlite3.h" $h_sha; then
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
( cd "$work" && npm pack --silent "better-sqlite3@$version" >/dev/null && tar xzf "better-sqlite3-$version.tgz" )
src="$work/package/deps/sqlite3"
check "$src/sqlite3.c" $c_sha || { echo "sqlite3.c: SHA-256 mismatch" >&2; exit 1; }
check "$src/sqlite3.h" $h_sha || { echo "sqlite3.h: SHA-256 mismatch" >&2; exit 1; }
mkdir -p "$dest"
cp "$src/sqlite3.c" "$src/sqlite3.h" "$dest/"

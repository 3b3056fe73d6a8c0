#!/usr/bin/env bash
# The web build names what it serves by its bytes: the site made twice from the same tree is the
# same byte for byte, build id included; one changed byte in a served file (a language package)
# gives a new build id and a new address to that file alone, while every other file keeps its
# address (and its place in a returning player's caches).
# Usage: build_id.sh SOURCE_DIR WEB_BUILD_DIR
set -euo pipefail
src=$1 web=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTP_TESTS=OFF -DTP_BENCH=OFF >/dev/null
build() {
  cmake --build "$web" --target twinpath_web -j4 >"$tmp/build.log" 2>&1 || { tail -30 "$tmp/build.log"; exit 1; }
}
build
cp -r "$web/site" "$tmp/first"
# Everything the site is made of, made again: the smaller pictures, the packages, the program.
rm -rf "$web/web-assets.stamp" "$web/web-packages" "$web"/site/*
build
diff -r "$tmp/first" "$web/site" >"$tmp/diff" || { head -20 "$tmp/diff"; fail "the same tree built twice gave two sites"; }
id=$(cat "$tmp/first/build-id.txt")
echo "built twice: the same site, build id $id"

# The page lists each file with its version; the worker keeps each at that address.
versions() { grep -o "'[A-Za-z0-9.-]*': '[0-9a-f]*'" "$1/index.html" | tr -d "'" | sort; }
versions "$tmp/first" >"$tmp/first.versions"
[ "$(wc -l <"$tmp/first.versions")" -ge 10 ] || fail "the page lists $(wc -l <"$tmp/first.versions") files"
while read -r name version; do
  name=${name%:}
  [ "$(sha256sum "$tmp/first/$name" | cut -c1-12)" = "$version" ] || fail "$name is listed at version $version"
  [[ $name == screenshot-* ]] || grep -q "'$name?v=$version'" "$tmp/first/sw.js" || fail "the worker does not keep $name?v=$version"
done <"$tmp/first.versions"

# One byte more in a served file: the site written again from the changed folder.
app_id=$(sed -n 's/.*"id": "\([^"]*\)".*/\1/p' "$tmp/first/manifest.webmanifest")
rewrite() {
  cmake -DSITE="$1" -DWEB_SRC="$src/web" -DAPP_ID="$app_id" -DSCREENSHOTS="$tmp/first" \
        -P "$src/app/web/write_site.cmake"
}
cp -r "$tmp/first" "$tmp/same"
rewrite "$tmp/same"
[ "$(cat "$tmp/same/build-id.txt")" = "$id" ] || fail "the site written again from the same files has another id"
cp -r "$tmp/first" "$tmp/changed"
printf '\0' >>"$tmp/changed/twinpath-Chinese.data"
rewrite "$tmp/changed"
changed_id=$(cat "$tmp/changed/build-id.txt")
[ "$changed_id" != "$id" ] || fail "a changed byte of twinpath-Chinese.data left the build id $id"
versions "$tmp/changed" >"$tmp/changed.versions"
diff "$tmp/first.versions" "$tmp/changed.versions" >"$tmp/moved" || true
moved=$(grep -c '^>' "$tmp/moved" || true)
grep -q '^> twinpath-Chinese.data: ' "$tmp/moved" ||
  fail "twinpath-Chinese.data kept its address after its bytes changed"
[ "$moved" = 1 ] || fail "$moved files changed address for one changed file"
echo "one byte changed: build id $id -> $changed_id, twinpath-Chinese.data alone at a new address"

#!/usr/bin/env bash
# The web measurement of `make bench`: builds the game's web build and the yardstick page with
# emscripten (when out of date), installs the pinned playwright-core of the browser test, and
# measures both in Chromium (measure.mjs, and still.mjs for the still screens), then the game's
# memory over WEB_GAMES (100) games (memory.mjs).
# Usage: [JOBS=N] run.sh SOURCE_DIR OUT_DIR   (N build jobs; as many as processors when unset, as
# in the Makefile, which passes its own JOBS)
set -euo pipefail
src=$(cd "$1" && pwd) out=$2
jobs=${JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null || { echo "web measurement skipped: $tool not found"; exit 0; }
done
mkdir -p "$out"
web=$out/web yard=$out/yardstick
if [ ! -f "$web/CMakeCache.txt" ]; then
  emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTP_TESTS=OFF -DTP_BENCH=OFF >/dev/null
fi
# The player's page, and the test page that the still-screen figures drive to a board.
cmake --build "$web" --target twinpath_web twinpath_web_test -j"$jobs" >"$out/web-build.log" 2>&1 || { tail -40 "$out/web-build.log"; exit 1; }
if [ ! -f "$yard/CMakeCache.txt" ]; then
  emcmake cmake -S "$here" -B "$yard" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
fi
cmake --build "$yard" -j"$jobs" >"$out/yardstick-build.log" 2>&1 || { tail -40 "$out/yardstick-build.log"; exit 1; }

npm_dir="$out/npm"
browser_test="$src/tests/browser"
mkdir -p "$npm_dir"
if ! cmp -s "$browser_test/package-lock.json" "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  cp "$browser_test/package.json" "$browser_test/package-lock.json" "$browser_test/.npmrc" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund >/dev/null)
fi
node "$here/measure.mjs" --game "$web/site" --test-page "$web/site-test" --yardstick "$yard/site" --modules "$npm_dir" \
  --chromium "$(command -v chromium)" --loads "${WEB_LOADS:-5}"
exec node "$here/memory.mjs" --test-page "$web/site-test" --yardstick "$yard/site" --modules "$npm_dir" \
  --chromium "$(command -v chromium)" --games "${WEB_GAMES:-100}"

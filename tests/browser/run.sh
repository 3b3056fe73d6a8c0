#!/usr/bin/env bash
# Builds the web build's two pages (when out of date): the player's (site) and the test page with
# the test queries (site-test); checks that their minified scripts kept the names the page shares
# with them (shared_names.mjs); installs the pinned playwright-core from the lock file, plays the
# test page in Chromium and holds the player's page to having no test queries. Screenshots and
# figures go to OUT/shots.
# Usage: run.sh SOURCE_DIR WEB_BUILD_DIR OUT CHROMIUM APP_ID [SCREENS_DIR]
# APP_ID: the game's application id; SCREENS_DIR: where the screen tests left the install
# sheet's screenshots, if they ran.
set -euo pipefail
src=$1 web=$2 out=$3 chromium=$4 app_id=$5 screens=${6:-}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)

# Configured every time (quick once the cache is there): a folder made before a target was added
# would otherwise not know it.
emcmake cmake -S "$src" -B "$web" -DCMAKE_BUILD_TYPE=MinSizeRel -DTP_TESTS=OFF -DTP_BENCH=OFF \
  -DTP_WEB_SCREENSHOTS="$screens" >/dev/null
cmake --build "$web" --target twinpath_web twinpath_web_test -j4 >"$out/web-build.log" 2>&1 || { tail -40 "$out/web-build.log"; exit 1; }
# The program's script is minified: what the page, the tests and the browser share with it is
# still named in it.
node "$here/shared_names.mjs" "$src" "$web"

npm_dir="$out/npm"
mkdir -p "$npm_dir"
if ! cmp -s "$here/package-lock.json" "$npm_dir/package-lock.json" || [ ! -d "$npm_dir/node_modules/playwright-core" ]; then
  cp "$here/package.json" "$here/package-lock.json" "$here/.npmrc" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund >/dev/null)
fi

exec node "$here/play_test.mjs" --site "$web/site-test" --players-site "$web/site" --out "$out/shots" \
  --chromium "$chromium" --modules "$npm_dir" --screens "$screens" --app-id "$app_id"

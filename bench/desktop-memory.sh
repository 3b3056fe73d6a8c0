#!/usr/bin/env bash
# The desktop's memory over many games in `make bench`: the desktop program (twinpath-memory: the
# program a player runs, which prints its memory after each game) plays GAMES hard games back to
# back through the menu in one process (--play hard --games GAMES, --fast --fixed-dt), in a window
# under Xvfb, with a store of records of its own. After games 1, 10, 50 and the last: the
# resident set (VmRSS), its peak (VmHWM) and the heap in use, each beside its yardstick, the
# same figure after the first game in the same run; and the growth per game.
# Usage: desktop-memory.sh BUILD_DIR [GAMES]
set -euo pipefail
program=$1/app/twinpath-memory games=${2:-100}
for tool in xvfb-run "$program"; do
  command -v "$tool" >/dev/null || { echo "desktop memory skipped: $tool not found"; exit 0; }
done
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
start=$(date +%s)
# A game takes about half a second; a run that stops playing ends here.
lines=$(TWINPATH_DATA_DIR="$data" timeout $((games * 10 + 60)) xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$program" --play hard --games "$games" --fast --fixed-dt --quiet --seed 1 2>/dev/null | grep '^memory ') || true
seconds=$(($(date +%s) - start))
if [ "$(grep -c . <<<"$lines")" -lt "$games" ]; then
  echo "desktop memory: the run printed the figures of $(grep -c . <<<"$lines") games of $games"
  exit 1
fi
awk -v games="$games" -v seconds="$seconds" '
  function field(name,   i) { for (i = 2; i <= NF; ++i) if (index($i, name "=") == 1) return substr($i, length(name) + 2); }
  function least(key, from, to,   g, m) { m = -1; for (g = from; g <= to; ++g) if (m < 0 || v[key, g] < m) m = v[key, g]; return m }
  { g = field("game"); v["rss", g] = field("rss_kb"); v["peak", g] = field("peak_rss_kb"); v["heap", g] = field("heap_kb") }
  function row(name, game, yard, ratio, target) { printf "%-86s %12s %12s %8s %10s\n", name, game, yard, ratio, target }
  function mb(kb) { return sprintf("%.1f", kb / 1024) }
  END {
    printf "desktop memory over %d games: hard, 540x960 window under Xvfb (Mesa'"'"'s software rasteriser), --fast --fixed-dt, one process, %d s\n", games, seconds
    row("figure", "game", "yardstick", "ratio", "target")
    n = split("1 10 50 " games, shown, " ")
    for (k = 1; k <= 3; ++k) {
      key = k == 1 ? "rss" : k == 2 ? "peak" : "heap"
      what = k == 1 ? "RSS (VmRSS)" : k == 2 ? "peak RSS (VmHWM)" : "heap in use (malloc)"
      for (i = 1; i <= n; ++i) {
        s = shown[i]
        if (s > games || (i > 1 && s == shown[i - 1])) continue
        target = (k == 1 && s == games) ? "<= 1.02x" : ""
        row(what " after game " s ", MB (yardstick: after game 1)", mb(v[key, s]), mb(v[key, 1]),
            sprintf("%.2fx", v[key, s] / v[key, 1]), target)
      }
    }
    # The least of ten games takes out what a moment of a game holds, and leaves what stays.
    ten = games >= 20 ? 10 : int(games / 2)
    if (ten < 1) ten = 1
    for (k = 1; k <= 2; ++k) {
      key = k == 1 ? "rss" : "heap"
      grow[key] = (least(key, games - ten + 1, games) - least(key, 1, ten)) / (games > ten ? games - ten : 1)
      row((k == 1 ? "RSS" : "heap") " growth per game, least of games 1-" ten " to least of the last " ten ", KB",
          sprintf("%.1f", grow[key]), "", "", "<= 10")
    }
    met = v["rss", games] <= 1.02 * v["rss", 1] && grow["rss"] <= 10 && grow["heap"] <= 10
    printf "desktop memory target: flat over %d games (RSS after the last at most 1.02x the first, growing at most 10 KB a game): %s\n", games, met ? "met" : "NOT MET"
  }' <<<"$lines"

#!/usr/bin/env bash
# The desktop's still board in `make bench`: the program's measuring run (twinpath --measure) in a
# window under Xvfb, the hard board in play and nobody touching it, beside its yardstick (the same
# quads drawn again from the GPU's buffers after every frame): the whole process's CPU per frame.
# Usage: desktop.sh BUILD_DIR
set -euo pipefail
program=$1/app/twinpath
for tool in xvfb-run "$program"; do
  command -v "$tool" >/dev/null || { echo "desktop measurement skipped: $tool not found"; exit 0; }
done
line=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$program" --measure 2>/dev/null | grep '^measure ') ||
  { echo "desktop measurement: the measuring run printed no figures"; exit 1; }
echo "$line"
figure() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$line"; }
echo "desktop still board: hard, 540x960 window under Xvfb (Mesa's software rasteriser), $(figure frames) frames"
printf '%-66s %12s %12s %8s %10s\n' figure game yardstick ratio target
printf '%-66s %12s %12s %8s %10s\n' "whole-process CPU ms per frame ($(figure frames_drawn) of $(figure frames) drawn)" \
  "$(figure process_cpu_ms_mean)" "$(figure yardstick_process_cpu_ms_mean)" "$(figure process_cpu_over_yardstick)x" '<= 1.2x'
printf '%-66s %12s %12s\n' "CPU ms per frame, median (update, lists, submit)" \
  "$(figure cpu_ms_median)" "$(figure yardstick_static_draw_ms_median)"

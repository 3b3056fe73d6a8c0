#!/usr/bin/env bash
# Opens the game's window (called by `make play BUILD=dir`). Needs a display.
set -euo pipefail
BUILD="${1:-build}"
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
There is no display to open the game's window on ($DISPLAY and $WAYLAND_DISPLAY are unset).
Run `make play` inside a desktop session (or over `ssh -X`), or just try it on a virtual
display: `xvfb-run -a make play` (nothing is shown, but the game runs).
MSG
  exit 1
fi
exec "$BUILD/app/twinpath" "$@"

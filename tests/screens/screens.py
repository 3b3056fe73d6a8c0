#!/usr/bin/python3
"""Screen tests of the desktop program under Xvfb.

layout MODE WxH: plays to the menu, a selected tile, a drawn line, a shown hint and the final
    panel, writes each to a PNG and checks what must be where.
click: clicks two matching tiles with xdotool and expects them removed.
bonus: opens the bonus scene, clicks a card with xdotool and expects its face shown.
sound: plays through OpenAL Soft's wave-file driver and finds the start cue's clip in the WAV.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np
from PIL import Image

APP, ASSETS, OUT = sys.argv[1], sys.argv[2], sys.argv[3]


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def env_for(tmp):
    env = dict(os.environ)
    env["TWINPATH_DATA_DIR"] = os.path.join(tmp, "data")  # never the player's own store
    env.setdefault("LANG", "en_US.UTF-8")
    return env


def parse_hook(stdout):
    faces, texts, images, arrows = {}, {}, {}, {}
    for line in stdout.splitlines():
        parts = line.split(" ", 6)
        if parts[0] == "face":
            faces.setdefault(parts[1], []).append((float(parts[2]), float(parts[3]), parts[4]))
        elif parts[0] == "arrow":
            arrows.setdefault(parts[1], []).append((float(parts[2]), float(parts[3])))
        elif parts[0] == "text":
            rect = tuple(float(v) for v in parts[2:6])
            texts.setdefault(parts[1], []).append((rect, parts[6]))
        elif parts[0] == "image":
            rect = tuple(float(v) for v in parts[2:6])
            images.setdefault(parts[1], []).append((rect, parts[6]))
    return faces, texts, images, arrows


def inside(rect, w, h):
    x, y, rw, rh = rect
    return x >= 0 and y >= 0 and x + rw <= w + 0.5 and y + rh <= h + 0.5 and rw > 0 and rh > 0


def covered(pt, images):
    return any(r[0] <= pt[0] < r[0] + r[2] and r[1] <= pt[1] < r[1] + r[3] for r, _ in images)


def rgb(path):
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int32)


def face_colours(path):
    """Colours of the central half of a face picture, drawn on the tile's cream top."""
    im = np.asarray(Image.open(path).convert("RGBA")).astype(np.float32)
    h, w = im.shape[:2]
    c = im[h // 4:3 * h // 4, w // 4:3 * w // 4].reshape(-1, 4)
    a = c[:, 3:4] / 255.0
    box = np.array([255, 245, 219], dtype=np.float32)
    return (c[:, :3] * a + box * (1 - a)).astype(np.int32)


def check_layout(mode, size):
    w, h = (int(v) for v in size.split("x"))
    tmp = tempfile.mkdtemp(prefix="screens-")
    name = f"{mode}_{w}x{h}"
    moments = ("menu", "play", "selected", "line", "hint", "final")
    shots = {m: os.path.join(OUT, f"{name}_{m}.png") for m in moments}
    cmd = [APP, "--width", str(w), "--height", str(h), "--fixed-dt", "--fast", "--quiet", "--seed", "5",
           "--play", mode, "--test-hook", "--exit-after-shots"]
    for m, f in shots.items():
        cmd += ["--shot", f"{m}={f}"]
    r = subprocess.run(cmd, capture_output=True, text=True, env=env_for(tmp), timeout=240)
    if r.returncode != 0:
        fail(f"program exit {r.returncode}\n{r.stdout[-2000:]}\n{r.stderr[-2000:]}")
    faces, texts, images, arrows = parse_hook(r.stdout)
    for m, f in shots.items():
        if not os.path.exists(f):
            fail(f"no picture for {m}")
        if Image.open(f).size != (w, h):
            fail(f"{m}: picture is {Image.open(f).size}, window {w}x{h}")

    # Menu: the mode buttons' captions are on screen.
    menu_texts = {t for _, t in texts.get("menu", [])}
    for caption in ("Easy", "Hard", "Help"):
        found = [r for r, t in texts.get("menu", []) if t.endswith("|" + caption)]
        if not found or not inside(found[0], w, h):
            fail(f"menu: caption {caption} missing or outside the window: {menu_texts}")

    # Play: the whole board is in the window, and at each face's projected centre the screen shows
    # that face's picture, not the ground.
    ground = rgb_mean(os.path.join(ASSETS, "General/ground_grass.png"))
    for moment in ("play", "selected"):
        pic = rgb(shots[moment])
        fs = faces.get(moment, [])
        if len(fs) < 10:
            fail(f"{moment}: only {len(fs)} tile faces")
        for x, y, f in fs:
            if not (0 <= x < w and 0 <= y < h):
                fail(f"{moment}: a tile at ({x:.0f}, {y:.0f}) lies outside the window")
        checked = bad = 0
        for x, y, f in fs:
            if covered((x, y), images.get(moment, [])):
                continue
            px = pic[int(y), int(x)]
            colours = face_colours(os.path.join(ASSETS, f))
            near = np.min(np.abs(colours - px).sum(axis=1))
            checked += 1
            if near > 60 or np.abs(px - ground).sum() < 40:
                bad += 1
        if checked < 10 or bad > checked // 10:
            fail(f"{moment}: {bad} of {checked} face centres do not show their picture")

    # Line: the connection line's colour appears after the pair is removed, not before.
    def cyan(p):
        return int(((p[:, :, 0] < 60) & (p[:, :, 1] > 150) & (p[:, :, 2] > 150) &
                    (np.abs(p[:, :, 1] - p[:, :, 2]) < 30)).sum())
    before, after = cyan(rgb(shots["play"])), cyan(rgb(shots["line"]))
    if after < before + (w // 540) * 150:
        fail(f"line: {after} line-coloured pixels against {before} before")

    # Hint: at each arrow's projected centre the screen shows the arrow's colour.
    arrow = dominant(os.path.join(ASSETS, "General/hint_arrow.png"))
    pic = rgb(shots["hint"])
    pts = arrows.get("hint", [])
    if len(pts) != 2:
        fail(f"hint: {len(pts)} hint arrows shown")
    for x, y in pts:
        if not (0 <= x < w and 0 <= y < h):
            fail(f"hint: arrow at ({x:.0f}, {y:.0f}) outside the window")
        patch = pic[max(0, int(y) - 2):int(y) + 3, max(0, int(x) - 2):int(x) + 3].reshape(-1, 3)
        if np.min(np.abs(patch - arrow).sum(axis=1)) > 90:
            fail(f"hint: no arrow drawn at ({x:.0f}, {y:.0f}): {patch[0]} against {arrow}")

    # Final panel: the game time label and its buttons lie inside the window.
    final = texts.get("final", [])
    times = [r for r, t in final if re.search(r"\|\d\d:\d\d$", t)]
    if not times or not all(inside(r, w, h) for r in times):
        fail(f"final: time label missing or outside: {final}")
    for caption in ("Again", "Home"):
        if not any(t.endswith("|" + caption) and inside(r, w, h) for r, t in final):
            fail(f"final: {caption} missing or outside")
    # The stars on the frame's foot are not hidden under the panel's buttons or labels.
    frames = [r for r, n in images.get("final", []) if n == "FrameImage"]
    if not frames:
        fail("final: no frame image")
    stars = star_box(os.path.join(ASSETS, "Sprite/Mahjong/MainMenu/done_clear.png"), frames[0])
    on_panel = [(r, t) for r, t in final if r[1] >= frames[0][1]]
    on_panel += [(r, n) for r, n in images.get("final", []) if n in ("PbAgain", "PbHome")]
    for r, what in on_panel:
        if overlap(r, stars):
            fail(f"final: {what} at {r} covers the stars at {stars}")
    print("ok", name)


def star_box(path, frame):
    """Screen rectangle around the gold stars in the lower half of the final panel's frame."""
    im = np.asarray(Image.open(path).convert("RGBA")).astype(np.int32)
    ih, iw = im.shape[:2]
    gold = (np.abs(im[:, :, :3] - np.array([255, 196, 48])).sum(axis=2) < 40) & (im[:, :, 3] > 200)
    gold[:ih // 2] = False
    ys, xs = np.nonzero(gold)
    if len(xs) == 0:
        fail("final: no stars in the frame picture")
    fx, fy, fw, fh = frame
    return (fx + xs.min() * fw / iw, fy + ys.min() * fh / ih,
            (xs.max() - xs.min() + 1) * fw / iw, (ys.max() - ys.min() + 1) * fh / ih)


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def rgb_mean(path):
    im = np.asarray(Image.open(path).convert("RGB")).astype(np.int32)
    return im.reshape(-1, 3).mean(axis=0).astype(np.int32)


def dominant(path):
    im = np.asarray(Image.open(path).convert("RGBA")).reshape(-1, 4)
    opaque = im[im[:, 3] > 200][:, :3] // 16 * 16 + 8
    values, counts = np.unique(opaque, axis=0, return_counts=True)
    return values[np.argmax(counts)].astype(np.int32)


def check_click():
    tmp = tempfile.mkdtemp(prefix="click-")
    p = subprocess.Popen([APP, "--play", "easy", "--test-hook", "--quiet", "--seed", "9", "--frames", "3600"],
                         stdout=subprocess.PIPE, text=True, env=env_for(tmp))
    window, pair, tiles = None, None, None
    deadline = time.time() + 90
    try:
        for line in p.stdout:
            parts = line.split()
            if parts[0] == "window":
                window = parts[1]
            elif parts[0] == "tiles":
                n = int(parts[1])
                if pair and tiles is not None and n == tiles - 2:
                    print("ok click: tiles", tiles, "->", n)
                    return
                if not pair:
                    tiles = n
            elif parts[0] == "pair" and not pair and tiles:
                pair = [int(v) for v in parts[1:5]]
                for x, y in ((pair[0], pair[1]), (pair[2], pair[3])):
                    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"],
                                   check=True)
                    time.sleep(0.6)
            if time.time() > deadline:
                break
        fail(f"the pair was not removed (tiles {tiles}, pair {pair})")
    finally:
        p.kill()
        p.wait()


def check_bonus():
    """The bonus scene opens on its own, shows the card backs, and a click turns the card over."""
    tmp = tempfile.mkdtemp(prefix="bonus-")
    before, after = os.path.join(tmp, "before.png"), os.path.join(OUT, "bonus_open.png")
    shown = os.path.join(OUT, "bonus.png")
    p = subprocess.Popen([APP, "--scene", "Bonus", "--test-hook", "--quiet", "--seed", "3", "--frames", "300",
                          "--shot", f"f30={before}", "--screenshot", after],
                         stdout=subprocess.PIPE, text=True, env=env_for(tmp))
    try:
        window = None
        for line in p.stdout:
            parts = line.split()
            if parts and parts[0] == "window":
                window = parts[1]
            if parts and parts[0] == "shot":
                break
        if not window or not os.path.exists(before):
            fail("the bonus scene did not show")
        pic = rgb(before)
        Image.fromarray(pic.astype(np.uint8)).save(shown)
        back = dominant(os.path.join(ASSETS, "Bonus/card_back.png"))
        blue = np.abs(pic - back).sum(axis=2) < 60
        cols = np.nonzero(blue.sum(axis=0) > 20)[0]
        if len(cols) < 40:
            fail(f"bonus: no card backs on screen ({len(cols)} columns of their colour)")
        # The leftmost card: the first run of columns holding the back's colour.
        end = cols[0]
        while end + 1 < pic.shape[1] and blue[:, end + 1].sum() > 20:
            end += 1
        rows = np.nonzero(blue[:, cols[0]:end + 1].sum(axis=1) > 0)[0]
        x, y = (cols[0] + end) // 2, (rows[0] + rows[-1]) // 2
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], check=True)
        p.stdout.read()
        p.wait(timeout=60)
    finally:
        if p.poll() is None:
            p.kill()
            p.wait()
    if p.returncode != 0 or not os.path.exists(after):
        fail(f"bonus: program exit {p.returncode}")
    card = (slice(rows[0], rows[-1] + 1), slice(cols[0], end + 1))
    was = float(blue[card].mean())
    now = float((np.abs(rgb(after)[card] - back).sum(axis=2) < 60).mean())
    if not (was > 0.4 and now < was / 3):
        fail(f"bonus: the clicked card still shows its back ({now:.2f} of it against {was:.2f})")
    print(f"ok bonus: card at ({x}, {y}) turned over, back colour {was:.2f} -> {now:.2f}")


def check_sound():
    tmp = tempfile.mkdtemp(prefix="sound-")
    out = os.path.join(tmp, "out.wav")
    conf = os.path.join(tmp, "alsoft.conf")
    with open(conf, "w") as f:
        f.write(f"[general]\ndrivers=wave\n[wave]\nfile={out}\n")
    env = env_for(tmp)
    env["ALSOFT_CONF"] = conf
    # Real time: the wave driver writes what it mixes as the clock runs.
    r = subprocess.run([APP, "--play", "easy", "--quiet", "--seed", "4", "--frames", "900"],
                       capture_output=True, text=True, env=env, timeout=120)
    if r.returncode != 0:
        fail(f"program exit {r.returncode}: {r.stderr[-1500:]}")
    got = read_wav(out)
    clip = read_wav(os.path.join(ASSETS, "Audio/AudioStart.wav"))
    if got is None or clip is None:
        fail("no WAV written or the clip is unreadable")
    got_rate, got_data = got
    rate, data = clip
    if got_rate != rate:
        idx = np.arange(0, len(data) * got_rate / rate) * rate / got_rate
        data = np.interp(idx, np.arange(len(data)), data)
    n = len(got_data) + len(data)
    size = 1 << (n - 1).bit_length()
    corr = np.fft.irfft(np.fft.rfft(got_data, size) * np.conj(np.fft.rfft(data, size)), size)
    lag = int(np.argmax(corr[:len(got_data)]))
    seg = got_data[lag:lag + len(data)]
    if len(seg) < len(data) // 2:
        fail("the start clip is not in the recording")
    d = data[:len(seg)]
    score = float(np.dot(seg, d) / (np.linalg.norm(seg) * np.linalg.norm(d) + 1e-9))
    if score < 0.8:
        fail(f"the start clip is not in the recording (best match {score:.2f})")
    print(f"ok sound: start clip found at {lag / got_rate:.2f} s, match {score:.2f}")


def read_wav(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        raw = f.read()
    try:
        w = wave.open(path)
        ch, width, rate, frames = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.readframes(w.getnframes())
    except wave.Error:
        # OpenAL Soft may write float samples (format 3), which the wave module refuses.
        ch = int.from_bytes(raw[22:24], "little")
        rate = int.from_bytes(raw[24:28], "little")
        width = int.from_bytes(raw[34:36], "little") // 8
        at = raw.find(b"data") + 8
        frames = raw[at:]
        a = np.frombuffer(frames[:len(frames) // (4 * ch) * 4 * ch], dtype="<f4").reshape(-1, ch)
        return rate, a.mean(axis=1).astype(np.float64)
    dtype = {1: np.uint8, 2: "<i2", 4: "<i4"}[width]
    a = np.frombuffer(frames, dtype=dtype).reshape(-1, ch).astype(np.float64)
    if width == 1:
        a -= 128
    return rate, a.mean(axis=1)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    what = sys.argv[4]
    if what == "layout":
        check_layout(sys.argv[5], sys.argv[6])
    elif what == "click":
        check_click()
    elif what == "sound":
        check_sound()
    elif what == "bonus":
        check_bonus()
    else:
        fail("unknown check " + what)

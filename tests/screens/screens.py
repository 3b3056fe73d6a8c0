#!/usr/bin/python3
"""Screen tests of the desktop program under Xvfb.

layout MODE WxH: plays to the menu, a selected tile, a drawn line, a shown hint and the final
    panel, writes each to a PNG and checks what must be where.
marks WxH: the selected tile's mark, the keys' cursor and the pause cover, each found in its
    picture by what it draws alone.
click: clicks two matching tiles with xdotool and expects them removed.
bonus: opens the bonus scene, clicks a card with xdotool and expects its face shown.
sound: plays through OpenAL Soft's wave-file driver and finds the start cue's clip in the WAV.
files: a picture that cannot be written is an error that says why; with no folder for the
    records the game plays on, says so once and leaves nothing where it was started.
"""
import os
import re
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np
from PIL import Image, ImageFont

# The program a player runs, the same with the test hook (--test-hook), the assets, where the
# pictures go.
APP, HOOKED, ASSETS, OUT = sys.argv[1:5]


def fail(msg):
    print("FAIL:", msg)
    sys.exit(1)


def env_for(tmp):
    env = dict(os.environ)
    env["TWINPATH_DATA_DIR"] = os.path.join(tmp, "data")  # never the player's own store
    env.setdefault("LANG", "en_US.UTF-8")
    return env


def parse_hook(stdout):
    """What the test hook printed, by kind and then by moment."""
    kinds = ("face", "text", "image", "button", "safe", "marker", "decor", "tile", "margin", "area",
             "selected", "cursor")
    seen = {k: {} for k in kinds}
    for line in stdout.splitlines():
        parts = line.split(" ")
        kind = parts[0]
        if kind not in seen or len(parts) < 3:
            continue
        moment, rest = parts[1], parts[2:]
        if kind == "face":
            item = (float(rest[0]), float(rest[1]), rest[2])
        elif kind == "text":  # rectangle, font size in pixels, parent|text
            item = (tuple(float(v) for v in rest[:4]), line.split(" ", 7)[7], float(rest[4]))
        elif kind in ("image", "button"):  # rectangle, name or operation
            item = (tuple(float(v) for v in rest[:4]), line.split(" ", 6)[6])
        elif kind == "decor":
            item = (rest[0], tuple(float(v) for v in rest[1:5]))
        elif kind == "tile":
            v = [float(x) for x in rest[1:]]
            item = {"name": rest[0], "tap": (v[0], v[1]), "corners": list(zip(v[2::2], v[3::2]))}
        else:  # marker, margin, area: numbers
            item = tuple(float(v) for v in rest)
        seen[kind].setdefault(moment, []).append(item)
    return seen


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


def seed_prefs(path, mode):
    """A store of a player who has finished games before with a slow best time, so that the game
    played here sets a new best. The store's own format: entries, then their count and checksum."""
    values = [("RecordAllCount", "i", 4), ("RecordCount0_%d" % mode, "i", 2), ("RecordTime0_%d" % mode, "f", 3600)]
    body = "twinpath-prefs 1\n" + "".join(f"{t} {v} {k}\n" for k, t, v in sorted(values))
    h = 2166136261
    for c in body.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(body + f"end {len(values)} {h:08x}\n")


def no_bars(name, pic):
    """No strip of black along an edge: the scene or the panels reach every border."""
    for edge, line in (("top", pic[0]), ("bottom", pic[-1]), ("left", pic[:, 0]), ("right", pic[:, -1])):
        black = float((line.max(axis=1) < 16).mean())
        if black > 0.02:
            fail(f"{name}: {black:.0%} of the {edge} edge is black")


def changed(a, b, box, name):
    """Mean colour change inside a screen box between two pictures."""
    h, w = a.shape[:2]
    x0, y0 = max(0, int(box[0])), max(0, int(box[1]))
    x1, y1 = min(w, int(box[2]) + 1), min(h, int(box[3]) + 1)
    if x1 - x0 < 4 or y1 - y0 < 4:
        fail(f"{name}: nothing to compare at {box}")
    return float(np.abs(a[y0:y1, x0:x1] - b[y0:y1, x0:x1]).mean())


def union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def seen_to_move(seen, pics, name, before, after, least):
    """A decoration's picture changes between two moments by at least `least` on average, where
    it stands at either of them."""
    box = union(decor(seen, before, name), decor(seen, after, name))
    moved = changed(pics[before], pics[after], box, before)
    print(f"{before}: the {name} changed by {moved:.1f} on average by {after}")
    if moved < least:
        fail(f"{before}: the {name} did not move by {after} ({moved:.1f})")


def decor(seen, moment, name):
    found = [box for n, box in seen["decor"].get(moment, []) if n == name]
    if not found:
        fail(f"{moment}: no {name} on screen")
    return found[0]


def check_faces(moment, pic, faces, images, ground, w, h):
    """At each face's projected centre the screen shows that face's picture, not the ground."""
    if len(faces) < 10:
        fail(f"{moment}: only {len(faces)} tile faces")
    checked = bad = 0
    for x, y, f in faces:
        if not (0 <= x < w and 0 <= y < h):
            fail(f"{moment}: a tile at ({x:.0f}, {y:.0f}) lies outside the window")
        if covered((x, y), images):
            continue
        px = pic[int(y), int(x)]
        near = np.min(np.abs(face_colours(os.path.join(ASSETS, f)) - px).sum(axis=1))
        checked += 1
        if near > 60 or np.abs(px - ground).sum() < 40:
            bad += 1
    if checked < 10 or bad > checked // 10:
        fail(f"{moment}: {bad} of {checked} face centres do not show their picture")


# The smallest tap targets wanted (CSS pixels; the window has one pixel per CSS pixel): on the
# phones measured before, 390 x 844 and 360 x 740, hard 32 x 27 and 28 x 24, easy 38 x 34 and
# 37 x 34 (the deal of this test's seed; the framing test holds 38 there);
# on every other shape at least the 24 x 24 of WCAG 2.2 (success criterion 2.5.8).
def wanted(mode, w, h):
    phones = {(390, 844): {"hard": (32, 27), "easy": (38, 34)}, (360, 740): {"hard": (28, 24), "easy": (37, 34)}}
    return phones.get((w, h), {}).get(mode, (24, 24))


def check_board(mode, seen, w, h):
    """Every tile's four corners and the whole margin ring lie in the free part of the screen;
    the smallest tile is big enough to tap."""
    area = seen["area"].get("play")
    tiles = seen["tile"].get("play", [])
    margin = seen["margin"].get("play", [])
    if not area or len(tiles) < 10 or len(margin) < 20:
        fail(f"play: the hook told of {len(tiles)} tiles, {len(margin)} margin cells, area {area}")
    left, top, right, bottom = area[0]
    if not (0 <= left < right <= w and 0 <= top < bottom <= h):
        fail(f"play: the free area {area[0]} is not on the screen")

    def within(p):
        return left - 1 <= p[0] <= right + 1 and top - 1 <= p[1] <= bottom + 1

    for t in tiles:
        for c in t["corners"]:
            if not within(c):
                fail(f"play: a corner of tile {t['name']} at {c} lies outside {area[0]}")
    for m in margin:
        if not within(m):
            fail(f"play: the margin ring at {m} lies outside {area[0]}")
    tw = min(t["tap"][0] for t in tiles)
    th = min(t["tap"][1] for t in tiles)
    want = wanted(mode, w, h)
    print(f"smallest tile {mode} {w}x{h}: {tw:.1f}x{th:.1f} CSS px (wanted at least {want[0]}x{want[1]})")
    if tw < want[0] or th < want[1]:
        fail(f"play: the smallest tile is {tw:.0f}x{th:.0f}, under {want[0]}x{want[1]}")
    xs = [c[0] for t in tiles for c in t["corners"]] + [m[0] for m in margin]
    ys = [c[1] for t in tiles for c in t["corners"]] + [m[1] for m in margin]
    return (min(xs), min(ys), max(xs), max(ys))


def play_shots(name, mode, w, h, moments, env):
    """Runs the hooked program through a game of `mode` in a w x h window, a picture written at
    each moment: what the hook printed, and the pictures by moment."""
    shots = {m: os.path.join(OUT, f"{name}_{m}.png") for m in moments}
    cmd = [HOOKED, "--width", str(w), "--height", str(h), "--fixed-dt", "--fast", "--quiet", "--seed", "5",
           "--play", mode, "--test-hook", "--exit-after-shots"]
    for m, f in shots.items():
        cmd += ["--shot", f"{m}={f}"]
    r = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=240)
    if r.returncode != 0:
        fail(f"program exit {r.returncode}\n{r.stdout[-2000:]}\n{r.stderr[-2000:]}")
    for m, f in shots.items():
        if not os.path.exists(f):
            fail(f"no picture for {m}")
        if Image.open(f).size != (w, h):
            fail(f"{m}: picture is {Image.open(f).size}, window {w}x{h}")
    return parse_hook(r.stdout), {m: rgb(f) for m, f in shots.items()}


def check_layout(mode, size):
    w, h = (int(v) for v in size.split("x"))
    tmp = tempfile.mkdtemp(prefix="screens-")
    name = f"{mode}_{w}x{h}"
    moments = ("menu", "menu_later", "help", "play", "selected", "line", "hint", "final", "record")
    env = env_for(tmp)
    seed_prefs(os.path.join(env["TWINPATH_DATA_DIR"], "prefs.txt"), 1 if mode == "hard" else 0)
    seen, pics = play_shots(name, mode, w, h, moments, env)
    texts, images = seen["text"], seen["image"]
    for m in ("menu", "play", "hint", "record"):
        no_bars(m, pics[m])

    # Menu: the mode buttons' captions are on screen; the title and style picture stand above
    # them, and the title is seen to tip forward.
    for caption in ("Easy", "Hard", "Help"):
        found = [r for r, t, _ in texts.get("menu", []) if t.endswith("|" + caption)]
        if not found or not inside(found[0], w, h):
            fail(f"menu: caption {caption} missing or outside the window")
    # Held sideways, they stand left of the buttons instead.
    easy = [r for r, t, _ in texts.get("menu", []) if t.endswith("|Easy")][0]
    for what in ("TitleLogo", "StylePicture"):
        box = decor(seen, "menu_later", what)
        clear = box[2] <= easy[0] if w > h else box[3] <= easy[1]
        if box[0] < 0 or box[2] > w or box[1] < 0 or box[3] > h or not clear:
            fail(f"menu: {what} at {box} is off screen or over the buttons")
    seen_to_move(seen, pics, "TitleLogo", "menu", "menu_later", 8)

    # Every button a finger can hit and every label an eye can read, on the screen; the help
    # picture and the final panel whole above the ad banner, which shows.
    for m in moments:
        check_controls(m, seen, w, h)
    check_above_banner("help", "HelpImage", seen, pics["help"], w, h)
    check_above_banner("record", "FrameImage", seen, pics["record"], w, h)

    # Play: the board and its margin in the free area, tiles big enough, faces shown; the
    # ornaments clear of the board, the spinning ring seen to turn.
    board = check_board(mode, seen, w, h)
    ground = rgb_mean(os.path.join(ASSETS, "General/ground_grass.png"))
    for moment in ("play", "selected", "hint"):
        check_faces(moment, pics[moment], seen["face"].get(moment, []), images.get(moment, []), ground, w, h)
    for what in ("DecorRing", "DecorStar", "DecorLeafL", "DecorLeafR"):
        box = decor(seen, "play", what)
        if box[0] < -1 or box[1] < -1 or box[2] > w + 1 or box[3] > h + 1:
            fail(f"play: {what} at {box} is off screen")
        if box[0] < board[2] and board[0] < box[2] and box[1] < board[3] and board[1] < box[3]:
            fail(f"play: {what} at {box} lies on the board {board}")
    seen_to_move(seen, pics, "DecorRing", "play", "hint", 3)

    # Line: the connection line's colour appears after the pair is removed, not before.
    def cyan(p):
        return int(((p[:, :, 0] < 60) & (p[:, :, 1] > 150) & (p[:, :, 2] > 150) &
                    (np.abs(p[:, :, 1] - p[:, :, 2]) < 30)).sum())
    before, after = cyan(pics["play"]), cyan(pics["line"])
    if after < before + max(1, w // 540) * 60:
        fail(f"line: {after} line-coloured pixels against {before} before")

    # Hint: two markers, each drawn in its gold around a tile whose face still shows (checked
    # above with every face of the moment).
    marks = seen["marker"].get("hint", [])
    if len(marks) != 2:
        fail(f"hint: {len(marks)} hint markers shown")
    gold = dominant(os.path.join(ASSETS, "General/hint_arrow.png"))
    for box in marks:
        x0, y0, x1, y1 = (int(round(v)) for v in box)
        patch = pics["hint"][max(0, y0):y1 + 1, max(0, x0):x1 + 1].reshape(-1, 3)
        share = float((np.abs(patch - gold).sum(axis=1) < 90).mean())
        if share < 0.05:
            fail(f"hint: no marker drawn at {box} ({share:.0%} of it gold)")

    # Final panel: the game time label and its buttons lie inside the window.
    final = [(r, t) for r, t, _ in texts.get("final", [])]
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
    # A new best time: the new-record banner rests next to the panel, in its gold.
    fx, fy, fw, fh = frames[0]
    banner_gold = np.array([248, 200, 56])
    below = pics["record"][int(fy + fh):, int(fx):int(fx + fw)].reshape(-1, 3)
    above = pics["record"][:max(1, int(fy)), int(fx):int(fx + fw)].reshape(-1, 3)
    count = max(int((np.abs(part - banner_gold).sum(axis=1) < 60).sum()) for part in (below, above))
    if count < fw * 2:
        fail(f"record: no new-record banner beside the final panel ({count} gold pixels)")
    # The web app's install sheet shows a phone's board and a wide screen's.
    screenshot = {("easy", 390, 844): "narrow", ("easy", 1280, 720): "wide"}.get((mode, w, h))
    if screenshot:
        Image.open(os.path.join(OUT, f"{name}_play.png")).convert("RGB").save(
            os.path.join(OUT, f"screenshot-{screenshot}.png"), optimize=True)
    print("ok", name)


def colour_box(pic, colour, tolerance, region):
    """Pixels of the picture within `tolerance` of a colour, inside region (x0, y0, x1, y1):
    their count and bounding box (None when there are none)."""
    x0, y0, x1, y1 = (int(round(v)) for v in region)
    part = pic[max(0, y0):y1, max(0, x0):x1]
    near = np.abs(part - np.array(colour)).sum(axis=2) < tolerance
    ys, xs = np.nonzero(near)
    if len(xs) == 0:
        return 0, None, near
    return len(xs), (xs.min() + max(0, x0), ys.min() + max(0, y0), xs.max() + max(0, x0),
                     ys.max() + max(0, y0)), near


def check_marks(size):
    """The selected tile, the keys' cursor and the pause cover, each found in its picture by what
    it draws alone; the hook only says afterwards which tile that should have been."""
    w, h = (int(v) for v in size.split("x"))
    tmp = tempfile.mkdtemp(prefix="screens-")
    name = f"marks_{w}x{h}"
    seen, pics = play_shots(name, "easy", w, h, ("play", "cursor", "selected", "paused"), env_for(tmp))
    tiles = seen["tile"].get("selected", [])
    if not tiles:
        fail("selected: no tiles")
    tile_w = float(np.median([t["tap"][0] for t in tiles]))
    tile_h = float(np.median([t["tap"][1] for t in tiles]))
    area = seen["area"]["play"][0]

    def find_frame(moment, colour, what):
        """The one frame of `colour` on the board: its box, checked to be hollow and tile-sized."""
        count, box, near = colour_box(pics[moment], colour, 80, area)
        if box is None or count < (tile_w + tile_h) * 2:
            fail(f"{moment}: no {what} on the board ({count} pixels of its colour)")
        bw, bh = box[2] - box[0] + 1, box[3] - box[1] + 1
        if not (0.8 * tile_w < bw < 1.8 * tile_w and 0.6 * tile_h < bh < 1.8 * tile_h):
            fail(f"{moment}: the {what} is {bw}x{bh}, a tile {tile_w:.0f}x{tile_h:.0f}")
        # A frame: its middle third holds next to none of its colour.
        ox, oy = box[0] - max(0, int(round(area[0]))), box[1] - max(0, int(round(area[1])))
        middle = near[oy + bh // 3:oy + 2 * bh // 3, ox + bw // 3:ox + 2 * bw // 3]
        if middle.sum() > 0.05 * count:
            fail(f"{moment}: the {what} is no frame ({middle.sum()} of {count} pixels in its middle)")
        return ((box[0] + box[2]) / 2, (box[1] + box[3]) / 2)

    def near_point(moment, kind, found, what):
        at = seen[kind].get(moment, [])
        if len(at) != 1:
            fail(f"{moment}: the hook names {len(at)} {kind} tiles")
        dx, dy = abs(found[0] - at[0][0]), abs(found[1] - at[0][1])
        if dx > 0.4 * tile_w or dy > 0.6 * tile_h:
            fail(f"{moment}: the {what} at {found} is not on the tile at {at[0]}")
        print(f"{moment}: {what} found at {found[0]:.0f},{found[1]:.0f}, the tile at "
              f"{at[0][0]:.0f},{at[0][1]:.0f}")

    # The selection mark's blue: none before a selection, one frame around the selected tile.
    blue = (24, 52, 168)
    if colour_box(pics["play"], blue, 80, area)[0] > tile_w:
        fail("play: the selection's colour is on the board before any selection")
    near_point("selected", "selected", find_frame("selected", blue, "selection mark"), "selection mark")
    # The cursor's magenta, around the tile under it.
    pink = (240, 40, 170)
    if colour_box(pics["play"], pink, 80, area)[0] > tile_w:
        fail("play: the cursor's colour is on the board before the keys are used")
    near_point("cursor", "cursor", find_frame("cursor", pink, "cursor"), "cursor")

    # The cover: over the whole window, no board to be seen, its title and button on screen.
    backdrop = (28, 48, 38)
    count, _, _ = colour_box(pics["paused"], backdrop, 30, (0, 0, w, h))
    if count < 0.4 * w * h:
        fail(f"paused: the cover's backdrop fills {count / (w * h):.0%} of the window")
    ground = rgb_mean(os.path.join(ASSETS, "General/ground_grass.png"))
    grass, _, _ = colour_box(pics["paused"], ground, 40, (0, 0, w, h))
    if grass > 0.001 * w * h:
        fail(f"paused: {grass} pixels of the board's grass show through the cover")
    texts = seen["text"].get("paused", [])
    for caption in ("|Paused", "PbResume|Resume"):
        if not any(t.endswith(caption) and inside(r, w, h) for r, t, _ in texts):
            fail(f"paused: {caption} missing or outside the window")
    print("ok", name)


# The smallest button a finger is sure to hit (CSS pixels): 44 on a phone held upright; held
# sideways the screen's height is short, and 32 is what is asked there (the 24 of WCAG 2.2's
# success criterion 2.5.8 is the floor). Letters at least 11 CSS pixels, as drawn.
LEAST_TEXT = 11


def least_button(w, h):
    return 32 if w > h else 44


def drawn_text_size(text, px, box):
    """Font size a label is drawn at: its own, or smaller where its widest line would spill out
    of its box (the renderer shrinks it to fit), measured with the game's own font."""
    font = ImageFont.truetype(os.path.join(ASSETS, "fonts/ui.ttf"), max(1, round(px)))
    widest = max(font.getlength(line) for line in text.split("\n")) * px / max(1, round(px))
    return px * min(1.0, box[2] / widest) if widest > 0 else px


def check_controls(moment, seen, w, h):
    safe = seen["safe"].get(moment, [None])[0]
    if not safe:
        fail(f"{moment}: the hook told no safe area")
    sx, sy, sw, sh = safe[:4]

    def on_screen(r):
        return r[0] >= sx - 0.5 and r[1] >= sy - 0.5 and r[0] + r[2] <= sx + sw + 0.5 and r[1] + r[3] <= sy + sh + 0.5

    buttons = seen["button"].get(moment, [])
    if len(buttons) < 2:
        fail(f"{moment}: only {len(buttons)} buttons")
    least = least_button(w, h)
    smallest = min(min(r[2], r[3]) for r, _ in buttons)
    print(f"{moment}: smallest button {smallest:.1f} CSS px square (wanted at least {least})")
    for r, op in buttons:
        if min(r[2], r[3]) < least or not on_screen(r):
            fail(f"{moment}: button {op} at {r} is under {least}x{least} CSS px or off the screen")
    sizes = []
    for r, t, px in seen["text"].get(moment, []):
        parent, text = t.split("|", 1)
        if parent.startswith("TestAd"):
            continue  # the ad network's own
        size = drawn_text_size(text, px, r)
        sizes.append((size, text))
        if size < LEAST_TEXT - 0.05 or not on_screen(r):
            fail(f"{moment}: \"{text}\" is drawn {size:.1f} CSS px high at {r}, or off the screen")
    if sizes:
        size, text = min(sizes)
        print(f"{moment}: smallest letters {size:.1f} CSS px (\"{text}\"; wanted at least {LEAST_TEXT})")


def check_above_banner(moment, name, seen, pic, w, h):
    """The picture `name` (its shape kept) lies whole in the safe area above the banner's strip,
    which shows, and its frame is seen along its top and its foot."""
    sx, sy, sw, sh, banner_h = seen["safe"][moment][0]
    banners = [r for r, n in seen["image"].get(moment, []) if n == "TestAdBanner"]
    found = [r for r, n in seen["image"].get(moment, []) if n == name]
    if not banners or not found:
        fail(f"{moment}: no banner ({banners}) or no {name} ({found})")
    banner, box = banners[0], found[0]
    if name == "HelpImage":
        pw, ph = Image.open(os.path.join(ASSETS, "Menu/help_en.png")).size
        x, y, bw, bh = box
        if bw / bh > pw / ph:
            box = (x + (bw - bh * pw / ph) / 2, y, bh * pw / ph, bh)
        else:
            box = (x, y + (bh - bw * ph / pw) / 2, bw, bw * ph / pw)
    free_bottom = sy + sh - banner_h
    if box[1] < sy - 0.5 or box[1] + box[3] > free_bottom + 0.5 or box[0] < sx - 0.5 or box[0] + box[2] > sx + sw + 0.5:
        fail(f"{moment}: {name} at {box} is not within the safe area above the banner ({sy}..{free_bottom})")
    if overlap(box, banner):
        fail(f"{moment}: {name} at {box} lies under the banner at {banner}")
    # The frame's brown along the top and the foot, in the middle half of its width.
    x0, x1 = int(box[0] + box[2] / 4), int(box[0] + 3 * box[2] / 4)
    frame = np.array([176, 112, 60])
    for edge, y in (("top", box[1] + 2), ("foot", box[1] + box[3] - 3)):
        row = pic[int(y), x0:x1]
        share = float((np.abs(row - frame).sum(axis=1) < 90).mean())
        if share < 0.6:
            fail(f"{moment}: the {name}'s frame is not seen along its {edge} ({share:.0%})")
    print(f"{moment}: {name} at ({box[0]:.0f}, {box[1]:.0f}) {box[2]:.0f}x{box[3]:.0f}, the banner from {banner[1]:.0f}")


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
    p = subprocess.Popen([HOOKED, "--play", "easy", "--test-hook", "--quiet", "--seed", "9", "--frames", "3600"],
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
    p = subprocess.Popen([HOOKED, "--scene", "Bonus", "--test-hook", "--quiet", "--seed", "3", "--frames", "300",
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


def check_files():
    tmp = tempfile.mkdtemp(prefix="files-")
    env = env_for(tmp)
    game = ["--play", "easy", "--autoplay", "--fast", "--fixed-dt", "--exit-after-shots", "--seed", "5"]
    missing = os.path.join(tmp, "no-such-folder", "final.png")
    for args, target, why in (
            (game + ["--shot", "final=/dev/full"], "/dev/full", "No space left on device"),
            (["--fast", "--frames", "3", "--screenshot", "/dev/full"], "/dev/full", "No space left on device"),
            (game + ["--shot", "final=" + missing], missing, "No such file or directory")):
        r = subprocess.run([APP] + args, capture_output=True, text=True, env=env, timeout=120)
        said = f"twinpath: could not write the picture {target} ({why})"
        if r.returncode != 1 or said not in r.stderr.splitlines():
            fail(f"{' '.join(args)}: exit {r.returncode}, wanted 1 and {said!r}; said {r.stderr[-800:]!r}")
    # Nowhere to keep the records: the game is played to its end all the same.
    where = os.path.join(tmp, "started-here")
    os.makedirs(where)
    bare = {k: v for k, v in env.items() if k not in ("HOME", "XDG_DATA_HOME", "TWINPATH_DATA_DIR")}
    shot = os.path.join(tmp, "final.png")
    r = subprocess.run([APP] + game + ["--shot", "final=" + shot], capture_output=True, text=True,
                       env=bare, cwd=where, timeout=120)
    prefs = [l for l in r.stderr.splitlines() if l.startswith("Preferences:")]
    if r.returncode != 0 or not os.path.exists(shot):
        fail(f"with no folder for the records: exit {r.returncode}, said {r.stderr[-800:]!r}")
    if prefs != ["Preferences: no folder to keep them in (neither TWINPATH_DATA_DIR, XDG_DATA_HOME "
                 "nor HOME is set); nothing of this run is saved"]:
        fail(f"with no folder for the records the log says {prefs}")
    if os.listdir(where):
        fail(f"with no folder for the records the game left {os.listdir(where)} where it was started")
    print("ok files: pictures that cannot be written say why; no folder for the records is one warning")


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
    what = sys.argv[5]
    if what == "layout":
        check_layout(sys.argv[6], sys.argv[7])
    elif what == "marks":
        check_marks(sys.argv[6])
    elif what == "click":
        check_click()
    elif what == "sound":
        check_sound()
    elif what == "bonus":
        check_bonus()
    elif what == "files":
        check_files()
    else:
        fail("unknown check " + what)

#!/usr/bin/python3
"""Makes every picture, sound and font the game loads, into one asset folder.

A sprite registered under resource path P is written as <out>/P.png, a sound clip named N as
<out>/Audio/N.wav, the UI font as <out>/fonts/ui.ttf. Nothing is downloaded: the fruit faces
are cut out of the system's colour emoji font, the lettering uses the system's DejaVu and
WenQuanYi fonts, everything else is drawn or synthesised here.

Adding a picture is one line in SPRITES (or ALIASES when an existing picture fits).

With --icons it also draws the game's icon (app_icon.py) at each size of --icon-sizes, and with
--credits it lists, for every file written, the system fonts that went into it, so that the
package's copyright file can name each picture's sources.

Run with Debian's own /usr/bin/python3: fontTools and PIL are installed for that one.
"""

import argparse
import io
import math
import os
import random
import struct
import sys
import wave

from fontTools import subset as ft_subset
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFilter, ImageFont

import app_icon

EMOJI_FONT = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"
LATIN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"

FACE_SIZE = 128
SS = 4  # supersampling factor for drawn shapes: draw large, shrink with a good filter

# The 36 faces, in board order. The first 22 appear on boards, so each of them has its own
# outline: none is a recolouring of another (no red/green apple or orange/tangerine pairs).
# The other 14 are spares; where the font lacks one, the next candidate takes its place.
BOARD_FACES = [
    (0x1F34E, "red apple"),
    (0x1F34C, "banana"),
    (0x1F347, "grapes"),
    (0x1F349, "watermelon"),
    (0x1F352, "cherries"),
    (0x1F353, "strawberry"),
    (0x1F34D, "pineapple"),
    (0x1F955, "carrot"),
    (0x1F33D, "corn"),
    (0x1F346, "eggplant"),
    (0x1F351, "peach"),
    (0x1F350, "pear"),
    (0x1F34B, "lemon"),
    (0x1F95D, "kiwi"),
    (0x1F951, "avocado"),
    (0x1F965, "coconut"),
    (0x1F96D, "mango"),
    (0x1F966, "broccoli"),
    (0x1F344, "mushroom"),
    (0x1F330, "chestnut"),
    (0x1F95C, "peanuts"),
    (0x1F336, "hot pepper"),
]
SPARE_FACES = [
    (0x1F34F, "green apple"),
    (0x1F34A, "tangerine"),
    (0x1F348, "melon"),
    (0x1FAD0, "blueberries"),
    (0x1F345, "tomato"),
    (0x1F952, "cucumber"),
    (0x1F954, "potato"),
    (0x1F9C5, "onion"),
    (0x1F9C4, "garlic"),
    (0x1FAD1, "bell pepper"),
    (0x1F96C, "leafy green"),
    (0x1FAD2, "olive"),
    (0x1F360, "roasted sweet potato"),
    (0x1FAD8, "beans"),
    (0x1FADA, "ginger root"),
    (0x1FADB, "pea pod"),
    (0x1F96F, "bagel"),
    (0x1F35E, "bread"),
]
FACE_COUNT = 36

# Colours of the game.
IVORY = (250, 243, 224, 255)
IVORY_DARK = (222, 208, 176, 255)
WOOD = (176, 112, 58, 255)
WOOD_DARK = (120, 72, 34, 255)
GREEN = (92, 170, 80, 255)
GREEN_DARK = (58, 122, 52, 255)
SKY_TOP = (98, 184, 240)
SKY_BOTTOM = (200, 236, 214)
GOLD = (255, 196, 48, 255)
ORANGE = (255, 138, 36, 255)
RED = (226, 72, 60, 255)
BLUE = (52, 132, 220, 255)
SELECT_BLUE = (24, 52, 168, 255)
CURSOR_PINK = (240, 40, 170, 255)
CURSOR_EDGE = (50, 0, 40, 255)
WHITE = (255, 255, 255, 255)
INK = (60, 40, 30, 255)


# ----------------------------------------------------------------------------------------------
# Drawing helpers


def canvas(w, h, colour=(0, 0, 0, 0)):
    """A supersampled RGBA canvas and its drawer; finish() shrinks it to w x h."""
    img = Image.new("RGBA", (w * SS, h * SS), colour)
    return img, ImageDraw.Draw(img)


def translucent(img, paint):
    """Paints see-through shapes over img: ImageDraw replaces RGBA pixels, so the shapes go on
    their own layer that is then blended in."""
    layer = Image.new("RGBA", img.size, (0, 0, 0, 0))
    paint(ImageDraw.Draw(layer))
    img.alpha_composite(layer)


def finish(img, w, h):
    return img.resize((w, h), Image.LANCZOS)


def s(v):
    """A length in final pixels, as supersampled pixels."""
    if isinstance(v, (tuple, list)):
        return tuple(int(round(x * SS)) for x in v)
    return int(round(v * SS))


# The system fonts read since the last look: what went into the picture being drawn.
FONTS_READ = set()


def font(path, size, index=0):
    """The font at size final pixels, drawn supersampled."""
    return font_px(path, s(size), index)


def font_px(path, px, index=0):
    FONTS_READ.add(path)
    return ImageFont.truetype(path, px, index=index)


class Faces(list):
    """The fruit faces; drawing with one of them counts as reading the emoji font."""

    def __getitem__(self, i):
        FONTS_READ.add(EMOJI_FONT)
        return super().__getitem__(i)


def shadowed(img, offset=(0, 4), blur=6, alpha=110):
    """The finished picture (final pixels, not supersampled) over a soft shadow of its outline."""
    a = img.getchannel("A")
    shadow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    shadow.putalpha(a.point(lambda v: v * alpha // 255))
    shadow = shadow.filter(ImageFilter.GaussianBlur(blur))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(shadow, offset)
    out.alpha_composite(img)
    return out


def vertical_gradient(w, h, top, bottom):
    img = Image.new("RGBA", (w, h))
    px = img.load()
    for y in range(h):
        t = y / max(1, h - 1)
        c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
        for x in range(w):
            px[x, y] = c
    return img


def outlined_text(d, xy, text, fnt, fill, outline, width, anchor="mm"):
    d.text(xy, text, font=fnt, fill=fill, anchor=anchor, stroke_width=s(width), stroke_fill=outline)


def rounded_panel(w, h, radius, fill, border, border_w, inner=None):
    img, d = canvas(w, h)
    d.rounded_rectangle((0, 0, s(w) - 1, s(h) - 1), s(radius), fill=border)
    d.rounded_rectangle(
        (s(border_w), s(border_w), s(w - border_w) - 1, s(h - border_w) - 1),
        s(max(1, radius - border_w)),
        fill=fill,
    )
    if inner:
        # A lighter band along the top half gives the surface a slight bulge.
        band = Image.new("RGBA", img.size, (0, 0, 0, 0))
        bd = ImageDraw.Draw(band)
        bd.rounded_rectangle(
            (s(border_w * 2), s(border_w * 2), s(w - border_w * 2) - 1, s(h * 0.5)),
            s(max(1, radius - border_w * 2)),
            fill=inner,
        )
        img.alpha_composite(band)
    return img, d


# ----------------------------------------------------------------------------------------------
# Fruit faces


class EmojiFont:
    def __init__(self):
        self.font = TTFont(EMOJI_FONT)
        self.cmap = self.font.getBestCmap()
        strikes = self.font["CBDT"].strikeData
        # The largest strike gives the sharpest face.
        self.strike = max(strikes, key=lambda st: max((b.metrics.height for b in st.values()), default=0))

    def has(self, code):
        return code in self.cmap and self.cmap[code] in self.strike

    def image(self, code):
        FONTS_READ.add(EMOJI_FONT)
        glyph = self.strike[self.cmap[code]]
        return Image.open(io.BytesIO(glyph.imageData)).convert("RGBA")


def face_list(emoji):
    missing = [name for code, name in BOARD_FACES if not emoji.has(code)]
    if missing:
        sys.exit("make_assets: the emoji font lacks board faces: " + ", ".join(missing))
    spares = [f for f in SPARE_FACES if emoji.has(f[0])]
    faces = BOARD_FACES + spares[: FACE_COUNT - len(BOARD_FACES)]
    if len(faces) < FACE_COUNT:
        sys.exit("make_assets: the emoji font has too few fruit and vegetables")
    return faces


def square_face(src, size):
    """The emoji centred on a transparent square, shrunk to size x size."""
    side = max(src.size)
    sq = Image.new("RGBA", (side, side), (0, 0, 0, 0))
    sq.alpha_composite(src, ((side - src.width) // 2, (side - src.height) // 2))
    return sq.resize((size, size), Image.LANCZOS)


# ----------------------------------------------------------------------------------------------
# Board pictures. Floor pieces have the cell's aspect (0.285 wide, 0.345 deep).

CELL_W, CELL_H = 114, 138


def ground_frame(ctx, variant):
    w, h = CELL_W, CELL_H
    light = [(236, 222, 186, 255), (206, 186, 146, 255)][variant]
    edge = [(214, 196, 156, 255), (182, 160, 120, 255)][variant]
    img, d = canvas(w, h)
    d.rectangle((0, 0, s(w) - 1, s(h) - 1), fill=edge)
    d.rounded_rectangle((s(4), s(4), s(w - 4) - 1, s(h - 4) - 1), s(8), fill=light)
    # Fine grain so that the floor does not look like flat plastic.
    rnd = random.Random(11 + variant)

    def grain(ld):
        for _ in range(60):
            x, y = rnd.uniform(8, w - 8), rnd.uniform(8, h - 8)
            r = rnd.uniform(0.8, 2.0)
            c = tuple(max(0, ch - rnd.randint(6, 16)) for ch in light[:3]) + (120,)
            ld.ellipse(s((x - r, y - r, x + r, y + r)), fill=c)

    translucent(img, grain)
    return finish(img, w, h)


def ground_grass(ctx):
    w, h = CELL_W, CELL_H
    img, d = canvas(w, h, GREEN)
    rnd = random.Random(5)
    for _ in range(90):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        ln = rnd.uniform(4, 9)
        lean = rnd.uniform(-2.5, 2.5)
        c = rnd.choice([GREEN_DARK, (120, 196, 96, 255), (80, 150, 70, 255)])
        d.line(s((x, y, x + lean, y - ln)), fill=c, width=s(1.6))
    return finish(img, w, h)


def obstacle(ctx):
    """A wooden crate seen from the front, standing up on its cell."""
    w, h = 128, 128
    img, d = canvas(w, h)
    # The body keeps clear of the edges so that its shadow fades out inside the picture.
    d.rounded_rectangle(s((8, 6, w - 8, h - 12)), s(8), fill=WOOD_DARK)
    d.rounded_rectangle(s((14, 12, w - 14, h - 18)), s(5), fill=WOOD)
    for y in (38, 60, 82):
        d.line(s((14, y, w - 14, y)), fill=WOOD_DARK, width=s(2))
    d.line(s((18, 16, w - 18, h - 22)), fill=WOOD_DARK, width=s(9))
    d.line(s((18, 16, w - 18, h - 22)), fill=(200, 140, 80, 255), width=s(5))
    for x, y in ((16, 14), (w - 16, 14), (16, h - 20), (w - 16, h - 20)):
        d.ellipse(s((x - 3, y - 3, x + 3, y + 3)), fill=(90, 90, 96, 255))
    return shadowed(finish(img, w, h), offset=(0, 4), blur=3)


def hint_arrow(ctx):
    """The hint marker: a glowing gold frame that lies just above a tile's top, with two
    arrowheads pointing in at the tile from its sides. Its middle is clear, so the tile's face
    shows through, and it reaches no farther than the gaps beside the tile, so it hides nothing
    of the tiles around."""
    w, h = 144, 168
    img, d = canvas(w, h)
    glow = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(glow).rounded_rectangle(s((10, 10, w - 10, h - 10)), s(18), outline=(255, 236, 150, 200),
                                           width=s(16))
    img.alpha_composite(glow.filter(ImageFilter.GaussianBlur(s(5))))
    d.rounded_rectangle(s((12, 12, w - 12, h - 12)), s(16), outline=(150, 80, 10, 255), width=s(12))
    d.rounded_rectangle(s((14, 14, w - 14, h - 14)), s(14), outline=GOLD, width=s(8))
    for side in (-1, 1):
        x0 = w / 2 + side * (w / 2 - 2)
        tip = w / 2 + side * (w / 2 - 26)
        pts = [(x0, h / 2 - 15), (tip, h / 2), (x0, h / 2 + 15)]
        d.polygon([s(q) for q in pts], fill=(150, 80, 10, 255))
        inner = [(x0 - side * 3, h / 2 - 10), (tip + side * 5, h / 2), (x0 - side * 3, h / 2 + 10)]
        d.polygon([s(q) for q in inner], fill=GOLD)
    return finish(img, w, h)


def tile_side(ctx):
    w, h = 128, 128
    img, d = canvas(w, h, IVORY)
    rnd = random.Random(3)

    def streaks(ld):
        for _ in range(40):
            y = rnd.uniform(0, h)
            ld.line(s((0, y, w, y + rnd.uniform(-3, 3))), fill=(226, 212, 180, 90), width=s(1))

    translucent(img, streaks)
    d.rectangle((0, 0, s(w) - 1, s(h) - 1), outline=IVORY_DARK, width=s(3))
    return finish(img, w, h)


def tile_top(ctx):
    w, h = 128, 128
    img, d = rounded_panel(w, h, 14, IVORY, IVORY_DARK, 5, inner=(255, 252, 240, 255))
    return finish(img, w, h)


def tile_shadow(ctx):
    w, h = 128, 128
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((14, 14, w - 14, h - 14), 16, fill=(0, 0, 0, 150))
    return img.filter(ImageFilter.GaussianBlur(7))


def glow(ctx, colour=(255, 246, 200), size=64, core=0.18):
    """A soft round light: bright core fading to nothing at the rim."""
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    px = img.load()
    c = (size - 1) / 2
    for y in range(size):
        for x in range(size):
            r = math.hypot(x - c, y - c) / c
            if r >= 1:
                continue
            a = 1.0 if r < core else ((1 - r) / (1 - core)) ** 1.6
            px[x, y] = colour + (int(255 * a),)
    return img


def selection_ring(ctx):
    size = 128
    img, d = canvas(size, size)
    for i, a in enumerate((60, 120, 230)):
        r = 58 - i * 4
        d.ellipse(s((64 - r, 64 - r, 64 + r, 64 + r)), outline=(255, 220, 90, a), width=s(6 - i))
    out = finish(img, size, size).filter(ImageFilter.GaussianBlur(1.2))
    halo = glow(ctx, (255, 240, 170), size, 0.05)
    halo.putalpha(halo.getchannel("A").point(lambda v: v // 3))
    out.alpha_composite(halo)
    return out


def select_mark(ctx):
    """The mark of the selected tile: a thick frame that lies on the tile's top, just around its
    face, dark blue outside and white inside, with a clear middle; it reads in a still picture
    and by its shape as much as by its colour (the tile is also tinted while selected)."""
    w, h = 128, 152
    img, d = canvas(w, h)
    d.rounded_rectangle(s((2, 2, w - 2, h - 2)), s(12), outline=SELECT_BLUE, width=s(15))
    d.rounded_rectangle(s((15, 15, w - 15, h - 15)), s(6), outline=WHITE, width=s(5))
    return finish(img, w, h)


def tile_cursor(ctx):
    """The keyboard's and pad's cursor: four corner brackets around a tile, magenta with a dark
    edge; another shape than the selection's frame and the hint's arrows, so the three read
    apart when they stand on one tile."""
    w, h = 160, 184
    img, d = canvas(w, h)
    arm = 46
    for colour, width in ((CURSOR_EDGE, 20), (CURSOR_PINK, 11)):
        for x, sx in ((10, 1), (w - 10, -1)):
            for y, sy in ((10, 1), (h - 10, -1)):
                d.line(s((x, y, x + sx * arm, y)), fill=colour, width=s(width))
                d.line(s((x, y, x, y + sy * arm)), fill=colour, width=s(width))
                r = width / 2
                d.ellipse(s((x - r, y - r, x + r, y + r)), fill=colour)
    return finish(img, w, h)


def icon_pause(d, cx, cy):
    for side in (-1, 1):
        x = cx + side * 16
        d.rounded_rectangle(s((x - 9, cy - 32, x + 9, cy + 32)), s(4), fill=WHITE)


def dust(ctx):
    size = 96
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    rnd = random.Random(8)
    for _ in range(7):
        g = glow(ctx, (255, 255, 255), rnd.randint(30, 50), 0.0)
        img.alpha_composite(g, (rnd.randint(0, size - g.width), rnd.randint(0, size - g.height)))
    return img


# ----------------------------------------------------------------------------------------------
# Titles, help, panels and buttons


def title_art(ctx):
    """The English title over a connection path, 1024 x 320."""
    w, h = 1024, 320
    img, d = canvas(w, h)
    fnt = font(LATIN_BOLD, 150)
    text = "Twinpath"
    # Letters alternate between two warm colours, each with a dark rim and a white outline.
    widths = [d.textlength(ch, font=fnt) for ch in text]
    x = s(w) / 2 - sum(widths) / 2
    colours = [ORANGE, GOLD]
    for i, ch in enumerate(text):
        cy = s(150) + (s(-8) if i % 2 else s(8))
        d.text((x, cy), ch, font=fnt, fill=(90, 40, 10, 255), anchor="lm", stroke_width=s(14),
               stroke_fill=(90, 40, 10, 255))
        d.text((x, cy), ch, font=fnt, fill=colours[i % 2], anchor="lm", stroke_width=s(6),
               stroke_fill=WHITE)
        x += widths[i]
    # A dotted path under the title: two turns, as a connection on the board.
    path = [(150, 246), (150, 272), (874, 272), (874, 246)]
    for a, b in zip(path, path[1:]):
        d.line(s(a + b), fill=(60, 140, 220, 255), width=s(10))
    for p in (path[0], path[-1]):
        d.ellipse(s((p[0] - 14, p[1] - 14, p[0] + 14, p[1] + 14)), fill=RED, outline=WHITE, width=s(4))
    return shadowed(finish(img, w, h), offset=(0, 10), blur=12)


def title_art_zh(ctx):
    w, h = 1024, 320
    img, d = canvas(w, h)
    fnt = font(CJK, 170)
    for text, x, colour in (("双", 420, ORANGE), ("径", 604, GOLD)):
        outlined_text(d, (s(x), s(130)), text, fnt, (90, 40, 10, 255), (90, 40, 10, 255), 14)
        outlined_text(d, (s(x), s(130)), text, fnt, colour, WHITE, 6)
    sub = font(CJK, 48)
    outlined_text(d, (s(w / 2), s(272)), "水果配对", sub, (255, 250, 236, 255), (90, 40, 10, 255), 5)
    return shadowed(finish(img, w, h), offset=(0, 10), blur=12)


def logo(ctx, art):
    """A 2:1 banner: three fruit tiles above the title."""
    out = Image.new("RGBA", (1024, 512), (0, 0, 0, 0))
    for i, (face, x, angle) in enumerate(((0, 312, 12), (1, 452, 0), (2, 592, -12))):
        tile = tile_picture(ctx, face, 120).rotate(angle, resample=Image.BICUBIC, expand=True)
        out.alpha_composite(tile, (x + 60 - tile.width // 2, 90 - tile.height // 2 + (0 if i == 1 else 16)))
    out.alpha_composite(art, (0, 172))
    return out


def tile_picture(ctx, face, size):
    """A tile seen from above at an angle: ivory body, face on top."""
    img, d = canvas(size, int(size * 1.18))
    body = int(size * 0.18)
    d.rounded_rectangle(s((2, body, size - 2, size * 1.18 - 2)), s(size * 0.12), fill=IVORY_DARK)
    d.rounded_rectangle(s((2, 2, size - 2, size - 2)), s(size * 0.12), fill=IVORY,
                        outline=IVORY_DARK, width=s(3))
    out = finish(img, size, int(size * 1.18))
    f = ctx.faces[face].resize((int(size * 0.8), int(size * 0.8)), Image.LANCZOS)
    out.alpha_composite(f, (int(size * 0.1), int(size * 0.1)))
    return out


def my_style(ctx):
    w, h = 512, 512
    img, d = rounded_panel(w, h, 40, (255, 250, 236, 255), WOOD, 10, inner=(255, 255, 250, 255))
    out = finish(img, w, h)
    placements = [(0, 60, 60), (1, 272, 60), (2, 60, 272), (3, 272, 272)]
    for face, x, y in placements:
        out.alpha_composite(tile_picture(ctx, face, 180), (x, y - 12))
    return out


def wrap(d, text, fnt, width):
    """Breaks text into lines that fit width (supersampled pixels); CJK breaks anywhere."""
    lines = []
    for para in text.split("\n"):
        words = para.split(" ") if " " in para else list(para)
        sep = " " if " " in para else ""
        line = ""
        for word in words:
            trial = (line + sep + word) if line else word
            if d.textlength(trial, font=fnt) <= width:
                line = trial
            else:
                lines.append(line)
                line = word
        lines.append(line)
    return lines


def help_picture(ctx, lang):
    w, h = 960, 1440
    img, d = rounded_panel(w, h, 48, (255, 250, 236, 255), WOOD, 14)
    if lang == "zh":
        title_f, body_f = font(CJK, 80), font(CJK, 48)
        title = "玩法"
        body = ("点击两个相同的水果方块，若它们之间能用不超过三条直线（最多拐两个弯）的路径连起来，"
                "而且路径不穿过其他方块，它们就会消除。\n清空棋盘即可过关！"
                "卡住时可以用提示或重新洗牌。")
    else:
        title_f, body_f = font(LATIN_BOLD, 80), font(LATIN, 44)
        title = "How to play"
        body = ("Tap two identical tiles. If a path of at most three straight lines (two turns) "
                "joins them without crossing other tiles, both leave the board.\n"
                "Clear the board to win! Stuck? Use a hint or reshuffle.")
    outlined_text(d, (s(w / 2), s(120)), title, title_f, ORANGE, (90, 40, 10, 255), 4)
    y = s(230)
    for line in wrap(d, body, body_f, s(w - 140)):
        d.text((s(70), y), line, font=body_f, fill=INK)
        y += s(68 if lang == "zh" else 60)
    out = finish(img, w, h)
    diagram(ctx, out, top=int(y / SS) + 50, width=w)
    return out


def diagram(ctx, out, top, width):
    """A small board: two apples joined by a path of three straight lines around a wall."""
    cols, rows, cell = 6, 5, 136
    left = (width - cols * cell) // 2
    grid = [
        "......",
        ".A....",
        ".BCDE.",
        "....A.",
        "......",
    ]
    layer = Image.new("RGBA", out.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    for r in range(rows):
        for c in range(cols):
            x, y = left + c * cell, top + r * cell
            col = (236, 222, 186, 255) if (r + c) % 2 == 0 else (214, 196, 156, 255)
            d.rectangle((x, y, x + cell - 1, y + cell - 1), fill=col)
    out.alpha_composite(layer)
    faces = {"A": 0, "B": 1, "C": 2, "D": 3, "E": 4}
    for r in range(rows):
        for c in range(cols):
            ch = grid[r][c]
            if ch in faces:
                out.alpha_composite(tile_picture(ctx, faces[ch], cell - 12),
                                    (left + c * cell + 6, top + r * cell + 2))

    def centre(c, r):
        return (left + c * cell + cell // 2, top + r * cell + cell // 2)

    # The row of other tiles blocks the way down, so the path goes left, down and right:
    # three straight lines from the apple at (1, 1) to the apple at (4, 3).
    path = [centre(1, 1), centre(0, 1), centre(0, 3), centre(4, 3)]
    line = Image.new("RGBA", out.size, (0, 0, 0, 0))
    ld = ImageDraw.Draw(line)
    for a, b in zip(path, path[1:]):
        ld.line(a + b, fill=(40, 130, 230, 235), width=12)
    for p in path[1:-1]:
        ld.ellipse((p[0] - 6, p[1] - 6, p[0] + 6, p[1] + 6), fill=(40, 130, 230, 235))
    for p in (path[0], path[-1]):
        ld.ellipse((p[0] - 16, p[1] - 16, p[0] + 16, p[1] + 16), outline=(230, 60, 40, 255), width=6)
    out.alpha_composite(line)
    # Numbers on the three lines.
    nf = font_px(LATIN_BOLD, 30)
    od = ImageDraw.Draw(out)
    for n, (a, b) in enumerate(zip(path, path[1:]), 1):
        # Each number sits beside its line, on the side away from the tiles.
        mx, my = (a[0] + b[0]) // 2, (a[1] + b[1]) // 2
        if a[1] == b[1]:
            my += 34 if n == 3 else -34
        else:
            mx -= 34
        od.ellipse((mx - 20, my - 20, mx + 20, my + 20), fill=WHITE, outline=(40, 130, 230, 255), width=4)
        od.text((mx, my), str(n), font=nf, fill=(40, 130, 230, 255), anchor="mm")


def play_back(ctx):
    w, h = 1024, 1024
    img = vertical_gradient(w, h, SKY_TOP, SKY_BOTTOM)
    rnd = random.Random(21)

    def clouds(ld):
        for _ in range(14):
            x, y, r = rnd.uniform(0, w), rnd.uniform(0, h), rnd.uniform(40, 120)
            ld.ellipse((x - r, y - r, x + r, y + r), fill=(255, 255, 255, 40))

    translucent(img, clouds)
    return img.filter(ImageFilter.GaussianBlur(2))


def menu_back(ctx):
    w, h = 1080, 1920
    img = vertical_gradient(w, h, (255, 214, 140), (255, 160, 110))
    # Faint faces scattered over the background.
    rnd = random.Random(4)
    for i in range(40):
        f = ctx.faces[rnd.randrange(22)].resize((128, 128), Image.LANCZOS)
        f = f.rotate(rnd.uniform(-30, 30), resample=Image.BICUBIC)
        f.putalpha(f.getchannel("A").point(lambda v: v * 60 // 255))
        img.alpha_composite(f, (rnd.randint(-30, w - 60), rnd.randint(-30, h - 60)))
    return img


def play_top(ctx):
    w, h = 1080, 340
    img, d = rounded_panel(w, h, 36, (255, 246, 222, 255), WOOD, 10, inner=(255, 252, 242, 255))
    return finish(img, w, h)


def round_button(ctx, icon, colour, out=128):
    size = 160  # drawn on a 160 grid, shrunk to out
    img, d = canvas(size, size)
    dark = tuple(int(c * 0.65) for c in colour[:3]) + (255,)
    d.ellipse(s((4, 8, size - 4, size - 2)), fill=dark)
    d.ellipse(s((4, 4, size - 4, size - 8)), fill=WHITE)
    d.ellipse(s((12, 12, size - 12, size - 16)), fill=colour)
    translucent(img, lambda ld: ld.ellipse(s((30, 18, size - 30, 66)), fill=(255, 255, 255, 70)))
    icon(d, size / 2, size / 2 - 2)
    return finish(img, out, out)


def icon_home(d, cx, cy):
    d.polygon([s(p) for p in [(cx - 40, cy - 2), (cx, cy - 40), (cx + 40, cy - 2)]], fill=WHITE)
    d.rectangle(s((cx - 28, cy - 6, cx + 28, cy + 36)), fill=WHITE)
    d.rectangle(s((cx - 9, cy + 10, cx + 9, cy + 36)), fill=(80, 80, 80, 255))


def icon_hint(d, cx, cy):
    d.ellipse(s((cx - 28, cy - 44, cx + 28, cy + 12)), fill=(255, 250, 180, 255))
    d.rectangle(s((cx - 14, cy + 8, cx + 14, cy + 30)), fill=WHITE)
    d.line(s((cx - 14, cy + 19, cx + 14, cy + 19)), fill=(150, 150, 150, 255), width=s(3))
    d.rounded_rectangle(s((cx - 10, cy + 30, cx + 10, cy + 40)), s(4), fill=(150, 150, 150, 255))


def icon_reshuffle(d, cx, cy):
    for sign in (1, -1):
        box = s((cx - 34, cy - 34, cx + 34, cy + 34))
        start = 200 if sign == 1 else 20
        d.arc(box, start, start + 140, fill=WHITE, width=s(11))
        ang = math.radians(start + 140)
        ex, ey = cx + 34 * math.cos(ang), cy + 34 * math.sin(ang)
        tx, ty = -math.sin(ang), math.cos(ang)
        nx, ny = math.cos(ang), math.sin(ang)
        tri = [(ex + tx * 18, ey + ty * 18), (ex + nx * 16, ey + ny * 16), (ex - nx * 16, ey - ny * 16)]
        d.polygon([s(p) for p in tri], fill=WHITE)


def icon_speaker(d, cx, cy, on):
    d.rectangle(s((cx - 36, cy - 14, cx - 18, cy + 14)), fill=WHITE)
    d.polygon([s(p) for p in [(cx - 20, cy - 14), (cx + 2, cy - 34), (cx + 2, cy + 34), (cx - 20, cy + 14)]], fill=WHITE)
    if on:
        for r in (16, 30):
            d.arc(s((cx + 2 - r, cy - r, cx + 2 + r, cy + r)), -50, 50, fill=WHITE, width=s(7))
    else:
        d.line(s((cx + 12, cy - 16, cx + 40, cy + 16)), fill=WHITE, width=s(8))
        d.line(s((cx + 12, cy + 16, cx + 40, cy - 16)), fill=WHITE, width=s(8))


def icon_gear(d, cx, cy):
    """The settings: a cog wheel of eight teeth around a hole."""
    teeth = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 42 if i % 2 == 0 else 32
        for da in (-0.13, 0.13):
            teeth.append((cx + r * math.cos(a + da), cy + r * math.sin(a + da)))
    d.polygon([s(p) for p in teeth], fill=WHITE)
    d.ellipse(s((cx - 14, cy - 14, cx + 14, cy + 14)), fill=(110, 110, 120, 255))


def icon_bars(d, cx, cy):
    """The statistics: three bars rising from a base line."""
    for i, h in enumerate((30, 50, 72)):
        x = cx - 36 + i * 26
        d.rounded_rectangle(s((x, cy + 34 - h, x + 20, cy + 34)), s(4), fill=WHITE)
    d.line(s((cx - 44, cy + 38, cx + 44, cy + 38)), fill=WHITE, width=s(5))


def dialog(ctx):
    """The frame of the menu's settings and statistics panels: a ribbon across the top for the
    title, which the game writes over it, and a cream field for the rows."""
    w, h = 960, 1600
    img, d = rounded_panel(w, h, 56, (255, 248, 228, 255), WOOD, 16)
    d.polygon([s(p) for p in [(10, 40), (950, 40), (900, 110), (950, 180), (10, 180), (60, 110)]],
              fill=(150, 30, 24, 255))
    d.polygon([s(p) for p in [(14, 48), (946, 48), (892, 110), (946, 172), (14, 172), (68, 110)]], fill=RED)
    return finish(img, w, h)


def text_button(ctx, label, colour, w=320, h=120):
    """A raised rounded button; the game writes most captions itself, so label may be empty."""
    img, d = canvas(w, h)
    dark = tuple(int(c * 0.65) for c in colour[:3]) + (255,)
    r = min(36, h * 0.3)
    d.rounded_rectangle(s((2, 8, w - 2, h - 2)), s(r), fill=dark)
    d.rounded_rectangle(s((2, 2, w - 2, h - 10)), s(r), fill=WHITE)
    d.rounded_rectangle(s((9, 9, w - 9, h - 17)), s(r - 6), fill=colour)
    translucent(img, lambda ld: ld.rounded_rectangle(s((22, 14, w - 22, h * 0.42)), s(20), fill=(255, 255, 255, 60)))
    if label:
        outlined_text(d, (s(w / 2), s((h - 8) / 2)), label, font(LATIN_BOLD, 52), WHITE, dark, 4)
    return finish(img, w, h)


def done_clear(ctx, word=""):
    """The final panel's frame: a red ribbon across the top for the title, which the game
    writes over it ("Clear!"), stars at the foot, the middle left light for the time."""
    w, h = 840, 900
    img, d = rounded_panel(w, h, 56, (255, 248, 228, 255), WOOD, 16)
    d.polygon([s(p) for p in [(10, 40), (830, 40), (780, 120), (830, 200), (10, 200), (60, 120)]],
              fill=(150, 30, 24, 255))
    d.polygon([s(p) for p in [(14, 48), (826, 48), (772, 120), (826, 192), (14, 192), (68, 120)]], fill=RED)
    if word:
        outlined_text(d, (s(w / 2), s(120)), word, font(LATIN_BOLD, 96), GOLD, (120, 20, 10, 255), 5)
    for i, x in enumerate((300, 420, 540)):
        star(d, x, 800 - (16 if i == 1 else 0), 52 if i == 1 else 40)
    return finish(img, w, h)


def star(d, cx, cy, r):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(s((cx + rr * math.cos(a), cy + rr * math.sin(a))))
    d.polygon(pts, fill=GOLD, outline=(200, 120, 20, 255), width=s(4))


def panel(ctx):
    w, h = 256, 256
    img, d = rounded_panel(w, h, 40, (255, 248, 228, 255), WOOD, 12)
    return finish(img, w, h)


def card_back(ctx):
    w, h = 256, 384
    img, d = rounded_panel(w, h, 24, (60, 100, 200, 255), WHITE, 10)
    for i in range(-h, w, 28):
        d.line(s((i, 18, i + h, h + 18)), fill=(90, 134, 228, 255), width=s(8))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(s((18, 18, w - 18, h - 18)), s(16), fill=255)
    base, bd = rounded_panel(w, h, 24, (60, 100, 200, 255), WHITE, 10)
    base.paste(img, (0, 0), mask)
    bd = ImageDraw.Draw(base)
    bd.ellipse(s((w / 2 - 54, h / 2 - 54, w / 2 + 54, h / 2 + 54)), fill=WHITE)
    outlined_text(bd, (s(w / 2), s(h / 2)), "?", font(LATIN_BOLD, 80), BLUE, WHITE, 0)
    return finish(base, w, h)


def card_face(ctx, mult):
    w, h = 256, 384
    colour = {1: (120, 190, 90, 255), 2: (70, 160, 220, 255), 3: (160, 100, 220, 255),
              4: (240, 140, 40, 255), 10: (230, 70, 60, 255), 20: (220, 170, 20, 255)}[mult]
    img, d = rounded_panel(w, h, 24, (255, 250, 236, 255), colour, 12)
    d.rounded_rectangle(s((26, 26, w - 26, h - 26)), s(14), outline=colour, width=s(4))
    star(d, w / 2, 104, 48)
    outlined_text(d, (s(w / 2), s(250)), "x%d" % mult, font(LATIN_BOLD, 110 if mult < 10 else 96),
                  colour, (70, 40, 20, 255), 5)
    return finish(img, w, h)


def banner_text(ctx, text, fill, size=120, w=1024, h=256):
    img, d = canvas(w, h)
    fnt = font(LATIN_BOLD, size)
    outlined_text(d, (s(w / 2), s(h / 2)), text, fnt, (60, 20, 10, 255), (60, 20, 10, 255), 12)
    outlined_text(d, (s(w / 2), s(h / 2)), text, fnt, fill, WHITE, 5)
    return shadowed(finish(img, w, h), offset=(0, 8), blur=10)


def decor_ring(ctx):
    """A gold ring threaded with three beads of different colours, so its turning shows."""
    size = 128
    img, d = canvas(size, size)
    d.ellipse(s((10, 10, 118, 118)), outline=(255, 255, 255, 255), width=s(14))
    d.ellipse(s((16, 16, 112, 112)), outline=GOLD, width=s(8))
    for angle, colour in ((-90, (226, 64, 54, 255)), (30, (70, 160, 80, 255)), (150, (70, 130, 230, 255))):
        x = 64 + 50 * math.cos(math.radians(angle))
        y = 64 + 50 * math.sin(math.radians(angle))
        d.ellipse(s((x - 11, y - 11, x + 11, y + 11)), fill=WHITE)
        d.ellipse(s((x - 8, y - 8, x + 8, y + 8)), fill=colour)
    return finish(img, size, size)


def decor_star(ctx):
    size = 128
    img, d = canvas(size, size)
    star(d, 64, 68, 58)
    translucent(img, lambda ld: ld.ellipse(s((44, 36, 70, 56)), fill=(255, 255, 255, 110)))
    return finish(img, size, size)


def decor_leaf(ctx):
    """A single leaf lying diagonally, its midrib from stalk to tip."""
    size = 128
    pts = []
    for i in range(41):
        u = i / 40
        pts.append((-50 + 100 * u, 26 * math.sin(math.pi * u) ** 0.8))
    for i in range(41):
        u = 1 - i / 40
        pts.append((-50 + 100 * u, -26 * math.sin(math.pi * u) ** 0.8))
    a = math.radians(-45)
    rot = [(64 + x * math.cos(a) - y * math.sin(a), 64 + x * math.sin(a) + y * math.cos(a)) for x, y in pts]
    img, d = canvas(size, size)
    d.polygon([s(p) for p in rot], fill=GREEN, outline=GREEN_DARK, width=s(3))
    d.line(s((64 - 58 * math.cos(a), 64 - 58 * math.sin(a), 64 + 46 * math.cos(a), 64 + 46 * math.sin(a))),
           fill=GREEN_DARK, width=s(4))
    return finish(img, size, size)


# ----------------------------------------------------------------------------------------------
# The table of pictures: resource path -> how to draw it.

MM = "Sprite/Mahjong/MainMenu/"

SPRITES = [
    ("General/GroundFrame0", lambda c: ground_frame(c, 0)),
    ("General/GroundFrame1", lambda c: ground_frame(c, 1)),
    ("General/GroundGress", ground_grass),
    ("General/Obstacle", obstacle),
    ("General/HintArrow", hint_arrow),
    ("General/select_mark", select_mark),
    ("General/tile_cursor", tile_cursor),
    ("General/tile_side", tile_side),
    ("General/tile_top", tile_top),
    ("General/tile_shadow", tile_shadow),
    ("MyParticles/sparkle", glow),
    ("MyParticles/My_QXSelected", selection_ring),
    ("MyParticles/MyQXdustD", dust),
    ("General/logo_en", lambda c: logo(c, title_art(c))),
    ("General/logo_zh", lambda c: logo(c, title_art_zh(c))),
    ("General/decor_ring", decor_ring),
    ("General/decor_star", decor_star),
    ("General/decor_leaf", decor_leaf),
    ("MyParticles/FireEffect", lambda c: glow(c, (255, 150, 50), 64, 0.1)),
    ("General/MyStyle0", my_style),
    ("Menu/help_en", lambda c: help_picture(c, "en")),
    ("Menu/help_zh", lambda c: help_picture(c, "zh")),
    (MM + "menu_back", menu_back),
    (MM + "pb_easy", lambda c: text_button(c, "", (130, 206, 110, 255), 600, 180)),
    (MM + "pb_hard", lambda c: text_button(c, "", (255, 170, 80, 255), 600, 180)),
    (MM + "pb_help", lambda c: text_button(c, "", (120, 180, 240, 255), 600, 180)),
    (MM + "playback", play_back),
    (MM + "play_top", play_top),
    (MM + "pb_settings", lambda c: round_button(c, icon_gear, (150, 120, 210, 255), 180)),
    (MM + "pb_stats", lambda c: round_button(c, icon_bars, (60, 170, 170, 255), 180)),
    (MM + "dialog", dialog),
    (MM + "pb_choice", lambda c: text_button(c, "", (120, 180, 240, 255), 440, 170)),
    (MM + "pb_back", lambda c: text_button(c, "", (130, 206, 110, 255), 440, 170)),
    (MM + "pb_reset", lambda c: text_button(c, "", (240, 120, 100, 255), 440, 170)),
    (MM + "pbp_home", lambda c: round_button(c, icon_home, (80, 170, 90, 255))),
    (MM + "pbp_hint", lambda c: round_button(c, icon_hint, (250, 170, 40, 255))),
    (MM + "pbp_reshuffle", lambda c: round_button(c, icon_reshuffle, (70, 140, 230, 255))),
    (MM + "pbp_pause", lambda c: round_button(c, icon_pause, (150, 110, 210, 255))),
    (MM + "done_clear", done_clear),
    (MM + "done_again", lambda c: text_button(c, "", (130, 206, 110, 255), 320, 140)),
    (MM + "done_home", lambda c: text_button(c, "", (120, 180, 240, 255), 320, 140)),
    (MM + "pbp_sound_on", lambda c: round_button(c, lambda d, x, y: icon_speaker(d, x, y, True), (80, 170, 90, 255))),
    (MM + "pbp_sound_off", lambda c: round_button(c, lambda d, x, y: icon_speaker(d, x, y, False), (150, 150, 150, 255))),
    ("UI/button", lambda c: text_button(c, "", (250, 150, 40, 255), 192, 96)),
    ("UI/panel", panel),

    ("Bonus/card_back", card_back),
    ("Text/text_gameover", lambda c: banner_text(c, "Game Over", RED)),
    ("Text/text_newrecord", lambda c: banner_text(c, "New Record!", GOLD)),
] + [("Bonus/BonusCard%02d" % m, (lambda m: lambda c: card_face(c, m))(m)) for m in (1, 2, 3, 4, 10, 20)]

# Other names under which a picture is also looked up.
ALIASES = {
    "General/ground_frame0": "General/GroundFrame0",
    "General/ground_frame1": "General/GroundFrame1",
    "General/ground_grass": "General/GroundGress",
    "General/obstacle": "General/Obstacle",
    "General/hint_arrow": "General/HintArrow",
    "BaseBox/BaseBoxFruitA": "General/tile_top",
    "Menu/help": "Menu/help_en",
    "UI/sound_on": MM + "pbp_sound_on",
    "UI/sound_off": MM + "pbp_sound_off",
    "UI/menu_back": MM + "menu_back",
}

# ----------------------------------------------------------------------------------------------
# Sounds: short synthesised clips, 16-bit mono.

RATE = 44100


def tone(freq, dur, amp=1.0, attack=0.005, decay=6.0, harmonics=((1, 1.0), (2, 0.3), (3, 0.12))):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        v = sum(a * math.sin(2 * math.pi * freq * k * t) for k, a in harmonics)
        out.append(amp * env * v)
    return out


def mix(total, parts):
    """Sums (start seconds, samples) parts into one buffer of total seconds."""
    buf = [0.0] * int(total * RATE)
    for start, samples in parts:
        o = int(start * RATE)
        for i, v in enumerate(samples):
            if o + i < len(buf):
                buf[o + i] += v
    return buf


def fade_tail(buf, seconds=0.02):
    n = min(len(buf), int(seconds * RATE))
    for i in range(n):
        buf[-1 - i] *= i / n
    return buf


def fade_head(buf, seconds=0.002):
    n = min(len(buf), int(seconds * RATE))
    for i in range(n):
        buf[i] *= i / n
    return buf


def write_wav(path, buf, peak=0.85):
    buf = fade_tail(fade_head(buf))
    top = max(1e-9, max(abs(v) for v in buf))
    scale = peak * 32767 / top
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(v * scale))) for v in buf))


def note(n):
    """Frequency of a MIDI note number."""
    return 440.0 * 2 ** ((n - 69) / 12)


def snd_paired():
    return mix(0.45, [(0.0, tone(note(84), 0.4, decay=8)), (0.08, tone(note(91), 0.37, decay=7))])


def snd_dick():
    """A wooden tick: a short noisy strike over a quickly dying knock."""
    n = int(0.1 * RATE)
    rnd = random.Random(2)
    out = []
    for i in range(n):
        t = i / RATE
        strike = math.exp(-120 * t) * (0.6 * math.sin(2 * math.pi * 1800 * t) + 0.3 * rnd.uniform(-1, 1))
        knock = math.exp(-45 * t) * 0.4 * math.sin(2 * math.pi * 620 * t)
        out.append(strike + knock)
    return out


def snd_final():
    seq = [(0.0, 72), (0.14, 76), (0.28, 79), (0.42, 84)]
    parts = [(t, tone(note(n), 0.3, decay=5)) for t, n in seq]
    parts += [(0.6, tone(note(n), 0.9, amp=0.6, decay=2.5)) for n in (72, 76, 79, 84)]
    return mix(1.5, parts)


def snd_gameover():
    seq = [(0.0, 67), (0.22, 64), (0.44, 60), (0.66, 55)]
    return mix(1.25, [(t, tone(note(n), 0.6 if i < 3 else 0.64, decay=3.5)) for i, (t, n) in enumerate(seq)])


def snd_good():
    return mix(0.6, [(0.0, tone(note(79), 0.25, decay=9)), (0.1, tone(note(84), 0.5, decay=6))])


def snd_start():
    seq = [60, 64, 67, 72, 76]
    return mix(0.85, [(i * 0.08, tone(note(n), 0.5, decay=6)) for i, n in enumerate(seq)])


def snd_shift():
    """Noise swept through a moving band: a whoosh that swells and fades."""
    dur = 0.55
    n = int(dur * RATE)
    rnd = random.Random(6)
    out, lp, bp = [], 0.0, 0.0
    for i in range(n):
        t = i / n
        env = math.sin(math.pi * t) ** 2
        cutoff = 0.02 + 0.25 * t
        x = rnd.uniform(-1, 1)
        lp += cutoff * (x - lp)
        bp += cutoff * (lp - bp)
        out.append(env * (lp - bp))
    return out


def snd_next():
    return tone(note(88), 0.35, decay=9, harmonics=((1, 1.0), (2.76, 0.15)))


SOUNDS = [
    ("AudioPaired", snd_paired),
    ("AudioDick", snd_dick),
    ("AudioFinal", snd_final),
    ("AudioGameOver", snd_gameover),
    ("AudioGood", snd_good),
    ("AudioStart", snd_start),
    ("AudioShift", snd_shift),
    ("AudioNext", snd_next),
]


# ----------------------------------------------------------------------------------------------


def ui_font(out):
    """DejaVu Sans Bold cut down to printable ASCII, for the game's captions and values.

    The renderer draws the plain outlines and sets letters by their advances alone, so the
    hinting programs and the layout tables (kerning) are left out: half the file, the same
    letters. The names, with the copyright and licence, stay."""
    path = os.path.join(out, "fonts", "ui.ttf")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    opts = ft_subset.Options()
    opts.hinting = False
    opts.layout_features = []
    opts.name_IDs = ["*"]
    opts.notdef_outline = True
    opts.drop_tables += ["FFTM", "GDEF", "GPOS", "GSUB"]
    FONTS_READ.add(LATIN_BOLD)
    f = TTFont(LATIN_BOLD)
    sub = ft_subset.Subsetter(opts)
    sub.populate(unicodes=range(0x20, 0x7F))
    sub.subset(f)
    f.save(path)


class Context:
    pass


def write_icons(folder, face, sizes):
    """The game's icon as icon-N.png for each size N."""
    os.makedirs(folder, exist_ok=True)
    for size in sizes:
        app_icon.icon(face, size).save(os.path.join(folder, "icon-%d.png" % size), optimize=True)


def write_credits(path, credits):
    """One line per file written: its path, "own" (drawn here, perhaps with fonts) or "cut"
    (made of font material alone), and the system fonts it was made from, tab-separated."""
    with open(path, "w", encoding="utf-8") as f:
        for file, (own, fonts) in sorted(credits.items()):
            f.write("%s\t%s\t%s\n" % (file, "own" if own else "cut", " ".join(sorted(fonts))))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="asset folder to fill")
    ap.add_argument("--stamp", help="file to touch when everything is written")
    ap.add_argument("--icons", help="folder for the game's icon, icon-N.png")
    ap.add_argument("--icon-sizes", default="192,512", help="sizes of the icon, in pixels")
    ap.add_argument("--credits", help="file listing the fonts each written file was made from")
    args = ap.parse_args()
    out = args.out
    manifest = []
    credits = {}  # file written (relative to --out, or icons/...) -> (drawn here?, fonts read)

    def save(path, img, fonts, own=True):
        file = os.path.join(out, path + ".png")
        os.makedirs(os.path.dirname(file), exist_ok=True)
        img.save(file, optimize=True)
        manifest.append((path, img.width, img.height))
        credits[path + ".png"] = (own, fonts)

    def drawing(draw):
        """What draw() returns, with the fonts it read."""
        FONTS_READ.clear()
        img = draw()
        return img, set(FONTS_READ)

    ctx = Context()
    emoji = EmojiFont()
    ctx.faces = Faces()
    for i, (code, _name) in enumerate(face_list(emoji), 1):
        face, fonts = drawing(lambda: square_face(emoji.image(code), FACE_SIZE))
        ctx.faces.append(face)
        save("Sprite/Fruit/fruit_%02d" % i, face, fonts, own=False)

    drawn = {}
    for path, draw in SPRITES:
        drawn[path] = drawing(lambda: draw(ctx))
        save(path, *drawn[path])
    for alias, path in ALIASES.items():
        save(alias, *drawn[path])

    for name, synth in SOUNDS:
        write_wav(os.path.join(out, "Audio", name + ".wav"), synth())
        credits["Audio/%s.wav" % name] = (True, set())

    FONTS_READ.clear()
    ui_font(out)
    credits["fonts/ui.ttf"] = (False, set(FONTS_READ))

    if args.icons:
        sizes = [int(v) for v in args.icon_sizes.split(",")]
        write_icons(args.icons, ctx.faces[0], sizes)
        for size in sizes:
            credits["icons/icon-%d.png" % size] = (True, {EMOJI_FONT})

    # Sizes of every picture, for code that wants them without decoding the files.
    with open(os.path.join(out, "sprites.txt"), "w") as f:
        for path, w, h in sorted(manifest):
            f.write("%s %d %d\n" % (path, w, h))
    credits["sprites.txt"] = (True, set())
    if args.credits:
        write_credits(args.credits, credits)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d files\n" % (len(manifest) + len(SOUNDS) + 1))


if __name__ == "__main__":
    main()

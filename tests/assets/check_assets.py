#!/usr/bin/python3
"""Checks the asset folder the build made: every picture the game names or registers is there
as a PNG with the right shape and transparency, the faces are told apart by their outlines,
the clips are clean 16-bit mono WAVs and the UI font covers printable ASCII.

Usage: check_assets.py ASSET_DIR SOURCE_DIR
"""

import os
import re
import struct
import sys
import unittest
import wave

from fontTools.ttLib import TTFont
from PIL import Image

ASSETS = SOURCE = None

MM = "Sprite/Mahjong/MainMenu/"

# Pictures the game looks up by name, with the least size that still looks sharp on a phone.
REQUIRED = {
    "General/GroundFrame0": 64, "General/GroundFrame1": 64, "General/GroundGress": 64,
    "General/Obstacle": 64, "General/HintArrow": 64,
    "General/ground_frame0": 64, "General/ground_frame1": 64, "General/ground_grass": 64,
    "General/obstacle": 64, "General/hint_arrow": 64,
    "General/tile_side": 64, "General/tile_shadow": 64, "MyParticles/sparkle": 32,
    "General/logo_en": 256, "General/logo_zh": 256, "General/MyStyle0": 256,
    "Menu/help_en": 512, "Menu/help_zh": 512,
    MM + "playback": 512, MM + "play_top": 128, MM + "pbp_home": 96, MM + "pbp_hint": 96,
    MM + "pbp_reshuffle": 96, MM + "done_clear": 256, MM + "done_again": 96, MM + "done_home": 96,
    "UI/button": 64, "UI/panel": 64, "UI/sound_on": 64, "UI/sound_off": 64, "UI/menu_back": 512,
    "Bonus/card_back": 128, "Text/text_gameover": 128, "Text/text_newrecord": 128,
}
REQUIRED.update({"Bonus/BonusCard%02d" % m: 128 for m in (1, 2, 3, 4, 10, 20)})
REQUIRED.update({"Sprite/Fruit/fruit_%02d" % i: 128 for i in range(1, 37)})

# Pictures drawn on a transparent background: their corners must be see-through.
CUT_OUT = ["General/logo_en", "General/logo_zh", "General/HintArrow", "General/Obstacle",
           "MyParticles/sparkle", "Text/text_gameover", "Text/text_newrecord", MM + "pbp_home",
           MM + "pbp_hint", MM + "pbp_reshuffle"]
# Pictures that cover their whole rectangle.
OPAQUE = ["General/GroundFrame0", "General/GroundFrame1", "General/GroundGress", MM + "playback",
          "UI/menu_back", "General/tile_side"]

CLIPS = ["AudioPaired", "AudioDick", "AudioFinal", "AudioGameOver", "AudioGood", "AudioStart",
         "AudioShift", "AudioNext"]

# Resource paths as the game's code writes them.
PATH_IN_CODE = re.compile(r'"((?:Sprite|General|Menu|Bonus|Text|UI|MyParticles|BaseBox)/[^"]+)"')
CODE_DIRS = ["board", "play", "menu", "effects", "bonus", "scenes"]


def png(path):
    return Image.open(os.path.join(ASSETS, path + ".png"))


def alpha_mask(img, size=64):
    a = img.getchannel("A").resize((size, size))
    return {i for i, v in enumerate(a.getdata()) if v >= 128}


def paths_in_code():
    found = set()
    for d in CODE_DIRS:
        for root, _, files in os.walk(os.path.join(SOURCE, d)):
            for f in files:
                if f.endswith((".cpp", ".h")):
                    with open(os.path.join(root, f), encoding="utf-8") as src:
                        found.update(PATH_IN_CODE.findall(src.read()))
    # Prefixes ("Sprite/Fruit/") and placeholders ("General/...") name no single picture.
    return {p for p in found if not p.endswith(("/", "...", "_"))}


class Pictures(unittest.TestCase):
    def test_every_named_picture_is_an_rgba_png_big_enough(self):
        for path, least in REQUIRED.items():
            with self.subTest(path=path):
                img = png(path)
                self.assertEqual(img.format, "PNG")
                self.assertEqual(img.mode, "RGBA")
                self.assertGreaterEqual(min(img.size), least)

    def test_every_picture_the_code_names_exists(self):
        missing = sorted(p for p in paths_in_code()
                         if not os.path.isfile(os.path.join(ASSETS, p + ".png")))
        self.assertEqual(missing, [], "resource paths in code without a picture")

    def test_cut_out_pictures_have_clear_corners_and_a_solid_body(self):
        for path in CUT_OUT:
            with self.subTest(path=path):
                img = png(path)
                w, h = img.size
                for xy in ((0, 0), (w - 1, 0), (0, h - 1), (w - 1, h - 1)):
                    self.assertEqual(img.getpixel(xy)[3], 0, xy)
                self.assertGreater(max(img.getchannel("A").getdata()), 200)

    def test_backgrounds_and_floor_pieces_are_opaque(self):
        for path in OPAQUE:
            with self.subTest(path=path):
                self.assertEqual(min(png(path).getchannel("A").getdata()), 255)

    def test_floor_pieces_have_the_cell_aspect_and_two_looks(self):
        cell = 0.285 / 0.345
        for path in ("General/GroundFrame0", "General/GroundFrame1", "General/GroundGress"):
            w, h = png(path).size
            self.assertAlmostEqual(w / h, cell, delta=0.02, msg=path)

        def brightness(path):
            data = list(png(path).convert("L").getdata())
            return sum(data) / len(data)

        self.assertGreater(abs(brightness("General/GroundFrame0") - brightness("General/GroundFrame1")), 10)


class Faces(unittest.TestCase):
    def setUp(self):
        self.faces = [png("Sprite/Fruit/fruit_%02d" % i) for i in range(1, 37)]

    def test_faces_are_square_cut_outs(self):
        for i, img in enumerate(self.faces, 1):
            with self.subTest(face=i):
                self.assertEqual(img.size, (128, 128))
                self.assertEqual(img.getpixel((0, 0))[3], 0)
                covered = len(alpha_mask(img)) / 64 ** 2
                self.assertGreater(covered, 0.15)  # a real picture, not an empty square
                self.assertLess(covered, 0.95)  # and not a filled box

    def test_faces_on_boards_differ_by_outline_not_only_by_colour(self):
        # Two faces with nearly the same outline (red and green apple, say) would be told apart
        # by colour alone; the 22 faces boards use must not contain such a pair.
        masks = [alpha_mask(img) for img in self.faces[:22]]
        for i in range(22):
            for j in range(i + 1, 22):
                overlap = len(masks[i] & masks[j]) / len(masks[i] | masks[j])
                self.assertLess(overlap, 0.92, "fruit_%02d and fruit_%02d" % (i + 1, j + 1))

    def test_all_faces_are_different_pictures(self):
        seen = {}
        for i, img in enumerate(self.faces, 1):
            key = img.tobytes()
            self.assertNotIn(key, seen, "fruit_%02d repeats fruit_%02d" % (i, seen.get(key, 0)))
            seen[key] = i


class Clips(unittest.TestCase):
    def test_clips_are_clean_16_bit_mono(self):
        for name in CLIPS:
            with self.subTest(clip=name):
                with wave.open(os.path.join(ASSETS, "Audio", name + ".wav")) as w:
                    self.assertEqual(w.getnchannels(), 1)
                    self.assertEqual(w.getsampwidth(), 2)
                    self.assertIn(w.getframerate(), (22050, 44100))
                    n = w.getnframes()
                    seconds = n / w.getframerate()
                    samples = struct.unpack("<%dh" % n, w.readframes(n))
                self.assertGreater(seconds, 0.03)
                self.assertLess(seconds, 2.5)
                peak = max(abs(v) for v in samples)
                self.assertGreater(peak, 0.5 * 32767, "too quiet: not normalised")
                self.assertLess(peak, 32767, "clipped")
                # Starting and ending near silence: no click at either end.
                self.assertLess(abs(samples[0]), 0.05 * 32767)
                self.assertLess(abs(samples[-1]), 0.01 * 32767)

    def test_the_fanfare_lasts_about_a_second_and_a_half(self):
        with wave.open(os.path.join(ASSETS, "Audio", "AudioFinal.wav")) as w:
            self.assertAlmostEqual(w.getnframes() / w.getframerate(), 1.5, delta=0.3)


class UiFont(unittest.TestCase):
    def test_ui_font_covers_printable_ascii_and_is_cut_down(self):
        path = os.path.join(ASSETS, "fonts", "ui.ttf")
        cmap = TTFont(path).getBestCmap()
        self.assertEqual([c for c in range(0x20, 0x7F) if c not in cmap], [])
        self.assertNotIn(0xE9, cmap)  # only ASCII was kept
        self.assertLess(os.path.getsize(path), 200_000)


if __name__ == "__main__":
    ASSETS, SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=1)

#!/usr/bin/python3
"""Makes the asset folders the web build ships: only the files the game registers, smaller.

Folders: --out/first holds what the first screens show in every language (and the UI font), and
--out/first-NAME what they show only in language NAME (--first-language NAME=LIST); the page
downloads the first and its player's language before its first frame. --out/more holds the
rest, fetched right after it.

Pictures become palette PNGs (256 colours, dithered) when that stays close to the original:
the error is measured on the picture as drawn (over grey) and on its alpha, and a picture that
would change visibly (smooth gradients, soft shadows) is kept as it is. Then each is stored in
the smallest of: that PNG, the same pixels as lossless WebP, or lossy WebP when that stays
within MAX_WEBP_ERROR of the original (smooth pictures: gradients, the style panel). The file
keeps its name: the browser decodes it (see the texture store) and tells WebP by its content. Sounds are halved to
22050 Hz, which is plenty for the game's short synthesised cues. The UI font is copied as it is
(already a subset).

Run with Debian's own /usr/bin/python3: PIL is installed for that one.
"""

import argparse
import io
import os
import shutil
import struct
import sys
import wave

from PIL import Image, ImageChops, ImageStat

KEEP_ALWAYS = ["fonts/ui.ttf"]
TARGET_RATE = 22050
# Largest root-mean-square error (0-255 scale, worst channel) a palette picture may have.
MAX_PALETTE_ERROR = 6.0
# The same for a lossy WebP; stricter, since its errors gather in blocks rather than dither.
MAX_WEBP_ERROR = 3.5
WEBP_QUALITY = 92


def as_drawn(image):
    back = Image.new("RGBA", image.size, (128, 128, 128, 255))
    back.alpha_composite(image)
    return back.convert("RGB")


def palette_error(image, reduced):
    colour = ImageStat.Stat(ImageChops.difference(as_drawn(image), as_drawn(reduced))).rms
    alpha = ImageStat.Stat(ImageChops.difference(image.getchannel("A"),
                                                 reduced.getchannel("A"))).rms
    return max(colour + alpha)


def encoded(image, **options):
    out = io.BytesIO()
    image.save(out, "WEBP", **options)
    return out.getvalue()


def small_picture(src):
    """The smallest faithful form of a picture: PNG, lossless WebP or close lossy WebP."""
    png = small_png(src)
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    best = min(png, encoded(image, lossless=True, quality=100, method=6), key=len)
    original = Image.open(src).convert("RGBA")
    lossy = encoded(original, quality=WEBP_QUALITY, alpha_quality=100, method=6)
    if len(lossy) < len(best) and \
            palette_error(original, Image.open(io.BytesIO(lossy)).convert("RGBA")) <= MAX_WEBP_ERROR:
        best = lossy
    return best


def small_png(src):
    """A 256-colour palette version when it is smaller and looks the same, else the original."""
    original = open(src, "rb").read()
    image = Image.open(io.BytesIO(original)).convert("RGBA")
    if image.getchannel("A").getextrema()[0] == 255:
        # Opaque: median cut keeps smooth gradients far better than the octree.
        palette = image.convert("RGB").quantize(256, method=Image.Quantize.MEDIANCUT,
                                                dither=Image.Dither.FLOYDSTEINBERG)
    else:
        palette = image.quantize(256, method=Image.Quantize.FASTOCTREE,
                                 dither=Image.Dither.FLOYDSTEINBERG)
    out = io.BytesIO()
    palette.save(out, "PNG", optimize=True)
    reduced = out.getvalue()
    if len(reduced) >= len(original):
        return original
    if palette_error(image, Image.open(io.BytesIO(reduced)).convert("RGBA")) > MAX_PALETTE_ERROR:
        return original
    return reduced


def small_wav(src, dst):
    with wave.open(src, "rb") as w:
        channels, width, rate, frames = (w.getnchannels(), w.getsampwidth(), w.getframerate(),
                                         w.getnframes())
        data = w.readframes(frames)
    if width != 2 or rate < 2 * TARGET_RATE or rate % TARGET_RATE:
        shutil.copyfile(src, dst)
        return
    step = rate // TARGET_RATE
    count = len(data) // 2
    samples = struct.unpack("<%dh" % count, data[:count * 2])
    out = []
    # Average each group of `step` frames per channel: a plain low-pass before dropping frames.
    frame_count = count // channels
    for f in range(0, frame_count - step + 1, step):
        for c in range(channels):
            total = 0
            for k in range(step):
                total += samples[(f + k) * channels + c]
            out.append(int(round(total / step)))
    with wave.open(dst, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(TARGET_RATE)
        w.writeframes(struct.pack("<%dh" % len(out), *out))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--assets", required=True, help="the full asset folder")
    ap.add_argument("--used", required=True, help="file listing the registered asset files")
    ap.add_argument("--first", required=True, help="file listing what the first screens show")
    ap.add_argument("--first-language", action="append", default=[], metavar="NAME=LIST",
                    help="file listing what the first screens show only in language NAME")
    ap.add_argument("--out", required=True, help="folder to fill (first/, first-NAME/, more/)")
    ap.add_argument("--stamp", help="file to touch when done")
    args = ap.parse_args()

    with open(args.used) as f:
        used = sorted({line.strip() for line in f if line.strip()} | set(KEEP_ALWAYS))
    with open(args.first) as f:
        first = {line.strip() for line in f if line.strip()} | set(KEEP_ALWAYS)
    part_of = {rel: "first" for rel in first}
    parts = ["first", "more"]
    for option in args.first_language:
        name, _, listed = option.partition("=")
        parts.append("first-" + name)
        with open(listed) as f:
            for line in f:
                part_of.setdefault(line.strip(), "first-" + name)
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    for part in parts:
        os.makedirs(os.path.join(args.out, part))
    missing = []
    for rel in used:
        src = os.path.join(args.assets, rel)
        if not os.path.isfile(src):
            missing.append(rel)
            continue
        dst = os.path.join(args.out, part_of.get(rel, "more"), rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if rel.endswith(".png"):
            with open(dst, "wb") as f:
                f.write(small_picture(src))
        elif rel.endswith(".wav"):
            small_wav(src, dst)
        else:
            shutil.copyfile(src, dst)
    if missing:
        # The game draws nothing for a missing file; say so, but the build goes on.
        print("make_web_assets: not in the asset folder: " + ", ".join(missing), file=sys.stderr)
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d files\n" % (len(used) - len(missing)))


if __name__ == "__main__":
    main()

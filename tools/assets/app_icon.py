"""The game's icon: a tile with a fruit face on the game's green.

One picture for every place the game shows an icon: the web app (192 and 512 px) and the
desktop's icon theme (16 to 512 px). The square is filled edge to edge and the tile sits inside
the central safe zone, so the same picture also serves as the web's maskable icon.
"""

from PIL import Image, ImageDraw


def icon(face, size):
    """The icon at size x size pixels, drawn large and shrunk with a good filter."""
    ss = 4 if size >= 64 else 16  # small sizes start from a large enough picture too
    big = size * ss
    img = Image.new("RGBA", (big, big), (23, 38, 28, 255))
    draw = ImageDraw.Draw(img)
    tile = int(big * 0.56)
    x0 = (big - tile) // 2
    y0 = int((big - tile * 1.12) / 2)
    depth = int(tile * 0.12)
    radius = int(tile * 0.14)
    draw.rounded_rectangle([x0, y0 + depth, x0 + tile, y0 + tile + depth], radius, fill=(170, 150, 112, 255))
    draw.rounded_rectangle([x0, y0, x0 + tile, y0 + tile], radius, fill=(255, 245, 219, 255))
    inner = int(tile * 0.8)
    face_img = face.resize((inner, inner), Image.LANCZOS)
    img.alpha_composite(face_img, (x0 + (tile - inner) // 2, y0 + (tile - inner) // 2))
    return img.resize((size, size), Image.LANCZOS)

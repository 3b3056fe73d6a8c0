"""The game's icon: a tile with a fruit face on the game's green.

One picture for every place the game shows an icon: the desktop's icon theme (16 to 512 px) and
the web app's maskable icon (192 and 512 px). The square is filled edge to edge and the tile sits
inside the central safe zone (the circle of 80 % of the side that every mask keeps), so a
launcher may cut it to any shape. Where a launcher shows the picture as it is (the web app's
"any" icon, a browser tab), `plate=True` draws the tile larger on a rounded plate with clear
corners instead.
"""

from PIL import Image, ImageDraw

GREEN = (23, 38, 28, 255)


def icon(face, size, plate=False):
    """The icon at size x size pixels, drawn large and shrunk with a good filter."""
    ss = 4 if size >= 64 else 16  # small sizes start from a large enough picture too
    big = size * ss
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0) if plate else GREEN)
    draw = ImageDraw.Draw(img)
    if plate:
        draw.rounded_rectangle([0, 0, big - 1, big - 1], int(big * 0.2), fill=GREEN)
    tile = int(big * (0.66 if plate else 0.56))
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

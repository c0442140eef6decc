"""The game's screenshots (8-bit RGBA PNG files) read back and compared pixel by pixel."""
import struct
import zlib


def read_png(path):
    """Returns (width, height, rows), each row the bytes of its pixels, 4 a pixel (R, G, B, A)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    at, idat, width, height = 8, [], 0, 0
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert (depth, colour, interlace) == (8, 6, 0), f"{path}: not 8-bit RGBA without interlacing"
        elif kind == b"IDAT":
            idat.append(body)
        at += 12 + length
    raw = zlib.decompress(b"".join(idat))
    stride = width * 4
    assert len(raw) == height * (stride + 1), f"{path}: {len(raw)} bytes of pixels for {width} x {height}"
    rows, above = [], bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        if kind != 0:  # the game writes filter 0 ("none"); the others, for any PNG
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                up, corner = above[i], above[i - 4] if i >= 4 else 0
                if kind == 1:
                    guess = left
                elif kind == 2:
                    guess = up
                elif kind == 3:
                    guess = (left + up) // 2
                else:
                    p = left + up - corner
                    guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - corner), 2, corner))[2]
                row[i] = (row[i] + guess) & 255
        above = bytes(row)
        rows.append(above)
    return width, height, rows


def compare(first, second, off_by=2):
    """What differs between two pictures of one size: a dict with
      differing: pixels that differ at all,  largest: the largest difference of a colour channel,
      spread: {difference: pixels} (a pixel counted at its largest channel difference),
      off: pixels more than `off_by` away in a channel,
      patches: `off` pixels whose eight neighbours are all `off` too (an area, not a line),
      first_patch: (x, y) of the first of those, or None."""
    w1, h1, rows1 = read_png(first)
    w2, h2, rows2 = read_png(second)
    assert (w1, h1) == (w2, h2), f"{first} is {w1} x {h1}, {second} is {w2} x {h2}"
    result = {"differing": 0, "largest": 0, "spread": {}, "off": 0, "patches": 0, "first_patch": None}
    spread = result["spread"]
    masks = []
    for a, b in zip(rows1, rows2):
        if a == b:
            masks.append(None)
            continue
        mask = bytearray(w1)
        for x in range(w1):
            at = x * 4
            if a[at:at + 4] != b[at:at + 4]:
                d = max(abs(a[at] - b[at]), abs(a[at + 1] - b[at + 1]), abs(a[at + 2] - b[at + 2]),
                        abs(a[at + 3] - b[at + 3]))
                spread[d] = spread.get(d, 0) + 1
                if d > off_by:
                    mask[x] = 1
        masks.append(mask)
    result["differing"] = sum(spread.values())
    result["largest"] = max(spread, default=0)
    result["off"] = sum(sum(m) for m in masks if m)
    for y in range(1, h1 - 1):
        above, here, below = masks[y - 1], masks[y], masks[y + 1]
        if not (above and here and below) or not any(here):
            continue
        for x in range(1, w1 - 1):
            if here[x] and all(m[x - 1] and m[x] and m[x + 1] for m in (above, here, below)):
                result["patches"] += 1
                if result["first_patch"] is None:
                    result["first_patch"] = (x, y)
    return result

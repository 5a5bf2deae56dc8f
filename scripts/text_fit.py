"""How many lines a text takes in a box, wrapped at spaces the way the game's text is, with the
advances of the game's font (DejaVu Sans) read from its file. Kerning is left out: it only
ever draws DejaVu's letters a little closer, so a text that fits here fits in the game."""

import os
import struct

FONT = os.environ.get("FURROW_FONT", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
# The game's line height is the font's ascent plus descent, in ems.
_cache = {}


def _font():
    if "font" in _cache:
        return _cache["font"]
    data = open(FONT, "rb").read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, off, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag] = off
    head, hhea, hmtx, cmap = (tables[t] for t in (b"head", b"hhea", b"hmtx", b"cmap"))
    em = struct.unpack(">H", data[head + 18:head + 20])[0]
    ascent, descent = struct.unpack(">hh", data[hhea + 4:hhea + 8])
    metrics = struct.unpack(">H", data[hhea + 34:hhea + 36])[0]
    advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics)]
    glyphs = {}
    for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, off = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        sub = cmap + off
        if (platform, encoding) != (3, 1) or struct.unpack(">H", data[sub:sub + 2])[0] != 4:
            continue
        segs = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
        ends = struct.unpack(f">{segs}H", data[sub + 14:sub + 14 + 2 * segs])
        base = sub + 16 + 2 * segs
        starts = struct.unpack(f">{segs}H", data[base:base + 2 * segs])
        deltas = struct.unpack(f">{segs}h", data[base + 2 * segs:base + 4 * segs])
        ranges_at = base + 4 * segs
        offsets = struct.unpack(f">{segs}H", data[ranges_at:ranges_at + 2 * segs])
        for k in range(segs):
            for c in range(starts[k], min(ends[k], 0xFFFE) + 1):
                if offsets[k] == 0:
                    g = (c + deltas[k]) & 0xFFFF
                else:
                    at = ranges_at + 2 * k + offsets[k] + 2 * (c - starts[k])
                    g = struct.unpack(">H", data[at:at + 2])[0]
                    g = (g + deltas[k]) & 0xFFFF if g else 0
                glyphs[c] = g
        break
    font = {"em": em, "line": (ascent - descent) / em, "advances": advances, "glyphs": glyphs}
    _cache["font"] = font
    return font


def width(text, size):
    f = _font()
    adv = f["advances"]
    return sum(adv[min(f["glyphs"].get(ord(c), 0), len(adv) - 1)] for c in text) * size / f["em"]


def lines(text, size, box_width):
    """The lines the text wraps to at this size in a box this wide."""
    out = []
    for para in text.split("\n"):
        line = ""
        for word in para.split(" "):
            candidate = word if not line else line + " " + word
            if not line or width(candidate, size) <= box_width:
                line = candidate
            else:
                out.append(line)
                line = word
        out.append(line)
    return out


def fits(text, size, box, most_lines):
    """Whether the text reads at its full size in the box, on at most `most_lines` lines."""
    w, h = box
    wrapped = lines(text, size, w)
    return (len(wrapped) <= most_lines and all(width(x, size) <= w for x in wrapped)
            and len(wrapped) * _font()["line"] * size <= h)

#!/usr/bin/python3
"""Makes the drawing font from the packaged ISO 3098 font osifont.

osifont draws Ё, ё, Э and э as filled rectangles, and the small ь as the capital Ь. The
derived font takes every glyph of osifont as it is and draws those five from their neighbours
in the same strokes: Ё and ё are Е and е with the diaeresis that Ë and ë carry, Э and э are С
and с mirrored with a middle bar as thick as the bar of Е and е, and ь is the ь that ы begins
with.

osifont is free software under the GPL with a font exception (see
/usr/share/doc/fonts-osifont/copyright); the derived font keeps that licence and the
exception, names itself "Velto osifont" so that it is not taken for the original, and says in
its names what was changed.

    derive-drawing-font.py [SOURCE.ttf] TARGET.ttf
"""

import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.pointInsidePen import PointInsidePen
from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/osifont/osifont.ttf"
FAMILY = "Velto osifont"
POSTSCRIPT = "Veltoosifont-Medium"
CHANGE = ("Changed for Velto: the letters Ё ё Э э drawn from Е е С с and the diaeresis "
          "(osifont draws them as filled boxes), and ь from ы (osifont draws it as Ь).")


def bounds(font, name):
    g = font["glyf"][name]
    g.recalcBounds(font["glyf"])
    return g.xMin, g.yMin, g.xMax, g.yMax


def bar(pen, left, right, bottom, top):
    """A horizontal bar, its left end rounded as the strokes of the font end, drawn clockwise
    as the font's outer contours are."""
    r = (top - bottom) / 2
    pen.moveTo((left + r, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.lineTo((left + r, bottom))
    pen.qCurveTo((left, bottom), (left, bottom + r))
    pen.qCurveTo((left, top), (left + r, top))
    pen.closePath()


def with_diaeresis(font, glyphs, base, accent_like, base_like):
    """The base letter with the diaeresis placed over it as the Latin letter with the
    diaeresis (accent_like, made of base_like and the mark) has it over its own base."""
    accent = None
    for c in font["glyf"][accent_like].components:
        if c.glyphName != base_like:
            accent, ax, ay = c.glyphName, c.x, c.y
    if accent is None:
        raise SystemExit(f"{accent_like}: no diaeresis to take")
    mx0, _, mx1, _ = bounds(font, accent)
    bx0, _, bx1, _ = bounds(font, base)
    # The mark keeps its height and stands centred over the base's ink.
    dx = round((bx0 + bx1) / 2 - (mx0 + mx1) / 2)
    pen = TTGlyphPen(glyphs)
    glyphs[base].draw(pen)
    glyphs[accent].draw(TransformPen(pen, (1, 0, 0, 1, dx, ay)))
    return pen.glyph(), font["hmtx"][base][0]


def stem_width(glyphs, name, x0, x1, y):
    """How far the ink reaches from the letter's left edge at height y: its stem's width."""
    x = x0 + 1
    while x < x1:
        inside = PointInsidePen(glyphs, (x, y))
        glyphs[name].draw(inside)
        if not inside.getResult():
            return x - x0
        x += 1
    raise SystemExit(f"{name}: no stem at height {y}")


def mirrored_with_bar(font, glyphs, base):
    """The base letter mirrored in its own ink box, with a bar at its middle height from its
    (now right) stem to the left, as thick as the stem."""
    x0, y0, x1, y1 = bounds(font, base)
    middle = (y0 + y1) / 2
    stroke = stem_width(glyphs, base, x0, x1, middle)
    pen = TTGlyphPen(glyphs)
    # Mirroring turns the contours round: they are turned back, so that they fill as before.
    glyphs[base].draw(TransformPen(ReverseContourPen(pen), (-1, 0, 0, 1, x0 + x1, 0)))
    left = x0 + (x1 - x0) * 0.3
    right = x1 - stroke / 2
    bar(pen, round(left), round(right), round(middle - stroke / 2), round(middle + stroke / 2))
    return pen.glyph(), font["hmtx"][base][0]


def leading_contours(font, glyphs, source, count, like):
    """The first `count` contours of the source letter, moved so that their ink begins where
    the ink of `like` begins; with the advance of `like`."""
    recording = RecordingPen()
    glyphs[source].draw(recording)
    kept, closed = [], 0
    for op in recording.value:
        if closed == count:
            break
        kept.append(op)
        if op[0] in ("closePath", "endPath"):
            closed += 1
    if closed < count:
        raise SystemExit(f"{source}: fewer than {count} contours")
    part = RecordingPen()
    part.value = kept
    bounds_pen = BoundsPen(glyphs)
    part.replay(bounds_pen)
    lx0 = bounds(font, like)[0]
    pen = TTGlyphPen(glyphs)
    part.replay(TransformPen(pen, (1, 0, 0, 1, lx0 - bounds_pen.bounds[0], 0)))
    return pen.glyph(), font["hmtx"][like][0]


def main(argv):
    if len(argv) not in (2, 3):
        raise SystemExit(__doc__)
    source, target = (argv[1], argv[2]) if len(argv) == 3 else (SOURCE, argv[1])
    # The same file for the same source, whenever it is made: no new time stamp.
    font = TTFont(source, recalcTimestamp=False)
    glyphs = font.getGlyphSet()
    cmap = font.getBestCmap()
    name = {ch: cmap[ord(ch)] for ch in "ЁёЭэЕеСсьы"}
    made = {
        "Ё": with_diaeresis(font, glyphs, name["Е"], "Edieresis", "E"),
        "ё": with_diaeresis(font, glyphs, name["е"], "edieresis", "e"),
        "Э": mirrored_with_bar(font, glyphs, name["С"]),
        "э": mirrored_with_bar(font, glyphs, name["с"]),
        # ы is drawn as ь and a stem: its bowl and its ь stroke are its first two contours.
        "ь": leading_contours(font, glyphs, name["ы"], 2, name["ь"]),
    }
    for ch, (glyph, advance) in made.items():
        font["glyf"][name[ch]] = glyph
        glyph.recalcBounds(font["glyf"])
        font["hmtx"][name[ch]] = (advance, glyph.xMin)

    table = font["name"]
    version = (table.getDebugName(5) or "").strip()
    for record in list(table.names):
        if record.nameID in (1, 3, 4, 6, 10, 13, 16, 17, 21, 22):
            table.removeNames(nameID=record.nameID)
    windows = (3, 1, 0x409)
    table.setName(FAMILY, 1, *windows)
    table.setName(f"{FAMILY} Medium : {version}", 3, *windows)
    table.setName(FAMILY, 4, *windows)
    table.setName(POSTSCRIPT, 6, *windows)
    table.setName(CHANGE, 10, *windows)
    table.setName("GPL-3-only+FE or LGPL-3-only+FE or GPL-2-only+FE, as osifont; "
                  "see /usr/share/doc/fonts-osifont/copyright", 13, *windows)
    font.save(target, reorderTables=True)


if __name__ == "__main__":
    main(sys.argv)

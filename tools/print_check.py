#!/usr/bin/env python3
"""Prints a formed workbook the way LibreOffice prints it and says what the paper shows.

usage: print_check.py FORMED.xlsx [--keep DIR] [--json]

Each document sheet of the workbook (every visible sheet but the attribute list "список") is
turned into a PDF on its own by LibreOffice headless, as the program prints it, and every page
is looked at:
  - whether the sheet is formed for printing (its print area set): a sheet that is not is a
    fault, since it prints as a screen sheet, over as many pages as it runs;
  - pages per sheet, against the page blocks the sheet's manual page breaks make;
  - the frame's outer rectangle in millimetres (the longest lines drawn on the page) and its
    distance to each edge of the paper, against the frame of the paper's format (GOST 2.301,
    2.104): on an A4 sheet 185 x 287 mm, 20 mm from the left edge and 5 mm from the others; on
    an A3 sheet turned landscape 395 x 287 mm placed alike; on an A4 sheet turned landscape
    (the variant-B specification, bound along its top edge) 287 x 185 mm, 20 mm from the top
    edge and 5 mm from the others. A frame more than 0.5 mm off its size or its place is a
    fault, and so is a page whose paper is not the format its frame or its footer («Формат
    А4») names (an A4 sheet printed on A3 paper);
  - the forms inside the frame, in millimetres, against the standard's forms (FORMS and
    TITLE_BLOCKS below): the height of the table's header and its column lines (the table is
    told by the captions of its header), the title block's height, its rows and its graphs
    (GOST 2.104 form 2 on a sheet that names its developer, form 2a on the others), and the
    additional graphs 19-23 of the binding margin (12 mm wide, 5 mm of captions and 7 mm of
    fields, 25/35/25/25/35 mm from the frame's lower line, or on the turned sheet from its left
    line; on a first sheet besides the graphs 25 and 24, «Перв. примен.» and «Справ. №» 60 mm
    each, from the frame's upper line down, or on the turned sheet from its right line). A line
    more than 0.5 mm off its place is a fault, named with the page, what was measured and what
    is wanted;
  - on the change-registration sheet (GOST 2.503 form 1) besides its columns the rows of its
    register: ruled across it from its header down to the title block, each 8 to 10 mm high;
  - a landscape page whose form's captions are written turned (the variant-B specification's
    change sheet) is measured as its paper turned upright shows it, an A4 sheet bound along
    its left edge;
  - every word whose box crosses or touches a vertical cell line (a text cut at its cell);
  - every cell that prints an error value in place of its own (#NAME?, #REF!, #VALUE!,
    #DIV/0!, #N/A, #NUM!, #NULL!, Err:nnn) or a run of «#» (a number wider than its cell),
    named with its sheet and cell: the sheets that print one are printed once more, each
    cell showing its own address, to tell which cell printed there;
  - every "0" or "30.12.99" printed on a sheet whose window hides zeros, past those that the
    sheet holds as text.
Exit code: 0 when nothing is wrong, 1 when something is, 2 when the check cannot be made
(no LibreOffice, an unreadable file). Needs python3-openpyxl, python3-pdfminer and
LibreOffice Calc (scripts/deps.sh --print installs them).
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

MM = 25.4 / 72.0  # millimetres a point
EDGE_MM = 4.0  # the least distance of a frame to the edge of a paper of no known format
FRAME_TOLERANCE_MM = 0.5
# Paper (width, height) in millimetres and the frames that stand on it: (width, height) and
# the distances to the left, right, top and bottom edges (None: not fixed).
FRAMES = {
    (210, 297): [((185, 287), (20, 5, 5, 5))],
    (420, 297): [((395, 287), (20, 5, 5, 5))],
    (297, 210): [((287, 185), (5, 5, 20, 5))],
    (297, 420): [((272, 410), (20, 5, 5, 5))],
}
FORMATS = {(210, 297): "A4", (420, 297): "A3", (297, 210): "A4", (297, 420): "A3"}
# The footer under a frame names the format of its sheet: «Формат А4» (Cyrillic or Latin A),
# «Size A4».
FOOTER_WORDS = ("Формат", "Size")
FOOTER_FORMAT = re.compile(r"^[AА](\d)$")
# A word whose letters come closer to a ruled line than this touches it; the letters are the
# page's ink as pdftoppm draws it, the lines taken out, at INK_DPI.
TOUCH_MM = 0.1
INK_DPI = 400
INK_PX = 72.0 / INK_DPI  # points a pixel
ZERO_TEXTS = ("0", "30.12.99")
# What a cell shows in place of its value: an error value of its formula, as LibreOffice and
# the other spreadsheet applications write them, or a run of «#» where a number is wider than
# its cell.
ERROR_TEXT = re.compile(r"#(?:NAME\?|REF!|VALUE!|DIV/0!|N/A|NUM!|NULL!)|^#+$|^Err:\d+$")
# The text that stands in each cell of a sheet's copy printed to tell the cells apart: its
# address after this mark.
ADDRESS_MARK = "@"
LIST_SHEET = "список"
FORM_TOLERANCE_MM = 0.5  # a line of a form further than this off its place is a fault
SEARCH_MM = 4.0  # a line further than this off its place is taken for no line at all

# The tables of the forms, told by the captions of their headers (every word listed stands in
# the header): the header's height (None: not fixed), the widths of the columns from the frame's
# left line, in millimetres, and where the header begins below the frame's upper line. The
# first form whose captions all stand in a page's header is the page's.
SPECIFICATION = [("Формат", 6), ("Зона", 6), ("Поз.", 8), ("Обозначение", 70),
                 ("Наименование", 63), ("Кол.", 10), ("Примечание", 22)]
ELEMENTS = [("Поз. обозначение", 20), ("Наименование", 110), ("Кол.", 10), ("Примечание", 45)]
FORMS = [
    # GOST 2.113 variant B, the group specification with a quantity for each execution: the
    # columns of form 1, each execution's quantity 10 mm, the note the rest of the turned sheet
    ("variant B", ("Формат", "Зона", "Поз.", "Обозначение", "Наименование", "исполн."), 15,
     SPECIFICATION[:5] + [("Кол. на исполн. %d" % (i + 1), 10) for i in range(10)]
     + [("Примечание", 34)], 0),
    # GOST 2.106 form 1 and 1a, the specification; GOST 2.113 variant A alike
    ("specification", ("Формат", "Зона", "Поз.", "Обозначение", "Наименование", "Кол."), 15,
     SPECIFICATION, 0),
    ("specification", ("Size", "Zone", "Item", "Designation", "Name", "Quant"), 15,
     SPECIFICATION, 0),
    # GOST 2.701, the list of elements, with the zones of its diagram and without
    ("list of elements", ("Зона", "обозна-", "Наименование", "Кол.", "Примечание"), 15,
     [("Зона", 6)] + ELEMENTS[:1] + [("Наименование", 104)] + ELEMENTS[2:], 0),
    ("list of elements", ("обозна-", "Наименование", "Кол.", "Примечание"), 15, ELEMENTS, 0),
    # the lists whose standard gives no widths, as the program forms them
    ("table of connections", ("Проводник", "Откуда", "Куда", "Длина"), 15,
     [("Проводник", 22), ("Поз.", 17), ("Откуда идет", 48), ("Куда поступает", 47),
      ("Длина", 21), ("Примечание", 30)], 0),
    ("list of documents on data carriers", ("строки", "имя", "файла,", "Наименование"), 15,
     [("№ строки", 7), ("Обозначение", 80), ("Наименование", 68), ("Примечание", 30)], 0),
    ("list of files", ("строки", "Имя", "Программа"), 15,
     [("№ строки", 7), ("Имя файла", 80), ("Программа", 68), ("Примечание", 30)], 0),
    ("list of operating documents", ("документа", "нахождения"), 15,
     [("Обозначение документа", 65), ("Наименование документа", 70), ("Кол. экз.", 10),
      ("№ экз.", 10), ("Место нахождения", 30)], 0),
    ("certificate sheet", ("Разработал", "Изготовил", "Согласовал"), 15,
     [("Обозначение", 60), ("Разработал", 27), ("Изготовил", 34), ("Согласовал", 29),
      ("Утвердил", 35)], 0),
    # the A3 lists, their heads of two rows not fixed: GOST 2.106 form 5, the list of purchased
    # items; the lists whose standard gives no widths as the program forms them
    ("list of purchased items", ("Код", "продукции", "Поставщик"), None,
     [("№ строки", 7), ("Наименование", 60), ("Код продукции", 45),
      ("Обозначение документа на поставку", 70), ("Поставщик", 55), ("Куда входит", 70),
      ("на изделие", 16), ("в комплекты", 16), ("на регулир.", 16), ("всего", 16),
      ("Примечание", 24)], 0),
    ("list of permits", ("разрешение", "Организация,"), None,
     [("№ строки", 7), ("Наименование", 93), ("Обозначение документа на поставку", 75),
      ("Организация, выдавшая разрешение", 75), ("№ протокола", 39), ("Куда входит", 67),
      ("Примечание", 39)], 0),
    ("list of specifications", ("Куда", "входит", "Общее"), None,
     [("№ строки", 7), ("Обозначение", 75), ("Наименование", 135), ("Куда входит", 72),
      ("Кол.", 10), ("Общее кол.", 11), ("Примечание", 85)], 0),
    # GOST 2.503, the change-registration sheet, its heads under its title
    ("change-registration sheet", ("регистрации", "изменений", "аннулиро-"), None,
     [("Изм.", 10), ("изменённых", 20), ("заменённых", 20), ("новых", 20),
      ("аннулированных", 20), ("Всего листов", 20), ("№ докум.", 25), ("Входящий №", 25),
      ("Подп.", 15), ("Дата", 10)], 9.5),
]

# The register of the change-registration sheet (GOST 2.503 form 1) is ruled in rows of this
# height, in millimetres, from its header down to the title block: no row lower than a table
# row of a text document may be (GOST 2.106), none higher than its header's upper row and
# its title.
REGISTER_ROW_MM = (8, 10)

# The title blocks of GOST 2.104 at the frame's lower right corner: height, width, and the
# lines inside them in millimetres from the block's upper left corner: horizontal lines
# (y, x from, x to) and vertical lines (x, y from, y to).
TITLE_BLOCKS = {
    "form 2": {
        "height": 40,
        "width": 185,
        "rows": [(5, 0, 65), (10, 0, 65), (15, 0, 185), (20, 0, 65), (25, 0, 65), (30, 0, 65),
                 (35, 0, 65), (20, 135, 185), (25, 135, 185)],
        "graphs": [(7, 0, 15), (17, 0, 40), (40, 0, 40), (55, 0, 40), (65, 0, 40),
                   (135, 15, 40), (140, 20, 25), (145, 20, 25), (150, 15, 25), (165, 15, 25)],
    },
    "form 2a": {
        "height": 15,
        "width": 185,
        "rows": [(5, 0, 65), (10, 0, 65), (7, 175, 185)],
        "graphs": [(7, 0, 15), (17, 0, 15), (40, 0, 15), (55, 0, 15), (65, 0, 15),
                   (175, 0, 15)],
    },
}
FIRST_SHEET_WORDS = ("Разраб.", "Designed")  # form 2 names the developer
# The additional graphs 19-23 along the binding edge, from the frame's corner on: their
# lengths, and the strip's captions and fields across it, the captions outermost.
STRIP_GRAPHS = [("Инв. № подл.", 25), ("Подп. и дата", 35), ("Взам. инв. №", 25),
                ("Инв. № дубл.", 25), ("Подп. и дата", 35)]
STRIP_ACROSS = (5, 7)
# On a first sheet the graphs 25 and 24 from the other end of the binding edge: their lengths.
STRIP_FIRST_SHEET_GRAPHS = [("Перв. примен.", 60), ("Справ. №", 60)]


def fail(message):
    print("print_check: " + message, file=sys.stderr)
    sys.exit(2)


def office():
    for name in ("soffice", "libreoffice"):
        path = shutil.which(name)
        if path:
            return path
    return None


def sheet_facts(path):
    """Name, state, zero display, page blocks and the texts "0"/"30.12.99" a sheet holds."""
    import openpyxl

    book = openpyxl.load_workbook(path, data_only=True)
    facts = []
    for ws in book.worksheets:
        shows_zeros = True
        if ws.views and ws.views.sheetView:
            v = ws.views.sheetView[0]
            shows_zeros = v.showZeros is None or bool(v.showZeros)
        texts = {t: 0 for t in ZERO_TEXTS}
        last = 0
        for row in ws.iter_rows():
            for c in row:
                if c.value is not None and c.value != "":
                    last = max(last, c.row)
                if isinstance(c.value, str) and c.value.strip() in texts:
                    texts[c.value.strip()] += 1
        # a page block ends before each manual break; text below the last break is one more
        rows = sorted(b.id + 1 for b in ws.row_breaks.brk) if ws.row_breaks else []
        breaks = len(rows) + (1 if rows and last >= rows[-1] else 0)
        # a document formed for printing has its print area; one of a single page no break
        formed = bool(ws.print_area)
        facts.append(
            {
                "name": ws.title,
                "state": ws.sheet_state,
                "shows_zeros": shows_zeros,
                "formed": formed,
                "page_blocks": breaks or (1 if formed else None),
                "zero_texts": texts,
            }
        )
    return facts


def copy_with_one_sheet(src, dst, keep):
    """The workbook with every sheet but the keep-th (0-based) hidden, and that one active."""
    with zipfile.ZipFile(src) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/workbook.xml":
                text = data.decode("utf-8")
                index = [0]

                def sheet(m):
                    tag = re.sub(r'\sstate="[^"]*"', "", m.group(0))
                    i = index[0]
                    index[0] += 1
                    if i == keep:
                        return tag
                    return tag.replace("<sheet ", '<sheet state="hidden" ', 1)

                text = re.sub(r"<sheet\s[^>]*/>", sheet, text)
                # a hidden sheet with a print area of its own is printed all the same: only
                # the kept sheet keeps its print area
                text = re.sub(
                    r'<definedName name="_xlnm\.Print_(?:Area|Titles)" localSheetId="(\d+)"[^>]*>'
                    r"[^<]*</definedName>",
                    lambda m: m.group(0) if int(m.group(1)) == keep else "",
                    text,
                )
                text = re.sub(r'activeTab="\d+"', 'activeTab="%d"' % keep, text)
                if "activeTab" not in text:
                    text = text.replace("<workbookView", '<workbookView activeTab="%d"' % keep, 1)
                data = text.encode("utf-8")
            elif item.filename.startswith("xl/worksheets/sheet"):
                # only the kept sheet is selected, or LibreOffice prints a group
                data = re.sub(rb'\stabSelected="1"', b"", data)
            zout.writestr(item, data)


def sheet_part(zin, keep):
    """The name of the package part that holds the keep-th (0-based) sheet of the workbook."""
    book = zin.read("xl/workbook.xml").decode("utf-8")
    ids = re.findall(r'<sheet\s[^>]*?r:id="([^"]+)"', book)
    rels = zin.read("xl/_rels/workbook.xml.rels").decode("utf-8")
    for m in re.finditer(r"<Relationship\s[^>]*/>", rels):
        tag = m.group(0)
        rid = re.search(r'\sId="([^"]+)"', tag)
        target = re.search(r'\sTarget="([^"]+)"', tag)
        if rid and target and rid.group(1) == ids[keep]:
            t = target.group(1)
            return t.lstrip("/") if t.startswith("/") else "xl/" + t
    return None


def shrinking_formats(styles):
    """The workbook's styles part with a second copy of every cell format after the first
    ones, that copy shrinking its text to its cell in one line; and the number of formats
    before it."""
    m = re.search(r"<cellXfs\b[^>]*>(.*?)</cellXfs>", styles, re.S)
    if not m:
        return styles, None
    formats = re.findall(r"<xf\b[^>]*?/>|<xf\b[^>]*>.*?</xf>", m.group(1), re.S)

    def shrinking(xf):
        if "<alignment" in xf:
            def aligned(a):
                tag = re.sub(r'\s(?:shrinkToFit|wrapText)="[^"]*"', "", a.group(0))
                return tag.replace("<alignment", '<alignment shrinkToFit="1"', 1)
            return re.sub(r"<alignment\b[^>]*?/>", aligned, xf, count=1)
        head = re.sub(r'\sapplyAlignment="[^"]*"', "", re.match(r"<xf\b[^>]*?(?=/?>)", xf).group(0))
        inner = re.search(r"<xf\b[^>]*>(.*)</xf>", xf, re.S)
        return '%s applyAlignment="1"><alignment shrinkToFit="1"/>%s</xf>' % (
            head, inner.group(1) if inner else "")

    block = "".join(formats) + "".join(shrinking(xf) for xf in formats)
    tag = re.sub(r'\scount="\d+"', "", re.match(r"<cellXfs\b[^>]*?(?=>)", m.group(0)).group(0))
    out = styles[:m.start()] + '%s count="%d">%s</cellXfs>' % (tag, 2 * len(formats), block)
    return out + styles[m.end():], len(formats)


def copy_with_addresses(src, dst, keep):
    """The workbook as copy_with_one_sheet makes it, the kept sheet's every cell that holds a
    number or a formula showing its own address (ADDRESS_MARK, the address, ADDRESS_MARK) as a
    text in its own format, shrunk to fit its cell, so that its print tells which cell printed
    where."""
    one = dst + ".one.xlsx"
    copy_with_one_sheet(src, one, keep)
    shift = [None]

    def addressed(m):
        attrs = m.group(1)
        body = m.group(2) or ""
        kind = re.search(r'\st="([^"]*)"', attrs)
        kind = kind.group(1) if kind else "n"
        if "<f" not in body and (kind not in ("n", "e", "b", "str") or "<v" not in body):
            return m.group(0)
        ref = re.search(r'\sr="([A-Z]+[0-9]+)"', attrs)
        if not ref:
            return m.group(0)
        style = re.search(r'\ss="(\d+)"', attrs)
        style = int(style.group(1)) if style else 0
        if shift[0] is not None:
            style += shift[0]
        return '<c r="%s" s="%d" t="inlineStr"><is><t>%s%s%s</t></is></c>' % (
            ref.group(1), style, ADDRESS_MARK, ref.group(1), ADDRESS_MARK)

    try:
        with zipfile.ZipFile(one) as zin, zipfile.ZipFile(dst, "w", zipfile.ZIP_DEFLATED) as zout:
            part = sheet_part(zin, keep)
            styles = None
            if "xl/styles.xml" in zin.namelist():
                styles, shift[0] = shrinking_formats(zin.read("xl/styles.xml").decode("utf-8"))
            for item in zin.infolist():
                data = zin.read(item.filename)
                if item.filename == "xl/styles.xml":
                    data = styles.encode("utf-8")
                elif item.filename == part:
                    text = data.decode("utf-8")
                    text = re.sub(r"<c\b([^>]*?)(?:/>|>(.*?)</c>)", addressed, text, flags=re.S)
                    data = text.encode("utf-8")
                zout.writestr(item, data)
    finally:
        os.remove(one)


def shown_error(text):
    """Whether a printed word is what a cell shows in place of its value (a word turned to read
    downwards comes bottom up, its letters the other way round)."""
    return bool(ERROR_TEXT.search(text) or ERROR_TEXT.search(text[::-1]))


ADDRESS = re.compile(re.escape(ADDRESS_MARK) + r"([A-Z]+[0-9]+)" + re.escape(ADDRESS_MARK))


def addresses_in(word, box, turned):
    """The addresses a word of the addressed copy names, each with its share of the word's box:
    a cell's address runs on into the text of the next cell when it is wider than its own."""
    text = word if ADDRESS.search(word) or not ADDRESS.search(word[::-1]) else word[::-1]
    reverse = text is not word
    out = []
    for m in ADDRESS.finditer(text):
        a, b = m.start() / len(text), m.end() / len(text)
        if reverse:
            a, b = 1 - b, 1 - a
        if turned:
            y0, y1 = box[1], box[3]
            part = (box[0], y0 + a * (y1 - y0), box[2], y0 + b * (y1 - y0))
        else:
            x0, x1 = box[0], box[2]
            part = (x0 + a * (x1 - x0), box[1], x0 + b * (x1 - x0), box[3])
        out.append((m.group(1), part))
    return out


def cells_of_errors(errors, addressed_pages):
    """The cell of each error word (page, text, box): the address that the addressed copy
    prints over the most of the word's box, else the nearest within a few millimetres; None
    where none is."""
    out = []
    for page, text, box in errors:
        best, best_key = None, None
        for address, b in addressed_pages.get(page, []):
            w = min(box[2], b[2]) - max(box[0], b[0])
            h = min(box[3], b[3]) - max(box[1], b[1])
            overlap = w * h if w > 0 and h > 0 else 0
            dx = (box[0] + box[2] - b[0] - b[2]) / 2
            dy = (box[1] + box[3] - b[1] - b[3]) / 2
            key = (-overlap, dx * dx + dy * dy)
            if overlap == 0 and key[1] > (3 / MM) ** 2:
                continue
            if best_key is None or key < best_key:
                best, best_key = address, key
        out.append(best)
    return out


def to_pdf(soffice, books, outdir):
    """The PDF of each workbook as LibreOffice prints it, all converted by one run of it."""
    profile = tempfile.mkdtemp(prefix="lo-profile-")
    try:
        subprocess.run(
            [
                soffice,
                "-env:UserInstallation=file://" + profile,
                "--headless",
                "--convert-to",
                "pdf",
                "--outdir",
                outdir,
            ]
            + books,
            check=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            timeout=300 + 60 * len(books),
        )
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    pdfs = []
    for xlsx in books:
        pdf = os.path.join(outdir, os.path.splitext(os.path.basename(xlsx))[0] + ".pdf")
        if not os.path.exists(pdf):
            fail("LibreOffice made no PDF of " + xlsx)
        pdfs.append(pdf)
    return pdfs


def joined_box(box, ch):
    """The box (x0, y0, x1, y1) of a word so far, `None` before its first letter, with the
    letter `ch` added."""
    b = (ch.x0, ch.y0, ch.x1, ch.y1)
    return b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))


def words_of(page):
    """Every word of the page's upright text with its box (x0, y0, x1, y1)."""
    from pdfminer.layout import LTChar, LTTextContainer

    out = []

    def walk(obj):
        if isinstance(obj, LTTextContainer) and not hasattr(obj, "_objs"):
            return
        for child in getattr(obj, "_objs", []):
            if isinstance(child, LTChar):
                yield child
            else:
                yield from walk(child)

    word, box = "", None
    last = None
    for ch in walk(page):
        text = ch.get_text()
        # a letter far right of the last, on another line, or back left of it (the layout
        # analysis may give the texts of two cells of one row right to left) begins a word
        gap = last is not None and (
            abs(ch.y0 - last.y0) > 1 or ch.x0 - last.x1 > 1.5 or ch.x0 < last.x0
        )
        if text.isspace() or not ch.upright or gap:
            if word:
                out.append((word, box))
            word, box = "", None
            if text.isspace() or not ch.upright:
                last = None
                continue
        word += text
        box = joined_box(box, ch)
        last = ch
    if word:
        out.append((word, box))
    return out


def turned_words(page, across=(), only=None):
    """The words of the page's text turned a quarter round, with their boxes, each in the order
    its letters read: written upwards, the letters of one column bottom up; written downwards
    (a sheet turned to be read the other way, as the turned change sheet), top down. A ruled
    line of `across` (y, x from, x to, width) between two letters parts them: the texts of two
    cells of one column are two words. `only` 1 or -1: the words written upwards or downwards
    alone."""
    from pdfminer.layout import LTChar

    up, down = [], []

    def walk(obj):
        for child in getattr(obj, "_objs", []):
            if isinstance(child, LTChar):
                if not child.upright and not child.get_text().isspace():
                    (down if child.matrix[1] < 0 else up).append(child)
            else:
                walk(child)

    walk(page)
    out = []
    for columns, sign in ((up, 1), (down, -1)):
        if only is not None and sign != only:
            continue
        # along the reading: from where a letter begins to where it ends
        def begin(c):
            return c.y0 if sign > 0 else -c.y1

        def end(c):
            return c.y1 if sign > 0 else -c.y0

        columns.sort(key=lambda c: (round(c.x0), begin(c)))
        word, box, last = "", None, None
        for ch in columns:
            cx = (ch.x0 + ch.x1) / 2
            parted = last is not None and any(
                min(last.y0 + last.y1, ch.y0 + ch.y1) / 2 < y
                < max(last.y0 + last.y1, ch.y0 + ch.y1) / 2 and a < cx < c
                for y, a, c, _ in across)
            # a letter far on from the last, back before it (the column's letters sort by their
            # left edges rounded, which may put a later cell's before an earlier one's) or past
            # a line begins a word
            if last is not None and (abs(ch.x0 - last.x0) > 1 or begin(ch) - end(last) > 1.5
                                     or begin(ch) < begin(last) or parted):
                out.append((word, box))
                word, box = "", None
            word += ch.get_text()
            box = joined_box(box, ch)
            last = ch
        if word:
            out.append((word, box))
    return out


def lines_of(page):
    """Horizontal and vertical segments drawn on the page: (x0, y0, x1, y1)."""
    h, v = ruled_lines(page)
    return [(a, y, b, y) for y, a, b, _ in h], [(x, a, x, b) for x, a, b, _ in v]


def frame_of(h, v):
    """The outer rectangle of the frame: the longest lines of each direction."""
    if not h or not v:
        return None
    longest_h = max(x1 - x0 for x0, _, x1, _ in h)
    longest_v = max(y1 - y0 for _, y0, _, y1 in v)
    hs = [s for s in h if s[2] - s[0] >= 0.8 * longest_h]
    vs = [s for s in v if s[3] - s[1] >= 0.8 * longest_v]
    return (
        min(s[0] for s in vs),
        min(s[1] for s in hs),
        max(s[0] for s in vs),
        max(s[1] for s in hs),
    )


def frame_relative(h, v, frame):
    """The segments in millimetres from the frame's upper left corner, y downwards: horizontal
    ones as (y, x from, x to), vertical ones as (x, y from, y to)."""
    fx0, _, _, fy1 = frame
    hs = [((fy1 - y) * MM, (a - fx0) * MM, (b - fx0) * MM) for a, y, b, _ in h]
    vs = [((x - fx0) * MM, (fy1 - b) * MM, (fy1 - a) * MM) for x, a, _, b in v]
    return hs, vs


def line_near(segments, place, across):
    """The place of the segment nearest `place` that passes `across` (every point of it, when
    several are given), or None when none is within SEARCH_MM."""
    points = across if isinstance(across, (list, tuple)) else [across]
    best = None
    for p in sorted({round(s[0], 2) for s in segments if abs(s[0] - place) <= SEARCH_MM}):
        at = [s for s in segments if abs(s[0] - p) < 0.1]
        if all(any(a - 0.4 <= q <= b + 0.4 for _, a, b in at) for q in points):
            if best is None or abs(p - place) < abs(best - place):
                best = p
    return best


def line_fault(what, got, want, origin):
    """The fault of one line of a form, or None when it stands within the tolerance."""
    if got is None:
        return "%s: no line; the standard wants it %g mm from %s" % (what, want, origin)
    if abs(got - want) > FORM_TOLERANCE_MM:
        return "%s is %.1f mm from %s; the standard wants %g mm" % (what, got, origin, want)
    return None


def words_in(words, frame, box):
    """The words whose middle lies in the box (x from, y from, x to, y to), in millimetres from
    the frame's upper left corner."""
    fx0, _, _, fy1 = frame
    x0, y0, x1, y1 = box
    out = []
    for text, (a, b, c, d) in words:
        x, y = ((a + c) / 2 - fx0) * MM, (fy1 - (b + d) / 2) * MM
        if x0 <= x <= x1 and y0 <= y <= y1:
            out.append(text)
    return out


def measure_table(hs, vs, words, frame, size, found, faults):
    """The header's height and the column lines of the page's table against its form."""
    width = size[0]
    header_words = set(words_in(words, frame, (0, 0, width, 40)))
    form = next((f for f in FORMS if all(w in header_words for w in f[1])), None)
    if form is None:
        return
    name, _, want_header, columns, top = form
    below = [s for s in hs if s[0] > top + 2]
    if want_header is None:
        # the header's lower line: the first line across the table below its upper one
        ys = sorted({round(s[0], 2) for s in below})
        bottom = next((y for y in ys if line_near(below, y, [1, width / 2, width - 1]) == y),
                      None)
    else:
        bottom = line_near(below, want_header, [1, width / 2, width - 1])
    found["table"] = {"form": name}
    if want_header is not None:
        fault = line_fault("the header's lower line", bottom, want_header,
                           "the frame's upper line")
        if fault:
            faults.append(fault)
    if bottom is None:
        return
    found["table"]["header_mm"] = round(bottom, 1)
    # the column lines that cross the header just above its lower line
    ys = bottom - 1
    lines = sorted({round(x, 2) for x, a, b in vs if a - 0.4 <= ys <= b + 0.4})
    lines = [x for x in lines if 0.5 < x < width - 0.5]
    edges, x = [], 0
    for caption, mm in columns[:-1]:
        x += mm
        edges.append((caption, x))
    got = []
    for caption, want in edges:
        near = [l for l in lines if abs(l - want) <= SEARCH_MM]
        line = min(near, key=lambda l: abs(l - want)) if near else None
        got.append(line)
        fault = line_fault("the column line after «%s»" % caption, line, want,
                           "the frame's left line")
        if fault:
            faults.append(fault)
    found["table"]["column_lines_mm"] = [None if g is None else round(g, 1) for g in got]
    for l in lines:
        if all(g is None or abs(l - g) > 0.05 for g in got):
            faults.append("a column line %.1f mm from the frame's left line that the form "
                          "does not have" % l)
    if name == "change-registration sheet":
        measure_register(hs, bottom, size, found, faults)


def measure_register(hs, top, size, found, faults):
    """The rows of the change-registration sheet's register, from its header's lower line to the
    title block's upper line (form 2a, 15 mm high): ruled across the whole register, each row
    REGISTER_ROW_MM high."""
    width, height = size
    across = [1, width / 2, width - 1]
    end = line_near([s for s in hs if s[0] > top + 1], height - 15, across)
    end = height - 15 if end is None else end
    # the lines inside the frame (the binding strip's stand left of it)
    hs = [s for s in hs if s[2] > 1 and s[1] < width - 1]
    places = sorted({round(s[0], 2) for s in hs if top + 1 < s[0] < end - 1})
    rows, partial = [], []
    for y in places:
        at = [s for s in hs if abs(s[0] - y) < 0.1]
        if all(any(a - 0.4 <= q <= b + 0.4 for _, a, b in at) for q in across):
            rows.append(y)
        elif y not in partial and all(abs(y - p) > 0.2 for p in partial):
            partial.append(y)
    found["table"]["row_lines_mm"] = [round(y, 1) for y in rows]
    for y in partial:
        faults.append("a line of the register %.1f mm from the frame's upper line does not run "
                      "across the register" % y)
    if not rows:
        faults.append("the register has no row lines: no change can be registered on it; the "
                      "standard rules it in rows of %g to %g mm" % REGISTER_ROW_MM)
        return
    low, high = REGISTER_ROW_MM
    edges = [top] + rows + [end]
    for k, (a, b) in enumerate(zip(edges, edges[1:])):
        if not low - FORM_TOLERANCE_MM <= b - a <= high + FORM_TOLERANCE_MM:
            faults.append("the register's row %d (%.1f mm from the frame's upper line) is %.1f mm "
                          "high; the standard wants %g to %g mm" % (k + 1, a, b - a, low, high))


def measure_title_block(hs, vs, words, frame, size, found, faults):
    """The title block at the frame's lower right corner against form 2 or 2a."""
    width, height = size
    left = width - 185
    lower = words_in(words, frame, (left, height - 45, width, height))
    if any(w in lower for w in FIRST_SHEET_WORDS):
        form = "form 2"
    elif line_near([s for s in hs if s[0] < height - 5], height - 15,
                   [left + 1, left + 92, width - 1]) is not None:
        form = "form 2a"
    else:
        return
    t = TITLE_BLOCKS[form]
    top = line_near([s for s in hs if s[0] < height - 5], height - t["height"],
                    [left + 1, left + 92, width - 1])
    found["title_block"] = {"form": form}
    if top is None:
        faults.append("the title block (%s): no upper line; the standard wants it %g mm high"
                      % (form, t["height"]))
        return
    measured = height - top
    found["title_block"]["height_mm"] = round(measured, 1)
    if abs(measured - t["height"]) > FORM_TOLERANCE_MM:
        faults.append("the title block (%s) is %.1f mm high; the standard wants %g mm"
                      % (form, measured, t["height"]))
    inside_h = [(y - top, a - left, b - left) for y, a, b in hs if top - 1 < y < height + 1]
    inside_v = [(x - left, a - top, b - top) for x, a, b in vs if left - 1 < x < width + 1]
    rows = []
    for y, x0, x1 in t["rows"]:
        got = line_near(inside_h, y, (x0 + x1) / 2)
        rows.append(None if got is None else round(got, 1))
        fault = line_fault("the title block's (%s) line across %g-%g mm" % (form, x0, x1), got, y,
                           "its upper line")
        if fault:
            faults.append(fault)
    graphs = []
    for x, y0, y1 in t["graphs"]:
        got = line_near(inside_v, x, (y0 + y1) / 2)
        graphs.append(None if got is None else round(got, 1))
        fault = line_fault("the title block's (%s) graph line at %g-%g mm down" % (form, y0, y1),
                           got, x, "its left edge")
        if fault:
            faults.append(fault)
    found["title_block"]["row_lines_mm"] = rows
    found["title_block"]["graph_lines_mm"] = graphs


def measure_strip(hs, vs, frame, size, edges, found, faults):
    """The additional graphs along the binding edge: 19-23 along the left edge of a sheet bound
    there from the frame's lower line up, along the upper edge of the turned sheet from its left
    line on; on a first sheet (form 2) besides 25 and 24 from the other end of the edge (the
    frame's upper line, or the turned sheet's right line)."""
    width, height = size
    across = sum(STRIP_ACROSS)
    middle = -STRIP_ACROSS[1] / 2
    if edges["left"] >= 15:
        # along the left edge; (y, x from, x to) become (distance from the lower line, ...), the
        # strip left of the frame at negative x; the graphs 25 and 24 from the upper line down
        cuts = [(height - y, a, b) for y, a, b in hs]
        far_cuts = hs
        sides = vs
        along = lambda d: height - d  # the place across the strip at a distance from its start
        far_along = lambda d: d
        origin, far_origin = "the frame's lower line", "the frame's upper line"
    elif edges["top"] >= 15:
        # along the upper edge, from the frame's left line on; 25 and 24 from its right line
        cuts = vs
        far_cuts = [(width - x, a, b) for x, a, b in vs]
        sides = hs
        along = lambda d: d
        far_along = lambda d: width - d
        origin, far_origin = "the frame's left line", "the frame's right line"
    else:
        return
    outer = line_near([s for s in sides if s[0] < -1], -across, along(12.5))
    inner = line_near([s for s in sides if -across + 1 < s[0] < -1], -STRIP_ACROSS[1], along(12.5))
    # no strip drawn (the account fields not shown): nothing to measure
    strip_cuts = [c for c in cuts if c[1] - 0.4 <= middle <= c[2] + 0.4]
    if outer is None and inner is None and not strip_cuts:
        return
    found["strip"] = {}
    fault = line_fault("the binding strip's outer line", outer, -across, "the frame")
    if fault:
        faults.append(fault)
    fault = line_fault("the binding strip's line between captions and fields", inner,
                       -STRIP_ACROSS[1], "the frame")
    if fault:
        faults.append(fault)
    place, graphs = 0, []
    for caption, mm in STRIP_GRAPHS:
        place += mm
        got = line_near([c for c in cuts if c[0] > 1], place, middle)
        graphs.append(None if got is None else round(got, 1))
        fault = line_fault("the binding strip's line after «%s»" % caption, got, place, origin)
        if fault:
            faults.append(fault)
    found["strip"]["lines_mm"] = graphs
    if found.get("title_block", {}).get("form") != "form 2":
        return
    # the first sheet's graphs: their lines across the strip, and the strip's own lines beside
    # them
    place, graphs = 0, []
    for caption, mm in STRIP_FIRST_SHEET_GRAPHS:
        fault = line_fault("the binding strip's outer line beside «%s»" % caption,
                           line_near([s for s in sides if s[0] < -1], -across,
                                     far_along(place + mm / 2)),
                           -across, "the frame")
        if fault:
            faults.append(fault)
        place += mm
        got = line_near(far_cuts, place, middle)
        graphs.append(None if got is None else round(got, 1))
        fault = line_fault("the binding strip's line after «%s»" % caption, got, place, far_origin)
        if fault:
            faults.append(fault)
    found["strip"]["first_sheet_lines_mm"] = graphs


def ruled_lines(page):
    """The ruled lines of the page with their widths, in points from its lower left corner:
    horizontal ones as (y, x from, x to, width), vertical ones as (x, y from, y to, width)."""
    from pdfminer.layout import LTCurve

    h, v = [], []

    def walk(obj):
        for child in getattr(obj, "_objs", []):
            if isinstance(child, LTCurve):
                x0, y0, x1, y1 = child.bbox
                w = child.linewidth or 0
                if y1 - y0 < 1.5 and x1 - x0 > 1.5:
                    h.append(((y0 + y1) / 2, x0, x1, w))
                elif x1 - x0 < 1.5 and y1 - y0 > 1.5:
                    v.append(((x0 + x1) / 2, y0, y1, w))
            walk(child)

    walk(page)
    return h, v


def pdftoppm():
    return shutil.which("pdftoppm")


DARK = bytes(1 if i < 128 else 0 for i in range(256))


class PageInk:
    """A page as pdftoppm draws it, in grey at INK_DPI, without its ruled lines: one byte a
    pixel, 1 where the paper is dark. What is left dark is the text."""

    def __init__(self, pdf, number, work, height_pt, lines):
        base = os.path.join(work, "ink")
        subprocess.run(
            [pdftoppm(), "-r", str(INK_DPI), "-gray", "-f", str(number), "-l", str(number),
             "-singlefile", pdf, base],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120,
        )
        with open(base + ".pgm", "rb") as f:
            data = f.read()
        os.remove(base + ".pgm")
        m = re.match(rb"P5\s+(\d+)\s+(\d+)\s+\d+\s", data)
        if not m:
            fail("pdftoppm drew no page %d of %s" % (number, pdf))
        self.w, self.h = int(m.group(1)), int(m.group(2))
        self.pixels = bytearray(data[m.end():].translate(DARK))
        self.top = height_pt
        # the lines as drawn: the PDF's line widths and places are those of the paths, which
        # the application draws a little thinner or off them
        hs, vs = lines
        self.lines = ([self.drawn(line, True) for line in hs], [self.drawn(line, False) for line in vs])
        # the lines, a pixel wider each side than drawn, are paper
        for y, a, b, w in self.lines[0]:
            self.clear(a - w / 2, y + w / 2, b + w / 2, y - w / 2)
        for x, a, b, w in self.lines[1]:
            self.clear(x - w / 2, b + w / 2, x + w / 2, a - w / 2)

    def drawn(self, line, horizontal):
        """The line (place, from, to, width) with the place and width its ink has: the run of
        dark pixel rows (or columns) about its place where most of the pixels along it are."""
        at, a, b, w = line
        if horizontal:
            centre, first, last = self.row(at), self.col(a), self.col(b)
        else:
            centre, first, last = self.col(at), self.row(b), self.row(a)
        if last - first < 8:
            return line
        along = [first + k * (last - first) // 16 for k in range(1, 16)]
        reach = int(w / 2 / INK_PX) + 4

        def dark(i):
            if horizontal:
                if not 0 <= i < self.h:
                    return False
                n = sum(self.pixels[i * self.w + j] for j in along if 0 <= j < self.w)
            else:
                if not 0 <= i < self.w:
                    return False
                n = sum(self.pixels[j * self.w + i] for j in along if 0 <= j < self.h)
            return n >= 0.6 * len(along)

        runs = [i for i in range(centre - reach, centre + reach + 1) if dark(i)]
        if not runs:
            return line
        near = min(runs, key=lambda i: abs(i - centre))
        lo = hi = near
        while lo - 1 in runs:
            lo -= 1
        while hi + 1 in runs:
            hi += 1
        if horizontal:
            upper, lower = self.top - lo * INK_PX, self.top - (hi + 1) * INK_PX
            return ((upper + lower) / 2, a, b, upper - lower)
        return ((lo + hi + 1) * INK_PX / 2, a, b, (hi + 1 - lo) * INK_PX)

    def col(self, x):
        return int(x / INK_PX)

    def row(self, y):
        return int((self.top - y) / INK_PX)

    def clear(self, x0, y_top, x1, y_bottom):
        c0, c1 = max(0, self.col(x0) - 1), min(self.w, self.col(x1) + 2)
        for r in range(max(0, self.row(y_top) - 1), min(self.h, self.row(y_bottom) + 2)):
            self.pixels[r * self.w + c0: r * self.w + c1] = bytes(c1 - c0)

    def box(self, x0, y0, x1, y1):
        """The box of the dark pixels inside the box given, in points, or None."""
        c0, c1 = max(0, self.col(x0)), min(self.w - 1, self.col(x1))
        left = right = top = bottom = None
        for r in range(max(0, self.row(y1)), min(self.h - 1, self.row(y0)) + 1):
            line = self.pixels[r * self.w + c0: r * self.w + c1 + 1]
            i = line.find(1)
            if i < 0:
                continue
            j = line.rfind(1)
            left = i if left is None else min(left, i)
            right = j if right is None else max(right, j)
            top = r if top is None else top
            bottom = r
        if left is None:
            return None
        return ((c0 + left) * INK_PX, self.top - (bottom + 1) * INK_PX,
                (c0 + right + 1) * INK_PX, self.top - top * INK_PX)


def word_clearances(words, ink, lines, turned=False):
    """Each word that a ruled line crosses or comes closer to than TOUCH_MM: (word, the
    millimetres of paper between its letters and the line; None where the line runs through
    the letters). The letters are the ink about the word's box, which takes in what the box
    leaves out (the drawing font's capitals stand above its box, its descenders below), up to
    the nearest line each side: beyond it is another cell's."""
    hs, vs = lines
    out = []

    def place(x, y):
        # the upper left corner of the word's box in millimetres from the paper's
        return [round(x * MM, 1), round((ink.top - y) * MM, 1)]

    # the runs of words on one baseline, a blank or two apart: an underline spans its run
    runs = {}
    if not turned:
        ordered = sorted(range(len(words)), key=lambda k: (round(words[k][1][1]), words[k][1][0]))
        run = []
        for k in ordered:
            b = words[k][1]
            if run and (abs(b[1] - words[run[-1]][1][1]) > 0.5
                        or b[0] - words[run[-1]][1][2] > 0.8 * (b[3] - b[1])):
                run = []
            run.append(k)
            span = (words[run[0]][1][0], b[2])
            for j in run:
                runs[j] = span

    for k, (text, (x0, y0, x1, y1)) in enumerate(words):
        # the word's own underline is no line of a cell
        hs_k = hs
        if k in runs:
            r0, r1 = runs[k]
            size = y1 - y0
            hs_k = [h for h in hs if not (r0 - 1 <= h[1] and h[2] <= r1 + 1
                                          and y0 - 0.35 * size <= h[0] <= y0 + 0.3 * size)]
        # the margin across the letters' lines and along them
        size = x1 - x0 if turned else y1 - y0
        mx, my = (0.3 * size, 0.15 * size) if turned else (0.15 * size, 0.3 * size)
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        # a line across the letters' run, away from the box's ends, crosses them
        inner = 0.5
        if turned:
            crossed = any(y0 + inner < y < y1 - inner and a < cx < c for y, a, c, w in hs)
        else:
            crossed = any(x0 + inner < x < x1 - inner and a < cy < c for x, a, c, w in vs)
        if crossed:
            out.append((text, None, place(x0, y1)))
            continue
        left = max([x + w / 2 for x, a, c, w in vs if x0 - mx <= x <= cx and a < cy < c],
                   default=x0 - mx)
        right = min([x - w / 2 for x, a, c, w in vs if cx < x <= x1 + mx and a < cy < c],
                    default=x1 + mx)
        bottom = max([y + w / 2 for y, a, c, w in hs_k if y0 - my <= y <= cy and a < cx < c],
                     default=y0 - my)
        top = min([y - w / 2 for y, a, c, w in hs_k if cy < y <= y1 + my and a < cx < c],
                  default=y1 + my)
        b = ink.box(left, bottom, right, top)
        if b is None:
            continue
        ix0, iy0, ix1, iy1 = b
        gaps = []
        for lx, a, c, w in vs:
            if c <= iy0 + 0.5 or a >= iy1 - 0.5:
                continue  # the line does not pass the letters
            gaps.append((ix0 - (lx + w / 2) if lx <= cx else (lx - w / 2) - ix1) * MM)
        for ly, a, c, w in hs_k:
            if c <= ix0 + 0.5 or a >= ix1 - 0.5:
                continue
            gaps.append(((ly - w / 2) - iy1 if ly > cy else iy0 - (ly + w / 2)) * MM)
        gap = min([g for g in gaps if g > -1], default=None)
        if gap is not None and gap < TOUCH_MM:
            out.append((text, round(max(gap, 0.0), 2), place(x0, y1)))
    return out


def format_of_frame(size):
    """The format whose frame the page's frame is, by its size (either way round), or None."""
    for paper, frames in FRAMES.items():
        for want, _ in frames:
            if all(abs(a - b) <= 2 for a, b in zip(size, want)):
                return FORMATS[paper]
    return None


def footer_format(words):
    """The format the footer of the page names («Формат А4»: "A4"), or None."""
    for (first, _), (second, _) in zip(words, words[1:]):
        m = FOOTER_FORMAT.match(second)
        if first in FOOTER_WORDS and m:
            return "A" + m.group(1)
    return None


def frame_fault(paper, size, edges):
    """What is wrong with a page's frame against the frames of its paper, or None."""
    key = (round(paper[0]), round(paper[1]))
    frames = FRAMES.get(key)
    framed = format_of_frame(size)
    if frames is not None and framed is not None and framed != FORMATS[key]:
        return ("the frame of %s (%.1f x %.1f mm) stands on %s paper (%g x %g mm): the page "
                "prints on paper that is not its frame's" % ((framed,) + size + (FORMATS[key],)
                                                              + key))
    if frames is None:
        if min(edges.values()) < EDGE_MM:
            return "the frame is %s mm from the paper's edges" % edges
        return None
    # the frame of the paper that this one is nearest to in size
    (want, place) = min(frames, key=lambda f: abs(f[0][0] - size[0]) + abs(f[0][1] - size[1]))
    got = (edges["left"], edges["right"], edges["top"], edges["bottom"])
    off = [abs(a - b) for a, b in zip(size, want)]
    off += [abs(a - b) for a, b in zip(got, place) if b is not None]
    if max(off) <= FRAME_TOLERANCE_MM:
        return None
    sides = "/".join("-" if p is None else "%g" % p for p in place)
    return (
        "the frame is %.1f x %.1f mm at %.1f/%.1f/%.1f/%.1f mm from the left, right, top and "
        "bottom edges; a sheet of %s wants %g x %g mm at %s mm (within %g mm)"
        % (size + got + (FORMATS[key],) + want + (sides, FRAME_TOLERANCE_MM))
    )


def reads_turned(width, height, words, downward):
    """Whether a landscape page is a sheet turned a quarter round, to be read as the paper turned
    upright: the captions of a form's header stand in its text written downwards, and none in
    its upright text (the variant-B specification's change sheet)."""
    if width <= height:
        return False
    upright = {t for t, _ in words}
    turned = {t for t, _ in downward}
    return (any(all(w in turned for w in f[1]) for f in FORMS)
            and not any(all(w in upright for w in f[1]) for f in FORMS))


def turned_reading(height, h, v, downward, words):
    """The page's lines and words as the paper turned a quarter round counter-clockwise shows
    them, its upper edge at the left: its lines (horizontal, vertical), its upright words (those
    written downwards before) and its turned ones (the upright ones before)."""
    def box(b):
        return (height - b[3], b[0], height - b[1], b[2])

    hs = [(height - b, x, height - a, x) for x, a, _, b in v]
    vs = [(height - y, a, height - y, b) for a, y, b, _ in h]
    return hs, vs, [(t, box(b)) for t, b in downward], [(t, box(b)) for t, b in words]


def check_page(page, index, zero_words, pdf, work):
    width, height = page.bbox[2], page.bbox[3]
    h, v = lines_of(page)
    words = words_of(page)
    upright_words, turned_upwards = words, turned_words(page)
    found = {"page": index}
    downward = turned_words(page, only=-1)
    if reads_turned(width, height, words, downward):
        # read as its paper turned upright: every measure below is of that page
        h, v, upright_words, turned_upwards = turned_reading(height, h, v, downward, words)
        width, height = height, width
        found["read_turned"] = True
    found["paper_mm"] = [round(width * MM, 1), round(height * MM, 1)]
    footer = footer_format(upright_words)
    paper = FORMATS.get((round(width * MM), round(height * MM)))
    if footer and paper and footer != paper:
        found["paper_fault"] = ("the footer names the format %s on %s paper (%g x %g mm)"
                                % (footer, paper, round(width * MM), round(height * MM)))
    frame = frame_of(h, v)
    if frame:
        x0, y0, x1, y1 = frame
        size = ((x1 - x0) * MM, (y1 - y0) * MM)
        edges = {
            "left": x0 * MM,
            "right": (width - x1) * MM,
            "top": (height - y1) * MM,
            "bottom": y0 * MM,
        }
        found["frame_mm"] = [round(size[0], 1), round(size[1], 1)]
        found["edges_mm"] = {k: round(e, 1) for k, e in edges.items()}
        fault = frame_fault((width * MM, height * MM), size, edges)
        if fault:
            found["frame_fault"] = fault
        hs, vs = frame_relative(h, v, frame)
        form_faults = []
        measure_table(hs, vs, upright_words + turned_upwards, frame, size, found, form_faults)
        measure_title_block(hs, vs, upright_words, frame, size, found, form_faults)
        measure_strip(hs, vs, frame, size, edges, found, form_faults)
        if form_faults:
            found["form_faults"] = form_faults
    height = page.bbox[3]  # the ink is the page's as printed, unturned
    ink = PageInk(pdf, index, work, height, ruled_lines(page))
    turned = turned_words(page, ink.lines[0])
    # a cell that shows an error value in place of its own is named as such (its cell found
    # later), not again for the lines its «###» may run over
    found["errors"] = [(t, b, [round(b[0] * MM, 1), round((height - b[3]) * MM, 1)])
                       for t, b in words + turned if shown_error(t)]
    found["touching"] = word_clearances(
        [w for w in words if not shown_error(w[0])], ink, ink.lines) + word_clearances(
        [w for w in turned if not shown_error(w[0])], ink, ink.lines, turned=True)
    for text, _ in words:
        if text in zero_words:
            zero_words[text] += 1
    found["text"] = " ".join(t for t, _ in words)
    return found


def name_error_cells(path, checked, soffice, work):
    """Gives each error word of the pages its cell: the sheets that print one are printed once
    more, all in one run, each cell showing its address (copy_with_addresses), and the address
    printed where the error was is its cell. Each page's errors become (text, cell or None,
    place in millimetres)."""
    from pdfminer.high_level import extract_pages

    wanted = [(i, pages) for i, _, pages, _ in checked if any(p["errors"] for p in pages)]
    addressed = {}
    if wanted:
        copies = []
        for i, _ in wanted:
            copies.append(os.path.join(work, "cells%d.xlsx" % (i + 1)))
            copy_with_addresses(path, copies[-1], i)
        for (i, _), pdf in zip(wanted, to_pdf(soffice, copies, work)):
            addressed[i] = {}
            for n, page in enumerate(extract_pages(pdf)):
                addressed[i][n + 1] = [
                    a for turned, words in ((False, words_of(page)), (True, turned_words(page)))
                    for w, b in words for a in addresses_in(w, b, turned)]
    for i, _, pages, _ in checked:
        for p in pages:
            cells = cells_of_errors([(p["page"], t, b) for t, b, _ in p["errors"]],
                                    addressed.get(i, {}))
            p["errors"] = [(t, c, at) for (t, _, at), c in zip(p["errors"], cells)]


def check(path, keep=None):
    from pdfminer.high_level import extract_pages

    soffice = office()
    if not soffice:
        fail("LibreOffice (soffice) is not installed")
    if not pdftoppm():
        fail("pdftoppm (poppler-utils) is not installed")
    try:
        facts = sheet_facts(path)
    except Exception as e:  # a file openpyxl cannot read is not a formed workbook
        fail("cannot read %s: %s" % (path, e))
    work = keep or tempfile.mkdtemp(prefix="print-check-")
    os.makedirs(work, exist_ok=True)
    report = {"file": path, "sheets": [], "faults": []}
    try:
        # each document sheet alone in a copy of the workbook, printed all at once
        printed = [(i, f) for i, f in enumerate(facts)
                   if f["state"] == "visible" and f["name"] != LIST_SHEET]
        copies = []
        for i, f in printed:
            copies.append(os.path.join(work, "sheet%d.xlsx" % (i + 1)))
            copy_with_one_sheet(path, copies[-1], i)
        pdfs = to_pdf(soffice, copies, work) if copies else []
        checked = []
        for (i, f), pdf in zip(printed, pdfs):
            zero_words = {t: 0 for t in ZERO_TEXTS}
            pages = [check_page(p, n + 1, zero_words, pdf, work)
                     for n, p in enumerate(extract_pages(pdf))]
            checked.append((i, f, pages, zero_words))
        name_error_cells(path, checked, soffice, work)
        for i, f, pages, zero_words in checked:
            sheet = {
                "name": f["name"],
                "pages": len(pages),
                "page_blocks": f["page_blocks"],
                "formed": f["formed"],
            }
            sheet["page_list"] = pages
            report["sheets"].append(sheet)
            where = "«%s»" % f["name"]
            if not f["formed"]:
                report["faults"].append(
                    "%s: not formed for printing (no print area): it prints over %d pages "
                    "as the sheet runs" % (where, len(pages))
                )
            elif len(pages) != f["page_blocks"]:
                report["faults"].append(
                    "%s: %d pages for %d page blocks" % (where, len(pages), f["page_blocks"])
                )
            for p in pages:
                # a sheet not formed for printing prints its frames cut across pages: the fault
                # above says so once
                if "paper_fault" in p and f["formed"]:
                    report["faults"].append("%s page %d: %s" % (where, p["page"], p["paper_fault"]))
                if "frame_fault" in p and f["formed"]:
                    report["faults"].append(
                        "%s page %d: %s" % (where, p["page"], p["frame_fault"])
                    )
                if f["formed"]:
                    for fault in p.get("form_faults", []):
                        report["faults"].append("%s page %d: %s" % (where, p["page"], fault))
                for text, cell, (x, y) in p["errors"]:
                    at = "%s page %d" % (where, p["page"])
                    report["faults"].append(
                        "%s: cell %s shows «%s» in place of its value" % (at, cell, text)
                        if cell else "%s: «%s» at %g/%g mm in place of a cell's value"
                        % (at, text, x, y))
                for w, gap, (x, y) in p["touching"]:
                    at = "%s page %d: «%s» at %g/%g mm" % (where, p["page"], w, x, y)
                    report["faults"].append(
                        at + " crosses a cell line" if gap is None
                        else at + " touches a cell line (%.2f mm from it)" % gap
                    )
            if not f["shows_zeros"]:
                for t in ZERO_TEXTS:
                    extra = zero_words[t] - f["zero_texts"][t]
                    if extra > 0:
                        report["faults"].append(
                            "%s: «%s» printed %d times where the sheet hides it" % (where, t, extra)
                        )
    finally:
        if not keep:
            shutil.rmtree(work, ignore_errors=True)
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("workbook")
    parser.add_argument("--keep", help="folder to keep the PDFs in")
    parser.add_argument("--json", action="store_true", help="print the report as JSON")
    args = parser.parse_args()
    if not os.path.isfile(args.workbook):
        fail("no file " + args.workbook)
    report = check(os.path.abspath(args.workbook), args.keep)
    if args.json:
        print(json.dumps(report, ensure_ascii=False, indent=1))
    else:
        for s in report["sheets"]:
            blocks = s["page_blocks"] if s["formed"] else "none, not formed for printing"
            print("«%s»: %d pages (page blocks: %s)" % (s["name"], s["pages"], blocks))
            for p in s["page_list"]:
                print(
                    "  page %d: paper %s mm%s, frame %s mm, to the edges %s"
                    % (p["page"], p["paper_mm"], ", read turned" if p.get("read_turned") else "",
                       p.get("frame_mm"), p.get("edges_mm"))
                )
                for part in ("table", "title_block", "strip"):
                    if part in p:
                        print("    %s: %s" % (part, p[part]))
        for f in report["faults"]:
            print("FAULT " + f)
        print("%d faults" % len(report["faults"]))
    sys.exit(1 if report["faults"] else 0)


if __name__ == "__main__":
    main()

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
    an A3 sheet turned landscape 395 x 287 mm placed alike, or an A4 frame at its left (the
    change-registration sheet and the title page of an A3 list); on an A4 sheet turned
    landscape (the variant-B specification, bound along its top edge) 287 x 185 mm, 20 mm from
    the top edge and 5 mm from the others. A frame more than 0.5 mm off its size or its place
    is a fault;
  - every word whose box crosses or touches a vertical cell line (a text cut at its cell);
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
    (420, 297): [((395, 287), (20, 5, 5, 5)), ((185, 287), (20, None, 5, 5))],
    (297, 210): [((287, 185), (5, 5, 20, 5))],
    (297, 420): [((272, 410), (20, 5, 5, 5))],
}
FORMATS = {(210, 297): "A4", (420, 297): "A3", (297, 210): "A4", (297, 420): "A3"}
TOUCH_PT = 0.3  # a word that reaches this close to a line is cut by it
ZERO_TEXTS = ("0", "30.12.99")
LIST_SHEET = "список"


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
                text = re.sub(r'activeTab="\d+"', 'activeTab="%d"' % keep, text)
                if "activeTab" not in text:
                    text = text.replace("<workbookView", '<workbookView activeTab="%d"' % keep, 1)
                data = text.encode("utf-8")
            elif item.filename.startswith("xl/worksheets/sheet"):
                # only the kept sheet is selected, or LibreOffice prints a group
                data = re.sub(rb'\stabSelected="1"', b"", data)
            zout.writestr(item, data)


def to_pdf(soffice, xlsx, outdir):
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
                xlsx,
            ],
            check=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            timeout=300,
        )
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    pdf = os.path.join(outdir, os.path.splitext(os.path.basename(xlsx))[0] + ".pdf")
    if not os.path.exists(pdf):
        fail("LibreOffice made no PDF of " + xlsx)
    return pdf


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
        b = (ch.x0, ch.y0, ch.x1, ch.y1)
        box = b if box is None else (min(box[0], b[0]), min(box[1], b[1]), max(box[2], b[2]), max(box[3], b[3]))
        last = ch
    if word:
        out.append((word, box))
    return out


def lines_of(page):
    """Horizontal and vertical segments drawn on the page: (x0, y0, x1, y1)."""
    from pdfminer.layout import LTCurve

    h, v = [], []

    def walk(obj):
        for child in getattr(obj, "_objs", []):
            if isinstance(child, LTCurve):
                x0, y0, x1, y1 = child.bbox
                if y1 - y0 < 1.5 and x1 - x0 > 1.5:
                    h.append((x0, (y0 + y1) / 2, x1, (y0 + y1) / 2))
                elif x1 - x0 < 1.5 and y1 - y0 > 1.5:
                    v.append(((x0 + x1) / 2, y0, (x0 + x1) / 2, y1))
            walk(child)

    walk(page)
    return h, v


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


def crossing_words(words, v):
    out = []
    for text, (x0, y0, x1, y1) in words:
        for lx, ly0, _, ly1 in v:
            if ly0 > y1 - 1 or ly1 < y0 + 1:
                continue  # the line does not pass the word
            if x0 + TOUCH_PT < lx < x1 + TOUCH_PT:
                out.append(text)
                break
    return out


def frame_fault(paper, size, edges):
    """What is wrong with a page's frame against the frames of its paper, or None."""
    key = (round(paper[0]), round(paper[1]))
    frames = FRAMES.get(key)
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


def check_page(page, index, zero_words):
    width, height = page.bbox[2], page.bbox[3]
    h, v = lines_of(page)
    words = words_of(page)
    found = {"page": index, "paper_mm": [round(width * MM, 1), round(height * MM, 1)]}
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
    found["crossing"] = crossing_words(words, v)
    for text, _ in words:
        if text in zero_words:
            zero_words[text] += 1
    found["text"] = " ".join(t for t, _ in words)
    return found


def check(path, keep=None):
    from pdfminer.high_level import extract_pages

    soffice = office()
    if not soffice:
        fail("LibreOffice (soffice) is not installed")
    try:
        facts = sheet_facts(path)
    except Exception as e:  # a file openpyxl cannot read is not a formed workbook
        fail("cannot read %s: %s" % (path, e))
    work = keep or tempfile.mkdtemp(prefix="print-check-")
    os.makedirs(work, exist_ok=True)
    report = {"file": path, "sheets": [], "faults": []}
    try:
        for i, f in enumerate(facts):
            if f["state"] != "visible" or f["name"] == LIST_SHEET:
                continue
            copy = os.path.join(work, "sheet%d.xlsx" % (i + 1))
            copy_with_one_sheet(path, copy, i)
            pdf = to_pdf(soffice, copy, work)
            zero_words = {t: 0 for t in ZERO_TEXTS}
            pages = [check_page(p, n + 1, zero_words) for n, p in enumerate(extract_pages(pdf))]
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
                if "frame_fault" in p and f["formed"]:
                    report["faults"].append(
                        "%s page %d: %s" % (where, p["page"], p["frame_fault"])
                    )
                for w in p["crossing"]:
                    report["faults"].append(
                        "%s page %d: «%s» crosses a cell line" % (where, p["page"], w)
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
                    "  page %d: paper %s mm, frame %s mm, to the edges %s"
                    % (p["page"], p["paper_mm"], p.get("frame_mm"), p.get("edges_mm"))
                )
        for f in report["faults"]:
            print("FAULT " + f)
        print("%d faults" % len(report["faults"]))
    sys.exit(1 if report["faults"] else 0)


if __name__ == "__main__":
    main()

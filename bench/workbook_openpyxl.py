#!/usr/bin/env python3
"""Writes and reads with openpyxl the same formed document that workbook_bench builds:
a list sheet of 64 titles and one row, and a document sheet of PAGES pages of 37 rows with
merges, borders and formulas into the list sheet. Prints the write and read seconds.

With --xlsxwriter PATH PAGES RUNS it writes the same document with XlsxWriter instead and prints
the write seconds (XlsxWriter cannot read).

With --compare OURS THEIRS it reads both files back and prints what differs between them
(values, fonts, alignment, borders, merges, sizes, breaks and print area), "same" when nothing.

With --serve PATH it reads PATH once for every line its standard input gets and prints the
seconds of each read on a line of its own, so that a caller can time its reads in turn."""
import sys, time, openpyxl
from openpyxl.styles import Border, Side, Font, Alignment

def build(pages):
    wb = openpyxl.Workbook()
    doc = wb.active
    doc.title = 'Спецификация'
    lst = wb.create_sheet('список', 0)
    for c in range(1, 65):
        lst.cell(1, c, 'Заголовок%d' % c).font = Font(name='Arial', size=9.9, bold=True)
        lst.cell(2, c, 'значение %d' % c)
    thin = Side(style='thin'); medium = Side(style='medium')
    font = Font(name='ISOCPEUR', size=12, italic=True)
    center = Alignment(horizontal='center', vertical='center', wrap_text=True)
    rows = pages * 37
    # Our writer stores a width of 3.5 characters as 3.5 + 5/7 (the cell padding), as Excel does.
    for c in range(1, 25):
        doc.column_dimensions[openpyxl.utils.get_column_letter(c)].width = 3.5 + 5 / 7
    # Thin lines round every cell of C:X, a medium frame round each page. A line between two
    # cells is kept once, on the cell left of it or above it, except a page's top line, which
    # belongs to the page's first row.
    borders = {}
    def border(r, c):
        first, last = r % 37 == 1, r % 37 == 0
        key = (c == 3, c == 24, first, last and r == rows, last)
        if key not in borders:
            borders[key] = Border(left=medium if c == 3 else None,
                                  right=medium if c == 24 else thin,
                                  top=medium if first else None,
                                  bottom=medium if r == rows else (None if last else thin))
        return borders[key]
    for r in range(1, rows + 1):
        doc.row_dimensions[r].height = 22.5
        doc.cell(r, 3, 'A4')
        doc.cell(r, 4, r)
        doc.cell(r, 5, 'АБВГ.%06d.%03d' % (r, r % 1000))
        doc.cell(r, 12, 'Наименование детали номер %d' % r)
        doc.cell(r, 22, r % 7 + 1)
        doc.cell(r, 24, 'прим.')
        doc.merge_cells(start_row=r, start_column=5, end_row=r, end_column=11)
        doc.merge_cells(start_row=r, start_column=12, end_row=r, end_column=21)
        for c in range(3, 25):
            cell = doc.cell(r, c)
            cell.border = border(r, c)
            cell.font = font
            cell.alignment = center
        if r % 37 == 30:
            doc.cell(r, 5, '=список!$C$2')
            doc.cell(r, 12, '=список!$D$2&" "&список!$E$2')
    for p in range(1, pages):
        doc.row_breaks.append(openpyxl.worksheet.pagebreak.Break(id=37 * p))
    doc.print_area = 'A1:X%d' % rows
    return wb

def build_xlsxwriter(path, pages):
    import xlsxwriter
    wb = xlsxwriter.Workbook(path)
    lst = wb.add_worksheet('список')
    doc = wb.add_worksheet('Спецификация')
    bold = wb.add_format({'font_name': 'Arial', 'font_size': 9.9, 'bold': True})
    plain = wb.add_format({'font_name': 'Arial', 'font_size': 9.9})
    for c in range(64):
        lst.write_string(0, c, 'Заголовок%d' % (c + 1), bold)
        lst.write_string(1, c, 'значение %d' % (c + 1), plain)
    rows = pages * 37
    formats = {}
    def fmt(r, c):
        first, last = r % 37 == 1, r % 37 == 0
        key = (c == 3, c == 24, first, last and r == rows, last)
        if key not in formats:
            f = {'font_name': 'ISOCPEUR', 'font_size': 12, 'italic': True, 'align': 'center',
                 'valign': 'vcenter', 'text_wrap': True, 'right': 2 if c == 24 else 1}
            if c == 3: f['left'] = 2
            if first: f['top'] = 2
            if r == rows: f['bottom'] = 2
            elif not last: f['bottom'] = 1
            formats[key] = wb.add_format(f)
        return formats[key]
    doc.set_column(0, 23, 3.5)
    for r in range(1, rows + 1):
        row = r - 1
        doc.set_row(row, 22.5)
        doc.merge_range(row, 4, row, 10, '', fmt(r, 5))
        doc.merge_range(row, 11, row, 20, '', fmt(r, 12))
        for c in range(3, 25):
            f = fmt(r, c)
            if c == 3: doc.write_string(row, 2, 'A4', f)
            elif c == 4: doc.write_number(row, 3, r, f)
            elif c == 5:
                if r % 37 == 30: doc.write_formula(row, 4, '=список!$C$2', f)
                else: doc.write_string(row, 4, 'АБВГ.%06d.%03d' % (r, r % 1000), f)
            elif c == 12:
                if r % 37 == 30: doc.write_formula(row, 11, '=список!$D$2&" "&список!$E$2', f)
                else: doc.write_string(row, 11, 'Наименование детали номер %d' % r, f)
            elif c == 22: doc.write_number(row, 21, r % 7 + 1, f)
            elif c == 24: doc.write_string(row, 23, 'прим.', f)
            else: doc.write_blank(row, c - 1, None, f)
    doc.set_h_pagebreaks([37 * p for p in range(1, pages)])
    doc.print_area(0, 0, rows - 1, 23)
    wb.close()

def compare(ours, theirs):
    a, b = openpyxl.load_workbook(ours), openpyxl.load_workbook(theirs)
    diffs = []
    if a.sheetnames != b.sheetnames:
        diffs.append('sheets %s / %s' % (a.sheetnames, b.sheetnames))
    for name in a.sheetnames:
        if name not in b.sheetnames:
            continue
        x, y = a[name], b[name]
        # a cell in the workbook's standard font shows no font of its own
        plain = {id(x): a._fonts[0], id(y): b._fonts[0]}
        def side(s):
            return s.style if s is not None else None
        def look(c):
            f, al, bd = c.font, c.alignment, c.border
            font = None if f == plain[id(c.parent)] else (f.name, f.sz, bool(f.b), bool(f.i))
            return (c.value, font, al.horizontal, al.vertical,
                    bool(al.wrap_text), side(bd.left), side(bd.right), side(bd.top),
                    side(bd.bottom))
        rows = max(x.max_row, y.max_row)
        cols = max(x.max_column, y.max_column)
        for r in range(1, rows + 1):
            for c in range(1, cols + 1):
                p, q = look(x.cell(r, c)), look(y.cell(r, c))
                if p != q:
                    diffs.append('%s!%s: %s / %s' % (name, x.cell(r, c).coordinate, p, q))
            if x.row_dimensions[r].height != y.row_dimensions[r].height:
                diffs.append('%s row %d height' % (name, r))
        def widths(ws):  # a column entry may stand for a run of columns
            out = {}
            for d in list(ws.column_dimensions.values()):
                for c in range(d.min or 1, (d.max or d.min or 1) + 1):
                    out[c] = round(d.width or 0, 6)
            return {c: w for c, w in out.items() if w}
        if widths(x) != widths(y):
            diffs.append('%s column widths %s / %s' % (name, widths(x), widths(y)))
        if sorted(map(str, x.merged_cells.ranges)) != sorted(map(str, y.merged_cells.ranges)):
            diffs.append('%s merges' % name)
        if [k.id for k in x.row_breaks.brk] != [k.id for k in y.row_breaks.brk]:
            diffs.append('%s row breaks' % name)
        if str(x.print_area).replace('$', '') != str(y.print_area).replace('$', ''):
            diffs.append('%s print area %s / %s' % (name, x.print_area, y.print_area))
    print('\n'.join(diffs[:20]) if diffs else 'same')
    return 1 if diffs else 0

def serve(path):
    for _ in sys.stdin:
        t = time.perf_counter()
        wb = openpyxl.load_workbook(path)
        _ = wb['Спецификация']['E30'].value
        print('%.6f' % (time.perf_counter() - t), flush=True)

def main():
    if sys.argv[1] == '--serve':
        serve(sys.argv[2])
        return
    if sys.argv[1] == '--compare':
        sys.exit(compare(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == '--xlsxwriter':
        path, pages, runs = sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
        writes = []
        for _ in range(runs):
            t = time.perf_counter()
            build_xlsxwriter(path, pages)
            writes.append(time.perf_counter() - t)
        writes.sort()
        print('%.6f' % writes[len(writes) // 2])
        return
    path, pages, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    writes, reads = [], []
    for _ in range(runs):
        t = time.perf_counter()
        build(pages).save(path)
        writes.append(time.perf_counter() - t)
        t = time.perf_counter()
        wb = openpyxl.load_workbook(path)
        _ = wb['Спецификация']['E30'].value
        reads.append(time.perf_counter() - t)
    writes.sort(); reads.sort()
    print('%.6f %.6f' % (writes[len(writes) // 2], reads[len(reads) // 2]))

if __name__ == '__main__':
    main()

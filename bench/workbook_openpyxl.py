#!/usr/bin/env python3
"""Writes and reads with openpyxl the same formed document that workbook_bench builds:
a list sheet of 64 titles and one row, and a document sheet of PAGES pages of 37 rows with
merges, borders and formulas into the list sheet. Prints the write and read seconds."""
import sys, time, openpyxl
from openpyxl.styles import Border, Side, Font, Alignment

def build(pages):
    wb = openpyxl.Workbook()
    doc = wb.active
    doc.title = 'Спецификация'
    lst = wb.create_sheet('список', 0)
    for c in range(1, 65):
        lst.cell(1, c, 'Заголовок%d' % c).font = Font(bold=True)
        lst.cell(2, c, 'значение %d' % c)
    thin = Side(style='thin'); medium = Side(style='medium')
    inner = Border(left=thin, right=thin, top=thin, bottom=thin)
    frame = Border(left=medium, right=medium, top=medium, bottom=medium)
    font = Font(name='ISOCPEUR', size=12, italic=True)
    center = Alignment(horizontal='center', vertical='center', wrap_text=True)
    rows = pages * 37
    for c in range(1, 25):
        doc.column_dimensions[openpyxl.utils.get_column_letter(c)].width = 3.5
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
            cell.border = frame if r % 37 in (0, 1) else inner
            cell.font = font
            cell.alignment = center
        if r % 37 == 30:
            doc.cell(r, 5, '=список!C2')
            doc.cell(r, 12, '=список!D2&" "&список!E2')
    for p in range(1, pages):
        doc.row_breaks.append(openpyxl.worksheet.pagebreak.Break(id=37 * p))
    doc.print_area = 'A1:X%d' % rows
    return wb

def main():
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

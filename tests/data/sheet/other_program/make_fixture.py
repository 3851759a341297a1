#!/usr/bin/python3
# Made once with Debian's python3-openpyxl to give the reader a workbook written by another program:
#   /usr/bin/python3 make_fixture.py   (writes workbook.xlsx beside this script)
import os
from openpyxl import Workbook
from openpyxl.styles import Alignment, Border, Font, PatternFill, Protection, Side

wb = Workbook()
ws = wb.active
ws.title = "Таблица 1000"
ws["A1"] = "Наименование"
ws["A1"].font = Font(name="Arial Cyr", size=9, bold=True, italic=True, underline="single",
                     strike=True, color="FFFF0000")
ws["A1"].alignment = Alignment(horizontal="center", vertical="top", wrap_text=True)
ws.merge_cells("A1:C2")
ws["D1"] = 2.5
ws["D1"].number_format = "0.00"
ws["D2"] = 7
ws["D3"] = "=D1+D2"
ws["D4"] = "=SUM(D1:D3)"
ws["E1"] = "серый"
ws["E1"].fill = PatternFill(fill_type="solid", fgColor="FFD7D7D6", bgColor="FFFFFFFF")
thin = Side(style="thin", color="FF424242")
ws["E2"].border = Border(left=thin, right=thin, top=thin, bottom=Side(style="medium", color="FF000000"))
ws["E3"].protection = Protection(locked=False)
ws.column_dimensions["A"].width = 23.4375
ws.column_dimensions["B"].hidden = True
ws.row_dimensions[5].height = 30
ws.freeze_panes = "B3"
ws.page_setup.orientation = "landscape"
ws.print_title_rows = "1:2"
ws.oddFooter.center.text = "Стр.&P из &N"
second = wb.create_sheet("Лист для заметок")
second["B2"] = "текст"
wb.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "workbook.xlsx"))

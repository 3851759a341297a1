#!/usr/bin/python3
# Writes values.xls: a minimal legacy workbook (a compound file holding a BIFF8 "Workbook" stream)
# with two sheets, numbers and texts, so that the values-only .xls reader has a fixture.
#   /usr/bin/python3 make_fixture.py
import os
import struct


def record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def ustr16(text):  # XLUnicodeString with a 16-bit length
    return struct.pack("<HB", len(text), 1) + text.encode("utf-16-le")


def ustr8(text):  # ShortXLUnicodeString with an 8-bit length
    return struct.pack("<BB", len(text), 1) + text.encode("utf-16-le")


def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 6))


def xf():
    # A plain cell XF: font 0, number format 0 (General).
    return record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, 0x0001, 0x20, 0, 0, 0, 0, 0, 0x20C0))


def font():
    return record(0x0031, struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + ustr8("Arial"))


def sheet(cells):
    rows = max(r for r, _, _ in cells) + 1
    cols = max(c for _, c, _ in cells) + 1
    out = bof(0x0010) + record(0x0200, struct.pack("<IIHHH", 0, rows, 0, cols, 0))
    for r, c, v in cells:
        if isinstance(v, str):
            out += record(0x0204, struct.pack("<HHH", r, c, 15) + ustr16(v))
        else:
            out += record(0x0203, struct.pack("<HHHd", r, c, 15, float(v)))
    return out + record(0x000A, b"")


sheets = [
    ("Титульный", [(0, 0, "Наименование"), (0, 1, 2.5), (1, 1, 7), (2, 0, "итого"), (2, 1, 9.5)]),
    ("Таблица 2", [(3, 2, 42)]),
]
globals_head = bof(0x0005) + record(0x0042, struct.pack("<H", 1200))
globals_head += b"".join(font() for _ in range(5)) + b"".join(xf() for _ in range(16))
sheet_streams = [sheet(cells) for _, cells in sheets]
bound_len = sum(len(record(0x0085, struct.pack("<IH", 0, 0) + ustr8(name))) for name, _ in sheets)
offset = len(globals_head) + bound_len + len(record(0x000A, b""))
bounds = b""
for (name, _), stream in zip(sheets, sheet_streams):
    bounds += record(0x0085, struct.pack("<IH", offset, 0) + ustr8(name))
    offset += len(stream)
workbook = globals_head + bounds + record(0x000A, b"") + b"".join(sheet_streams)
SECTOR = 512
size = max(4096, (len(workbook) + SECTOR - 1) // SECTOR * SECTOR)  # no mini stream below 4096
stream = workbook + b"\0" * (size - len(workbook))
n = size // SECTOR
END, FREE, FATSECT, NOSTREAM = 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFD, 0xFFFFFFFF
fat = [FATSECT, END] + [3 + i if i < n - 1 else END for i in range(n)]
fat += [FREE] * (SECTOR // 4 - len(fat))
header = bytes.fromhex("D0CF11E0A1B11AE1") + b"\0" * 16
header += struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + b"\0" * 6
header += struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, END, 0, END, 0)
header += struct.pack("<109I", 0, *([FREE] * 108))


def direntry(name, kind, child, start, length):
    encoded = (name + "\0").encode("utf-16-le") if name else b""
    return (encoded.ljust(64, b"\0") + struct.pack("<HBB", len(encoded), kind, 1)
            + struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\0" * 16 + struct.pack("<I", 0)
            + b"\0" * 16 + struct.pack("<IQ", start, length))


directory = direntry("Root Entry", 5, 1, END, 0) + direntry("Workbook", 2, NOSTREAM, 2, size)
directory += direntry("", 0, NOSTREAM, 0, 0) * 2
data = header + struct.pack("<128I", *fat) + directory + stream
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "values.xls"), "wb") as f:
    f.write(data)

#!/usr/bin/python3
# Writes the dBase tables that the dbase tests read as "made by another program".
# Run with Debian's python3-dbf (0.96): /usr/bin/python3 make_fixture.py
# The files are committed; rerun only to change them (the tests check the values below).
import datetime
import os

import dbf

here = os.path.dirname(os.path.abspath(__file__))


def make_db3():
    path = os.path.join(here, 'python_dbf_cp866.dbf')
    table = dbf.Table(path, 'NAME C(40); ID_LPU N(15,0); SUMMA N(12,2); BORN D; ACTIVE L',
                      codepage='cp866', dbf_type='db3')
    table.open(dbf.READ_WRITE)
    table.append(('Городская больница №1', 150100, 1234.5, datetime.date(2023, 12, 31), True))
    table.append(('Plain ASCII', 1001, -0.25, None, False))
    table.append(('Удалённая запись', 7, 1, datetime.date(2000, 2, 29), None))
    table.append(('', None, None, None, None))
    dbf.delete(table[2])
    table.close()


def make_vfp():
    # Visual FoxPro style header: 263 bytes after the field terminator, F fields.
    path = os.path.join(here, 'python_dbf_vfp.dbf')
    table = dbf.Table(path, 'KOD C(10); VALUE F(12,3)', codepage='cp866', dbf_type='vfp')
    table.open(dbf.READ_WRITE)
    table.append(('Ёж', 3.125))
    table.close()


def make_marked(name, codepage, rows):
    # Tables of other programs saved in another code page: the header's language driver names it.
    path = os.path.join(here, name)
    table = dbf.Table(path, 'A1 C(12); NAME C(40)', codepage=codepage, dbf_type='db3')
    table.open(dbf.READ_WRITE)
    for row in rows:
        table.append(row)
    table.close()


make_db3()
make_vfp()
make_marked('python_dbf_cp1251.dbf', 'cp1251', [('3000100', 'Строка 1. Всего'), ('3000200', 'Ёлка «зелёная»')])
make_marked('python_dbf_cp1252.dbf', 'cp1252', [('3000100', 'Café')])

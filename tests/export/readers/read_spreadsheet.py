"""Prints every non-empty cell of a spreadsheet file as it is read by an independent reader:
one line per cell, "row<TAB>column<TAB>type<TAB>value", type n (number) or s (text), the value of a number
as %.12g and a text as a JSON string. Line breaks in texts are given as \n.

usage: read_spreadsheet.py xlrd|gnumeric|libreoffice FILE CODEPAGE WORKFOLDER
"""
import datetime
import gzip
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

EPOCH = datetime.datetime(1899, 12, 30)


def number(v):
    return ('n', '%.12g' % v)


def text(v):
    v = v.replace('\r\n', '\n').replace('\r', '\n')
    return ('s', json.dumps(v, ensure_ascii=False))


def read_xlrd(path, codepage, work):
    import xlrd
    book = xlrd.open_workbook(path, encoding_override='cp%d' % codepage)
    sheet = book.sheet_by_index(0)
    for r in range(sheet.nrows):
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            if cell.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_DATE):
                yield r, c, number(cell.value)
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                yield r, c, text(cell.value)


def read_gnumeric(path, codepage, work):
    out = os.path.join(work, 'read.gnumeric')
    subprocess.run(['ssconvert', '--import-encoding=CP%d' % codepage, path, out], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with gzip.open(out) as f:
        root = ET.parse(f).getroot()
    ns = {'gnm': 'http://www.gnumeric.org/v10.dtd'}
    sheet = root.find('gnm:Sheets/gnm:Sheet', ns)
    for cell in sheet.findall('gnm:Cells/gnm:Cell', ns):
        r, c, kind = int(cell.get('Row')), int(cell.get('Col')), cell.get('ValueType')
        if kind == '40':
            yield r, c, number(float(cell.text))
        elif kind == '60':
            yield r, c, text(cell.text or '')


def paragraph(p, tx):
    """The text of an ODF paragraph, with its tab, line-break and space elements."""
    out = [p.text or '']
    for child in p:
        tag = child.tag.split('}')[1]
        if tag == 'tab':
            out.append('\t')
        elif tag == 'line-break':
            out.append('\n')
        elif tag == 's':
            out.append(' ' * int(child.get('{%s}c' % tx, '1')))
        else:
            out.append(paragraph(child, tx))
        out.append(child.tail or '')
    return ''.join(out)


def duration(v):
    m = re.fullmatch(r'-?PT(\d+)H(\d+)M([\d.]+)S', v)
    return (int(m.group(1)) * 3600 + int(m.group(2)) * 60 + float(m.group(3))) / 86400


def read_libreoffice(path, codepage, work):
    profile = 'file://' + os.path.join(work, 'profile')
    subprocess.run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--convert-to', 'fods',
                    '--outdir', work, path], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = os.path.join(work, os.path.splitext(os.path.basename(path))[0] + '.fods')
    t = 'urn:oasis:names:tc:opendocument:xmlns:table:1.0'
    o = 'urn:oasis:names:tc:opendocument:xmlns:office:1.0'
    tx = 'urn:oasis:names:tc:opendocument:xmlns:text:1.0'
    table = ET.parse(out).getroot().find('.//{%s}table' % t)
    r = 0
    for row in table.iter('{%s}table-row' % t):
        rows = int(row.get('{%s}number-rows-repeated' % t, '1'))
        c = 0
        for cell in row:
            cols = int(cell.get('{%s}number-columns-repeated' % t, '1'))
            kind = cell.get('{%s}value-type' % o)
            value = None
            if kind in ('float', 'percentage', 'currency'):
                value = number(float(cell.get('{%s}value' % o)))
            elif kind == 'date':
                d = datetime.datetime.fromisoformat(cell.get('{%s}date-value' % o))
                value = number((d - EPOCH).total_seconds() / 86400)
            elif kind == 'time':
                value = number(duration(cell.get('{%s}time-value' % o)))
            elif kind == 'string':
                lines = [paragraph(p, tx) for p in cell.findall('{%s}p' % tx)]
                value = text('\n'.join(lines))
            if value is not None:
                for i in range(rows):
                    for j in range(cols):
                        yield r + i, c + j, value
            c += cols
        r += rows


def main():
    reader, path, codepage, work = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
    cells = sorted(globals()['read_' + reader](path, codepage, work))
    for r, c, (kind, value) in cells:
        if kind == 's' and value == '""':
            continue
        print('%d\t%d\t%s\t%s' % (r, c, kind, value))


main()

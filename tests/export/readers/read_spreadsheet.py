"""Prints every non-empty cell of a spreadsheet file as it is read by an independent reader:
one line per cell, "row<TAB>column<TAB>type<TAB>value", type n (number), d (a number the reader shows as a
date or time) or s (text), the value of a number as the shortest text that reads back as the same double,
of a date as YYYY-MM-DDTHH:MM:SS.mmm in the reader's own calendar (a time alone as HH:MM:SS.mmm) and of a
text as a JSON string. Line breaks in texts are given as \n.

usage: read_spreadsheet.py xlrd|gnumeric|libreoffice FILE CODEPAGE WORKFOLDER

LibreOffice runs on the profile WORKFOLDER/profile, made afresh unless the caller has put one there.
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
    return ('n', repr(float(v)))


def moment(d):
    """A date and time rounded to the millisecond; 1899-12-30 (or 31) alone stands for a time alone."""
    d = EPOCH + datetime.timedelta(milliseconds=round((d - EPOCH) / datetime.timedelta(milliseconds=1)))
    text = d.strftime('%H:%M:%S') + '.%03d' % (d.microsecond // 1000)
    if d < datetime.datetime(1900, 1, 1):
        return ('d', text)
    return ('d', '%04d-%02d-%02dT' % (d.year, d.month, d.day) + text)


def serial_moment(v):
    """A serial number of the 1900 date system, whose day 60 is 1900-02-29, as its date and time."""
    if v < 1:
        return moment(EPOCH + datetime.timedelta(days=v))
    return moment((EPOCH if v >= 61 else EPOCH + datetime.timedelta(days=1)) + datetime.timedelta(days=v))


def is_date_format(f):
    f = re.sub(r'"[^"]*"|\[[^\]]*\]|\\.', '', f or '')
    return f != 'General' and re.search('[dmyhs]', f.lower()) is not None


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
            if cell.ctype == xlrd.XL_CELL_DATE:
                yield r, c, serial_moment(cell.value)
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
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
    dates = []
    for region in sheet.findall('gnm:Styles/gnm:StyleRegion', ns):
        if is_date_format(region.find('gnm:Style', ns).get('Format')):
            dates.append([int(region.get(k)) for k in ('startRow', 'endRow', 'startCol', 'endCol')])
    for cell in sheet.findall('gnm:Cells/gnm:Cell', ns):
        r, c, kind = int(cell.get('Row')), int(cell.get('Col')), cell.get('ValueType')
        if kind == '40' and any(r0 <= r <= r1 and c0 <= c <= c1 for r0, r1, c0, c1 in dates):
            yield r, c, serial_moment(float(cell.text))
        elif kind == '40':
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
                value = moment(datetime.datetime.fromisoformat(cell.get('{%s}date-value' % o)))
            elif kind == 'time':
                value = moment(EPOCH + datetime.timedelta(days=duration(cell.get('{%s}time-value' % o))))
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

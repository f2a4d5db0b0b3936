/*
 * Reads a table of an Access file through either reader and compares it with the values that were
 * written. Small Python programs, sharing one prelude, bring each reader's output to a common cell
 * form and print names, types and rows, which ParseTable takes apart again. From the other side,
 * AccessCell formats an expected value the same way, allowing for what the chosen reader cannot
 * show. ExpectAccessRows then compares the two sets of cells. A change to a type's form in the
 * Python prelude therefore needs the same change in AccessCell, and the other way round.
 */
#include "AccessTables.h"

#include "AccessReadBack.h"
#include "ReadBack.h"
#include "rtl/DateTime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace velmar::test {

// Must stay equal to NULL in the Python prelude, as the two are compared as plain text.
const char* const AccessNull = "<NULL>";
// Stands in an expected cell only; ExpectAccessRows then accepts whatever the reader found there.
const char* const AccessNotComparable = "<not comparable>";

namespace {

// Shared by both readers' programs: the canonical cell of a value by its column type, and the table
// printed for the C++ side: names, types and rows, lines ended by RS, cells separated by US, with
// backslash, US and RS escaped by a backslash.
constexpr const char* canonicalPrelude = R"(
import sys, decimal
sys.stdout.reconfigure(encoding='utf-8', newline='')
NULL = '<NULL>'
def canon(kind, v):
    if v is None: return NULL
    if kind == 'Boolean': return 'true' if v in (True, 1, '1', 'true', 'True', 'TRUE') else 'false'
    if kind in ('Byte', 'Integer', 'Long'): return str(int(v))
    if kind == 'Decimal':
        d = decimal.Decimal(str(v))
        return str(int(d)) if d == d.to_integral_value() else format(d.normalize(), 'f')
    if kind == 'Currency': return format(decimal.Decimal(str(v)), '.4f')
    if kind in ('Binary', 'LongBinary'): return v.hex() if isinstance(v, (bytes, bytearray)) else str(v).lower()
    if kind == 'GUID':
        # MDB Tools shows the text's bytes in hexadecimal; mdb-reader groups the last 16 digits as one.
        v = str(v).strip('{}')
        if '-' not in v: v = bytes.fromhex(v).decode('ascii').strip('{}')
        h = v.replace('-', '').upper()
        return '{%s-%s-%s-%s-%s}' % (h[:8], h[8:12], h[12:16], h[16:20], h[20:])
    return str(v)
def esc(s): return s.replace('\\', '\\\\').replace('\x1f', '\\u').replace('\x1e', '\\r')
def emit(names, kinds, rows):
    for line in [names, kinds] + [[canon(k, v) for k, v in zip(kinds, r)] for r in rows]:
        sys.stdout.write('\x1f'.join(esc(c) for c in line) + '\x1e')
)";

// MDB Tools: the column types from mdb-schema, the values from mdb-export (text in quotes, so that an
// empty text and NULL differ; binary values in hexadecimal).
constexpr const char* mdbToolsReader = R"(
import re, subprocess
file, table = sys.argv[1], sys.argv[2]
schema = subprocess.run(['mdb-schema', '-T', table, file, 'access'], capture_output=True, check=True).stdout.decode('utf-8')
types = {'Boolean': 'Boolean', 'Byte': 'Byte', 'Integer': 'Integer', 'Long Integer': 'Long', 'Currency': 'Currency',
         'Single': 'Single', 'Double': 'Double', 'DateTime': 'DateTime', 'Binary': 'Binary', 'Text': 'Text',
         'OLE': 'LongBinary', 'Memo/Hyperlink': 'Memo', 'Replication ID': 'GUID', 'Numeric': 'Decimal'}
names, kinds = [], []
for m in re.finditer(r'^\s*\[(.*)\]\s+([A-Za-z /]+?)\s*(\([0-9, ]*\))?\s*(NOT NULL)?,?\s*$', schema, re.M):
    names.append(m.group(1))
    kinds.append(types.get(m.group(2), m.group(2)))
fmt = '%Y-%m-%d %H:%M:%S'
raw = subprocess.run(['mdb-export', '-d', '\x1f', '-R', '\x1e', '-q', '\x02', '-0', '\x15', '-b', 'hex', '-D', fmt,
                      '-T', fmt, file, table], capture_output=True, check=True).stdout.decode('utf-8')
rows, row, i = [], [], 0
while i < len(raw):
    if raw[i] == '\x02':
        j, cell = i + 1, ''
        while True:
            k = raw.index('\x02', j)
            cell += raw[j:k]
            if raw[k + 1:k + 2] == '\x02':
                cell += '\x02'
                j = k + 2
            else:
                i = k + 1
                break
    else:
        k = i
        while k < len(raw) and raw[k] not in '\x1f\x1e': k += 1
        cell, i = raw[i:k], k
        if cell == '\x15': cell = None
    row.append(cell)
    if i < len(raw) and raw[i] == '\x1e':
        rows.append(row)
        row = []
    i += 1
header = rows.pop(0)
if header != names: raise SystemExit('mdb-schema and mdb-export disagree: %r %r' % (names, header))
emit(names, kinds, rows)
)";

// mdb-reader: the table's columns and rows from the JSON lines read_mdb.js printed into a file. Dates come
// as UTC text of the linear reading of the stored day number, which is turned back into that number and
// shown with the time of day counted from the day's start whatever its sign.
constexpr const char* mdbReaderReader = R"(
import datetime, json
lines, table = sys.argv[1], sys.argv[2]
tables, rows = {}, None
with open(lines, encoding='utf-8') as f:
    for line in f:
        item = json.loads(line)
        if isinstance(item, dict):
            rows = []
            tables[item['table']] = (item['columns'], rows)
        else:
            rows.append(item)
if table == '':
    for name in tables: sys.stdout.write(name + '\n')
    raise SystemExit
columns, rows = tables[table]
types = {'boolean': 'Boolean', 'byte': 'Byte', 'integer': 'Integer', 'long': 'Long', 'currency': 'Currency',
         'float': 'Single', 'double': 'Double', 'datetime': 'DateTime', 'binary': 'Binary', 'text': 'Text',
         'ole': 'LongBinary', 'memo': 'Memo', 'repid': 'GUID', 'numeric': 'Decimal'}
names = [c['name'] for c in columns]
kinds = [types.get(c['type'], c['type']) for c in columns]
epoch = datetime.datetime(1970, 1, 1, tzinfo=datetime.timezone.utc)
def value(kind, v):
    if isinstance(v, dict) and 'hex' in v: return bytes.fromhex(v['hex'])
    if isinstance(v, dict) and 'number' in v: v = float(v['number'])
    if isinstance(v, dict) and 'date' in v:
        delta = datetime.datetime.fromisoformat(v['date'].replace('Z', '+00:00')) - epoch
        total = (delta.days * 86400 + delta.seconds) * 1000 + delta.microseconds // 1000 + 25569 * 86400000
        day, ms = (total // 86400000, total % 86400000) if total >= 0 else (-(-total // 86400000), -total % 86400000)
        d = datetime.date(1899, 12, 30) + datetime.timedelta(days=day)
        return '%04d-%02d-%02d %02d:%02d:%02d.%03d' % (d.year, d.month, d.day, ms // 3600000, ms // 60000 % 60,
                                                    ms // 1000 % 60, ms % 1000)
    if kind in ('Single', 'Double') and v is not None: return '%.17g' % float(v)
    return v
emit(names, kinds, [[value(k, v) for k, v in zip(kinds, r)] for r in rows])
)";

// Runs the mdb-reader program on what read_mdb.js prints for the file.
CommandResult RunMdbReader(const std::string& file, const std::string& table) {
    // A failed run is returned as it is, so its output ends up as the table's Error in ParseTable.
    const CommandResult lines = MdbReaderLines(file);
    if (lines.ExitCode != 0) return lines;
    // Must live until RunPython has returned, because the program reads the JSON file in it.
    const TempFolder folder;
    const std::string json = folder.File("tables.json");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Python opens it. Binary mode keeps the line ends as printed.
    std::ofstream(json, std::ios::binary) << lines.Output;
    // The prelude comes first because the reader's part uses its sys import and its emit. An empty
    // table name makes the program list the tables instead.
    return RunPython(std::string(canonicalPrelude) + mdbReaderReader, {json, table});
}

AccessTable ParseTable(const CommandResult& read) {
    AccessTable table;
    if (read.ExitCode != 0) {
        table.Error = read.Output;
        return table;
    }
    // Lines first (escapes kept), then cells.
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < read.Output.size(); ++i) {
        const char c = read.Output[i];
        // An escape is copied as a pair and left for the cells step. Decoding it here would turn
        // an escaped US into a real one, and the cell would be split there.
        if (c == '\\' && i + 1 < read.Output.size()) {
            line += c;
            line += read.Output[++i];
        } else if (c == '\x1e') {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is cleared before the next line
            // is collected.
            line.clear();
        } else {
            line += c;
        }
    }
    // Even a table without rows prints its names and types, so fewer lines mean the output is not
    // a table, and it is kept as the error text.
    if (lines.size() < 2) {
        table.Error = read.Output;
        return table;
    }
    const auto cells = [](const std::string& l) {
        std::vector<std::string> out;
        std::string cell;
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i] == '\\' && i + 1 < l.size()) {
                const char next = l[++i];
                // After a backslash, u stands for US, r for RS, and any other character for
                // itself. A backslash followed by the letter u in a value arrives as two
                // backslashes and u: the pair gives one backslash, and u is then read as a plain
                // letter.
                cell += next == 'u' ? '\x1f' : next == 'r' ? '\x1e' : next;
            } else if (l[i] == '\x1f') {
                out.push_back(std::move(cell));
                cell.clear();
            } else {
                cell += l[i];
            }
        }
        // The last cell has no separator after it, so it is added here, even when empty: n
        // separators always give n + 1 cells.
        out.push_back(std::move(cell));
        return out;
    };
    table.Names = cells(lines[0]);
    table.Types = cells(lines[1]);
    for (std::size_t i = 2; i < lines.size(); ++i) table.Rows.push_back(cells(lines[i]));
    return table;
}

} // namespace

std::string MissingAccessReader(AccessReader reader) {
    // Returns "" when the reader can run, otherwise the reason it cannot. MDB Tools are looked for
    // at a fixed path and not through the search path.
    if (reader == AccessReader::MdbTools)
        return std::filesystem::exists("/usr/bin/mdb-export") ? ""
                                                              : "MDB Tools are missing (scripts/setup installs them)";
    return MdbReaderMissing();
}

std::vector<std::string> AccessTableNames(AccessReader reader, const std::string& file) {
    if (reader == AccessReader::MdbTools) return MdbToolsTables(file);
    const CommandResult read = RunMdbReader(file, "");
    std::vector<std::string> names;
    std::size_t start = 0;
    // Each name ends in a line feed, so "A\nB\n" gives A and B; text after the last line feed
    // would be ignored.
    for (std::size_t end; (end = read.Output.find('\n', start)) != std::string::npos; start = end + 1)
        names.push_back(read.Output.substr(start, end - start));
    return names;
}

AccessTable ReadAccessTable(AccessReader reader, const std::string& file, const std::string& table) {
    if (reader == AccessReader::MdbTools)
        return ParseTable(RunPython(std::string(canonicalPrelude) + mdbToolsReader, {file, table}));
    // Both branches go through the same prelude and parser, so the two readers' tables have the
    // same type names and cell forms.
    return ParseTable(RunMdbReader(file, table));
}

// The cell expected from the given reader for a value written to a column of this type. The type
// is one of the names the Python programs print, such as LongBinary or GUID; a name not handled
// above the end is treated as text.
std::string AccessCell(const Value& value, const std::string& type, AccessReader reader) {
    const bool tools = reader == AccessReader::MdbTools;
    // Boolean columns hold no NULL, so one written there reads back as false.
    if (value.IsEmptyOrNull()) return type == "Boolean" ? "false" : AccessNull;
    char buffer[64];
    if (type == "Boolean") return value.AsBoolean() ? "true" : "false";
    // A Decimal is formatted as a 64-bit whole number. The prelude drops the fraction of a whole
    // Decimal, so 5.00 from a reader and 5 here agree.
    if (type == "Byte" || type == "Integer" || type == "Long" || type == "Decimal")
        return std::to_string(value.AsLargeInt());
    if (type == "Currency") {
        // The sign is printed apart from the digits, since -5 / 10000 is 0 and would lose it: -5
        // gives "-0.0005". The magnitude is formed in unsigned arithmetic because INT64_MIN has no
        // positive counterpart in 64 signed bits; it comes out as 922337203685477.5808 with a
        // minus in front.
        const std::int64_t scaled = value.AsCurrency().Scaled;
        const std::uint64_t magnitude =
            scaled < 0 ? ~static_cast<std::uint64_t>(scaled) + 1 : static_cast<std::uint64_t>(scaled);
        std::snprintf(buffer, sizeof buffer, "%s%llu.%04llu", scaled < 0 ? "-" : "",
                      static_cast<unsigned long long>(magnitude / 10000),
                      static_cast<unsigned long long>(magnitude % 10000));
        return buffer;
    }
    if (type == "Single" || type == "Double") {
        // Both readers write NaN without a sign.
        if (std::isnan(value.AsFloat())) return "nan";
        // The text is compared, so the digits must match the reader's: 16 significant ones for MDB
        // Tools, and 17 as the mdb-reader program prints them. 0.1 is thus "0.1" for the first and
        // "0.10000000000000001" for the second.
        std::snprintf(buffer, sizeof buffer, tools ? "%.16g" : "%.17g", value.AsFloat());
        return buffer;
    }
    if (type == "DateTime") {
        // The days, and the time of day as a fraction whatever the days' sign.
        const double stamp = value.AsDateTime();
        // Truncation goes toward zero, so the whole part is the day and the rest, without its
        // sign, the time. -2.25 gives day -2 and 0.25, which is 1899-12-28 06:00:00; rounding down
        // would give day -3 and 18:00.
        const double day = std::trunc(stamp);
        // Rounded, because most times are not exact binary fractions and cutting off could lose a
        // millisecond.
        const long long milliseconds = std::llround(std::fabs(stamp - day) * 86400000.0);
        // Negative stamps, those above 1000000 and those with part of a second are not compared
        // for MDB Tools, whose date format here ends at whole seconds.
        if (tools && (stamp < 0 || stamp > 1e6 || milliseconds % 1000 != 0)) return AccessNotComparable;
        int year = 0, month = 0, dayOfMonth = 0;
        DecodeDate(day, year, month, dayOfMonth);
        const long long s = milliseconds / 1000;
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02lld:%02lld:%02lld", year, month, dayOfMonth, s / 3600,
                      s / 60 % 60, s % 60);
        if (tools) return buffer;
        // Adding 1000 keeps the leading zeros, and substr drops the added digit: 7 becomes 1007
        // and then "007".
        return buffer + std::string(".") + std::to_string(1000 + milliseconds % 1000).substr(1);
    }
    if (type == "Binary" || type == "LongBinary") {
        // Only LongBinary is compared for MDB Tools; a Binary column is not shown there in a form
        // that holds all its bytes.
        if (tools && type == "Binary") return AccessNotComparable;
        return Hex(value.AsBytes());
    }
    // Text, Memo and GUID arrive here. The prelude writes a GUID in braces and upper case, so the
    // value's own text must have that form to match.
    const std::string text = value.AsString();
    // MDB Tools show a zero-length text as NULL, while mdb-reader keeps the two apart.
    if (tools && text.empty()) return AccessNull;
    // mdb-export shows no more of a memo than its value buffer holds.
    constexpr std::size_t mdbExportMemoBytes = 199'999;
    if (tools && type == "Memo" && text.size() > mdbExportMemoBytes) return text.substr(0, mdbExportMemoBytes);
    // In UTF-8 a byte from 0xF0 up starts a four-byte character, one outside the Basic
    // Multilingual Plane. An emoji starts with F0 and is left out, the euro sign with E2 and is
    // compared.
    if (tools && std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; }))
        return AccessNotComparable;
    return text;
}

// Formats whole rows for ExpectAccessRows; types holds one name per column, in the order of the
// row's values.
std::vector<std::vector<std::string>> AccessCells(const std::vector<std::vector<Value>>& rows,
                                                  const std::vector<std::string>& types, AccessReader reader) {
    std::vector<std::vector<std::string>> cells;
    for (const auto& row : rows) {
        std::vector<std::string>& line = cells.emplace_back();
        // at() throws when a row has more values than there are types, instead of reading past the
        // end.
        for (std::size_t c = 0; c < row.size(); ++c) line.push_back(AccessCell(row[c], types.at(c), reader));
    }
    return cells;
}

void ExpectAccessRows(const std::vector<std::vector<std::string>>& found,
                      const std::vector<std::vector<std::string>>& expected) {
    // Long memos and binary values are cut to 80 bytes in the message, with the full size added,
    // so that two cells alike at the start can still be told apart by length.
    const auto shown = [](const std::string& cell) {
        return cell.size() <= 80 ? cell : cell.substr(0, 80) + "... (" + std::to_string(cell.size()) + " bytes)";
    };
    EXPECT_EQ(found.size(), expected.size()) << "rows";
    // A wrong number of rows or cells is reported, and the part both sides have is still compared,
    // so one missing row does not hide other differences. Rows and columns are counted from 1 in
    // the messages.
    for (std::size_t r = 0; r < std::min(found.size(), expected.size()); ++r) {
        EXPECT_EQ(found[r].size(), expected[r].size()) << "cells of row " << r + 1;
        for (std::size_t c = 0; c < std::min(found[r].size(), expected[r].size()); ++c)
            if (expected[r][c] != AccessNotComparable && found[r][c] != expected[r][c])
                ADD_FAILURE() << "row " << r + 1 << ", column " << c + 1 << ": found " << shown(found[r][c])
                              << ", expected " << shown(expected[r][c]);
    }
}

} // namespace velmar::test

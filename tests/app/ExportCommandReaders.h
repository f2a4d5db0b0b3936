#pragma once

#include "app/MDIExportCommands.h"

#include "AccessTables.h"
#include "DocumentReadBack.h"
#include "ReadBack.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace velmar::test {

using Rows = std::vector<std::vector<std::string>>;

// The independent readers of the written files; each gives the rows it finds, cells as texts.
enum class Reader { Text, Xlrd, Gnumeric, SheetJS, Document, Html, Dbf, SqlScript, Xml, Pspp, Pdf, Ldif, Mdb };

// Python helpers shared by the readers' scripts: out() prints rows, one a line, cells separated by US.
constexpr const char* readerPrelude = R"(
import sys
sys.stdout.reconfigure(encoding='utf-8')
def cell(v):
    if v is None: return ''
    if isinstance(v, float) and v.is_integer(): v = int(v)
    if isinstance(v, bytes): v = v.decode('utf-8')
    return str(v).strip()
def out(rows):
    for r in rows: print('\x1f'.join(cell(v) for v in r))
)";

constexpr const char* textReader = R"(
import csv
with open(sys.argv[1], encoding='utf-8', newline='') as f: out(csv.reader(f, delimiter='\t'))
)";

// Runs a reader of tests/export/readers (the command in the arguments) and lays its cells out as rows.
constexpr const char* spreadsheetReader = R"(
import json, subprocess
lines = subprocess.run(sys.argv[1:], capture_output=True, text=True, check=True).stdout.splitlines()
cells = {}
for line in lines:
    r, c, kind, value = line.split('\t', 3)
    cells[int(r), int(c)] = json.loads(value) if kind == 's' else float(value) if kind == 'n' else value
rows = max((r for r, c in cells), default=-1) + 1
cols = max((c for r, c in cells), default=-1) + 1
out([[cells.get((r, c)) for c in range(cols)] for r in range(rows)])
)";

constexpr const char* htmlReader = R"(
import re
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.cell = [], None
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([])
        elif tag in ('td', 'th'): self.cell = ''
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
    def handle_endtag(self, tag):
        if tag in ('td', 'th'):
            self.rows[-1].append(self.cell.replace('\xa0', ' '))
            self.cell = None
reader = Reader()
with open(sys.argv[1], 'rb') as f: page = f.read()
reader.feed(page.decode(re.search(rb'charset=([\w-]+)', page).group(1).decode('ascii')))
out(r for r in reader.rows if r)
)";

constexpr const char* dbfReader = R"(
from dbfread import DBF
out(list(r.values()) for r in DBF(sys.argv[1], encoding='cp1252'))
)";

// SQLite runs the script (with its own CREATE TABLE) and reads the table back.
constexpr const char* sqlReader = R"(
import sqlite3
db = sqlite3.connect(':memory:')
with open(sys.argv[1], encoding='utf-8') as f: db.executescript(f.read())
out(db.execute('SELECT * FROM "%s"' % sys.argv[2].replace('"', '""')))
)";

constexpr const char* xmlReader = R"(
import xml.etree.ElementTree as ET
out(list(r.attrib.values()) for r in ET.parse(sys.argv[1]).getroot().findall('RECORD/ROW'))
)";

constexpr const char* psppReader = R"(
import csv, subprocess
subprocess.run(['pspp-convert', sys.argv[1], sys.argv[2]], capture_output=True, check=True)
with open(sys.argv[2], encoding='utf-8', newline='') as f: out(list(csv.reader(f))[1:])
)";

constexpr const char* ldifReader = R"(
import ldif
class Reader(ldif.LDIFParser):
    def handle(self, dn, entry):
        out([[b''.join(v) for k, v in entry.items() if k != 'objectclass']])
with open(sys.argv[1], 'rb') as f: Reader(f).parse()
)";

inline const std::filesystem::path readers = std::filesystem::path(VELMAR_SOURCE_DIR) / "tests/export/readers";
// Where scripts/setup installs the SheetJS package.
inline const std::filesystem::path sheetJs = std::filesystem::path(VELMAR_SOURCE_DIR) / ".cache/node/node_modules/xlsx";

// Why a reader cannot run on this machine; empty when it can.
inline std::string MissingReader(Reader reader) {
    if (reader == Reader::SheetJS && !std::filesystem::exists(sheetJs))
        return "the xlsx package is missing (scripts/setup installs it in .cache/node)";
    if (reader == Reader::Mdb)
        for (const AccessReader access : {AccessReader::MdbTools, AccessReader::MdbReader})
            if (std::string missing = MissingAccessReader(access); !missing.empty()) return missing;
    return "";
}

inline Rows SplitRows(const std::string& text) {
    Rows rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string>& row = rows.emplace_back();
        const std::string line = text.substr(start, end - start);
        std::size_t cellStart = 0;
        for (std::size_t sep; (sep = line.find('\x1f', cellStart)) != std::string::npos; cellStart = sep + 1)
            row.push_back(line.substr(cellStart, sep - cellStart));
        row.push_back(line.substr(cellStart));
        start = end + 1;
    }
    return rows;
}

// The table rows LibreOffice finds in each document, all read in one start of it. A document it cannot
// read gives the error as the one cell of its one row.
inline std::vector<Rows> DocumentRows(const std::vector<std::string>& files, const TempFolder& dir) {
    std::vector<Rows> read;
    for (const DocumentReading& document : ReadDocuments(files, dir.Path().string()))
        read.push_back(document.Ok ? document.Rows() : Rows{{document.Error}});
    return read;
}

// The rows a reader finds in a file; table names the table an SQL script fills. A reader that fails
// gives its output as the one cell of its one row.
inline Rows ReadBack(Reader reader, const std::string& file, const std::string& table, const TempFolder& dir) {
    const std::string spreadsheet = (readers / "read_spreadsheet.py").string();
    CommandResult read;
    switch (reader) {
    case Reader::Text: read = RunPython(std::string(readerPrelude) + textReader, {file}); break;
    case Reader::Xlrd:
    case Reader::Gnumeric:
        read = RunPython(std::string(readerPrelude) + spreadsheetReader,
                         {"/usr/bin/python3", spreadsheet, reader == Reader::Xlrd ? "xlrd" : "gnumeric", file, "1252",
                          dir.Path().string()});
        break;
    case Reader::SheetJS:
        read = RunPython(std::string(readerPrelude) + spreadsheetReader,
                         {"node", (readers / "read_sheetjs.js").string(), sheetJs.string(), file, "1252"});
        break;
    case Reader::Document: return DocumentRows({file}, dir)[0];
    case Reader::Html: read = RunPython(std::string(readerPrelude) + htmlReader, {file}); break;
    case Reader::Dbf: read = RunPython(std::string(readerPrelude) + dbfReader, {file}); break;
    case Reader::SqlScript: read = RunPython(std::string(readerPrelude) + sqlReader, {file, table}); break;
    case Reader::Xml: {
        const CommandResult lint = RunCommand("xmllint --noout " + ShellQuote(file));
        if (lint.ExitCode != 0) return {{lint.Output}};
        read = RunPython(std::string(readerPrelude) + xmlReader, {file});
        break;
    }
    case Reader::Pspp: read = RunPython(std::string(readerPrelude) + psppReader, {file, file + ".csv"}); break;
    case Reader::Pdf: {
        const CommandResult check = RunCommand("qpdf --check " + ShellQuote(file));
        if (check.ExitCode != 0) return {{check.Output}};
        read = RunCommand("pdftotext -layout " + ShellQuote(file) + " -");
        break;
    }
    case Reader::Ldif: read = RunPython(std::string(readerPrelude) + ldifReader, {file}); break;
    case Reader::Mdb: {
        // Both readers must find the same table.
        const AccessTable tools = ReadAccessTable(AccessReader::MdbTools, file, table);
        const AccessTable js = ReadAccessTable(AccessReader::MdbReader, file, table);
        if (!tools.Error.empty() || !js.Error.empty() || tools.Rows != js.Rows)
            return {{"MDB Tools: " + tools.Error}, {"mdb-reader: " + js.Error}};
        return tools.Rows;
    }
    }
    if (read.ExitCode != 0) return {{read.Output}};
    if (reader == Reader::Pdf) return {{read.Output}};
    return SplitRows(read.Output);
}

struct CommandCase {
    const char* name;
    const char* item; // the main window's menu item
    void (TMDIExportCommands::*handler)();
    const char* extension; // the one the run adds to a name without one
    const char* saveExtension; // the save dialog's default
    Reader reader;
    bool titles; // the reader sees the column titles as the first row
    // False where the reader is known to misread characters outside ASCII (SheetJS takes a Quattro Pro
    // label's bytes for UTF-8): such cells are left out of the comparison.
    bool readsNonAscii = true;
};

inline const CommandCase commandCases[] = {
    {"TXT", "XT1", &TMDIExportCommands::XT1Click, ".TXT", "txt", Reader::Text, true},
    {"XLS", "XLS1", &TMDIExportCommands::XLS1Click, ".XLS", "xls", Reader::Xlrd, true},
    {"DOC", "DOC1", &TMDIExportCommands::DOC1Click, ".DOC", "doc", Reader::Document, true},
    {"HTML", "HTML1", &TMDIExportCommands::HTML1Click, ".HTM", "html", Reader::Html, false},
    {"DBF", "DBF1", &TMDIExportCommands::DBF1Click, ".DBF", "dbf", Reader::Dbf, false},
    {"SQL", "SQL1", &TMDIExportCommands::SQL1Click, ".SQL", "sql", Reader::SqlScript, false},
    {"XML", "XML1", &TMDIExportCommands::XML1Click, ".XML", "xml", Reader::Xml, false},
    {"MDB", "CSV1", &TMDIExportCommands::CSV1Click, ".MDB", "mdb", Reader::Mdb, false},
    {"RTF", "RTF1", &TMDIExportCommands::RTF1Click, ".RTF", "rtf", Reader::Document, true},
    {"SAV", "PPS1", &TMDIExportCommands::PPS1Click, ".SAV", "sav", Reader::Pspp, false},
    {"PDF", "PDF1", &TMDIExportCommands::PDF1Click, ".PDF", "pdf", Reader::Pdf, true},
    {"Quattro", "Quattro1", &TMDIExportCommands::Quattro1Click, ".WQ1", "wq1", Reader::SheetJS, true, false},
    {"SLK", "SLK1", &TMDIExportCommands::SLK1Click, ".SLK", "slk", Reader::Gnumeric, true},
    {"Lotus", "Lottus1231", &TMDIExportCommands::Lottus1231Click, ".WK1", "wks", Reader::SheetJS, true},
    {"DIF", "DIF1", &TMDIExportCommands::DIF1Click, ".LDIF", "dif", Reader::Ldif, false},
};

// The Access command writes every table into one file, of the name the input box offers.
inline bool WritesOneFile(const CommandCase& c) { return c.reader == Reader::Mdb; }
inline std::string FileOfTable(const CommandCase& c, const std::string& table) {
    return (WritesOneFile(c) ? std::string("VelmarDatabase") : table) + c.extension;
}

// What a reader must find for a table's rows.
inline Rows Expected(const CommandCase& c, const Rows& rows) {
    Rows expected;
    if (c.titles) expected.push_back({"ID", "NAME"});
    expected.insert(expected.end(), rows.begin(), rows.end());
    return expected;
}

// The rows with every cell that holds a character outside ASCII marked as such.
inline Rows AsciiOnly(Rows rows) {
    for (auto& row : rows)
        for (std::string& cell : row)
            if (std::any_of(cell.begin(), cell.end(), [](char ch) { return static_cast<unsigned char>(ch) > 0x7F; }))
                cell = "<not ASCII>";
    return rows;
}

// A written file, the table an SQL script of it fills and the rows a reader must find in it.
struct WrittenFile {
    std::string file;
    std::string table;
    Rows rows;
};

// The rows a reader finds in each file; the document reader reads them all in one start of LibreOffice.
inline std::vector<Rows> ReadBackAll(Reader reader, const std::vector<WrittenFile>& files, const TempFolder& dir) {
    if (reader == Reader::Document) {
        std::vector<std::string> names;
        for (const WrittenFile& written : files) names.push_back(written.file);
        return DocumentRows(names, dir);
    }
    std::vector<Rows> read;
    for (const WrittenFile& written : files) read.push_back(ReadBack(reader, written.file, written.table, dir));
    return read;
}

inline void ExpectRows(const CommandCase& c, const Rows& read, const Rows& rows) {
    if (!c.readsNonAscii) {
        EXPECT_EQ(AsciiOnly(read), AsciiOnly(Expected(c, rows)));
        return;
    }
    if (c.reader != Reader::Pdf) {
        EXPECT_EQ(read, Expected(c, rows));
        return;
    }
    ASSERT_EQ(read.size(), 1u);
    for (const auto& row : Expected(c, rows))
        for (const std::string& value : row) EXPECT_NE(read[0][0].find(value), std::string::npos) << value;
}

inline void ExpectReadBack(const CommandCase& c, const std::vector<WrittenFile>& files, const TempFolder& dir) {
    const std::vector<Rows> read = ReadBackAll(c.reader, files, dir);
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].file);
        ExpectRows(c, read[i], files[i].rows);
    }
}

inline void ExpectReadBack(const CommandCase& c, const std::string& file, const std::string& table, const Rows& rows,
                           const TempFolder& dir) {
    ExpectReadBack(c, {{file, table, rows}}, dir);
}

} // namespace velmar::test

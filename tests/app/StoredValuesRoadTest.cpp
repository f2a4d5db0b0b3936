// Values real databases hold at the edges of their types, and values of one kind stored in a column of another
// (SQLite keeps any value in any column), run through the main window on every server the tests start: each is
// shown in the grid and exported to every format of the window, and each file is read back by an independent
// reader. What the reader finds must be the server's own client's text for the value, or the run's end message
// must count a loss in the value's column: no run fails and no value changes without a word. A single-precision
// float reads back with the shortest digits that read back as the same single: 0.1, never the 0.100000001490116
// of its widening to a double.
//
// Each server's table holds one column a value, its odd value in row 1 and an ordinary value of the column's
// type in row 2. The window runs and exports the table once per format, and one test per server checks every
// value of every run; a failure names the server, the format and the value's column.
#include "ExportCommandReaders.h"
#include "ExportTestData.h"
#include "MainWindowFixture.h"
#include "export/Bitmap.h"
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "support/EnvironmentVariable.h"
#include "support/ServerClient.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::ClientKind;
using test::ClientRows;
using test::CommandCase;
using test::Reader;
using test::Rows;

// One column of a server's table: its odd value in row 1, an ordinary one in row 2 (SQL literals).
struct StoredValue {
    const char* Column;
    const char* Type;
    const char* Odd;
    const char* Ordinary;
    // A single-precision float, shown and written with the shortest digits that read back as the same single.
    bool Single = false;
    // How the server's own functions read the value, where that is not the text its client shows for it (a
    // time with a zone, which SQLite's date functions read as the instant in UTC; a single, which MariaDB's
    // client rounds to six digits).
    const char* ClientReads = nullptr;
};

struct ValuesServer {
    const char* Name;
    ClientKind Kind;
    const char* Type; // the window's connection type
    const char* Prelude; // what the client's session needs before it can store the values
    std::vector<StoredValue> Values;
};

const std::vector<ValuesServer>& Servers() {
    static const std::vector<ValuesServer> servers = {
        {"SQLite",
         ClientKind::SQLite,
         "SQLite",
         "",
         {
             {"at_unix", "DATETIME", "1700000000", "'2024-01-02 10:11:12'"},
             {"at_empty", "DATETIME", "''", "'2024-01-02 10:11:12'"},
             {"at_zone", "DATETIME", "'2024-01-02 10:11:12.123+02:00'", "'2024-01-02 10:11:12'", false,
              "strftime('%Y-%m-%d %H:%M:%f', at_zone)"},
             {"at_t", "DATETIME", "'2024-01-02T10:11:12'", "'2024-01-02 10:11:12'"},
             {"at_dash", "DATETIME", "'2024-01-02- 00:00:00.000'", "'2024-01-02 10:11:12'"},
             {"day_empty", "DATE", "''", "'2024-01-02'"},
             {"n_text", "INTEGER", "'abc'", "5"},
             {"n_blob", "INTEGER", "x'414243'", "5"},
             {"ok_yes", "BOOLEAN", "'yes'", "1"},
             {"ok_true", "BOOLEAN", "'true'", "0"},
             {"t_real", "TEXT", "2.5", "'plain'"},
             {"r_max", "REAL", "1.7976931348623157E308", "1.5"},
         }},
        {"PostgreSQL",
         ClientKind::PostgreSQL,
         "PostgreSQL",
         "",
         {
             {"num_wide", "NUMERIC", "123456789012345678901234567890.123456789012345678901234567891", "150.25"},
             {"num_scale", "NUMERIC(40,30)", "-1234567890.123456789012345678901234567891", "150.25"},
             {"money_max", "MONEY", "92233720368547758.07", "12.30"},
             {"money_min", "MONEY", "-92233720368547758.08", "12.30"},
             {"ts_micro", "TIMESTAMP(6)", "'2022-09-10 16:46:03.905795'", "'2024-01-02 10:11:12'"},
             {"ts_last", "TIMESTAMP", "'9999-12-31 23:59:59.999999'", "'2024-01-02 10:11:12'"},
             {"ts_inf", "TIMESTAMP", "'infinity'", "'2024-01-02 10:11:12'"},
             {"day_first", "DATE", "'0001-01-01'", "'2024-01-02'"},
             {"day_last", "DATE", "'9999-12-31'", "'2024-01-02'"},
             {"day_inf", "DATE", "'infinity'", "'2024-01-02'"},
             {"day_ninf", "DATE", "'-infinity'", "'2024-01-02'"},
             {"dbl_inf", "DOUBLE PRECISION", "'Infinity'", "1.5"},
             {"dbl_ninf", "DOUBLE PRECISION", "'-Infinity'", "1.5"},
             {"dbl_nan", "DOUBLE PRECISION", "'NaN'", "1.5"},
             {"dbl_max", "DOUBLE PRECISION", "1.7976931348623157E308", "1.5"},
             {"dbl_tiny", "DOUBLE PRECISION", "5e-324", "1.5"},
             {"dbl_negzero", "DOUBLE PRECISION", "'-0.0'", "1.5"},
             {"flt_tenth", "REAL", "0.1", "1.1", true},
             {"flt_lowest", "REAL", "-3.4028235e38", "123456.789", true},
             {"flt_tiny", "REAL", "1e-45", "16777217", true},
         }},
        {"MariaDB",
         ClientKind::MariaDB,
         "Mysql",
         // The zero date is stored only where the session's mode allows it.
         "SET SESSION sql_mode = '';\n",
         {
             {"dur_max", "TIME", "CAST('838:59:59' AS TIME)", "'10:11:12'"},
             {"dur_neg", "TIME", "CAST('-00:00:01' AS TIME)", "'10:11:12'"},
             {"dur_long", "TIME", "CAST('100:00:00' AS TIME)", "'10:11:12'"},
             {"day_zero", "DATE", "'0000-00-00'", "'2024-01-02'"},
             {"day_first", "DATE", "'1000-01-01'", "'2024-01-02'"},
             {"dec_max", "DECIMAL(65,30)", "99999999999999999999999999999999999.999999999999999999999999999999",
              "150.25"},
             {"dec_min", "DECIMAL(65,30)", "-99999999999999999999999999999999999.999999999999999999999999999999",
              "150.25"},
             {"dbl_max", "DOUBLE", "1.7976931348623157E308", "1.5"},
             {"dbl_lowest", "DOUBLE", "-1.7976931348623157E308", "1.5"},
             {"dbl_tiny", "DOUBLE", "2.2250738585072014E-308", "1.5"},
             {"flt_tenth", "FLOAT", "0.1", "1.1", true, "CAST(flt_tenth AS DOUBLE)"},
             {"flt_lowest", "FLOAT", "-3.4028234e38", "123456.789", true, "CAST(flt_lowest AS DOUBLE)"},
             {"flt_tiny", "FLOAT", "1e-45", "16777217", true, "CAST(flt_tiny AS DOUBLE)"},
         }},
        {"Firebird",
         ClientKind::Firebird,
         "Firebird",
         "",
         {
             {"num_max", "NUMERIC(18,4)", "CAST(922337203685477.5807 AS NUMERIC(18,4))", "150.25"},
             {"num_min", "NUMERIC(18,4)", "CAST(-922337203685477.5808 AS NUMERIC(18,4))", "150.25"},
             {"ts_last", "TIMESTAMP", "TIMESTAMP '9999-12-31 23:59:59.9999'", "TIMESTAMP '2024-01-02 10:11:12'"},
             {"day_first", "DATE", "DATE '0001-01-01'", "DATE '2024-01-02'"},
             {"dbl_max", "DOUBLE PRECISION", "1.7976931348623157E308", "1.5"},
             {"dbl_lowest", "DOUBLE PRECISION", "-1.7976931348623157E308", "1.5"},
             {"dbl_tiny", "DOUBLE PRECISION", "1.0E-300", "1.5"},
             {"flt_tenth", "FLOAT", "0.1", "1.1", true},
             {"flt_lowest", "FLOAT", "-3.4028234e38", "123456.789", true},
             {"flt_tiny", "FLOAT", "1e-45", "16777217", true},
         }},
    };
    return servers;
}

constexpr const char* tableName = "stored_values";
constexpr const char* gridName = "Grid";

// The script that makes the server's table, in one transaction so that SQLite writes its file once.
std::string TableScript(const ValuesServer& server) {
    std::string script = server.Kind == ClientKind::Firebird ? "SET AUTODDL ON;\n" : "BEGIN;\n";
    script += server.Prelude;
    if (server.Kind == ClientKind::PostgreSQL || server.Kind == ClientKind::MariaDB)
        script += std::string("DROP TABLE IF EXISTS ") + tableName + ";\n";
    std::string columns = "id INTEGER";
    std::string odd = "1";
    std::string ordinary = "2";
    for (const StoredValue& value : server.Values) {
        columns += std::string(", ") + value.Column + " " + value.Type;
        odd += std::string(", ") + value.Odd;
        ordinary += std::string(", ") + value.Ordinary;
    }
    script += std::string("CREATE TABLE ") + tableName + " (" + columns + ");\n";
    for (const std::string& row : {odd, ordinary})
        script += std::string("INSERT INTO ") + tableName + " VALUES (" + row + ");\n";
    return script + "COMMIT;\n";
}

std::string SelectText() { return std::string("SELECT * FROM ") + tableName + " ORDER BY id"; }

// The table's SELECT as the client runs it: each value as the server's own functions read it.
std::string ClientSelectText(const ValuesServer& server) {
    std::string columns = "id";
    for (const StoredValue& value : server.Values)
        columns +=
            std::string(", ") + (value.ClientReads ? std::string(value.ClientReads) + " AS " : "") + value.Column;
    return "SELECT " + columns + " FROM " + tableName + " ORDER BY id";
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return std::tolower(ch); });
    return text;
}

// A decimal number as its significant digits and the power of ten of the first: 0.digits x 10^exponent.
struct Decimal {
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    int exponent = 0;
    std::string special; // "inf", "-inf" or "nan" for the values that are no number of digits
};

std::optional<Decimal> ParseDecimal(const std::string& text) {
    static const std::regex number(R"(([+-]?)(\d*)(?:\.(\d*))?(?:[eE]([+-]?\d+))?)");
    static const std::regex special(R"(([+-]?)(inf|infinity|nan))", std::regex::icase);
    std::smatch parts;
    Decimal value;
    if (std::regex_match(text, parts, special)) {
        value.special = Lower(parts[2]) == "nan" ? "nan" : parts[1] == "-" ? "-inf" : "inf";
        return value;
    }
    if (!std::regex_match(text, parts, number) || (parts[2].length() == 0 && parts[3].length() == 0)) return {};
    const std::string whole = parts[2];
    std::string digits = whole + parts[3].str();
    int exponent = static_cast<int>(whole.size()) + (parts[4].matched ? std::stoi(parts[4]) : 0);
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) return value;
    digits.erase(0, first);
    exponent -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    value.negative = parts[1] == "-";
    value.digits = digits;
    value.exponent = exponent;
    return value;
}

// The value rounded half up to as many significant digits as shown.
Decimal Rounded(Decimal value, std::size_t shown) {
    if (value.digits.size() <= shown) return value;
    const bool up = value.digits[shown] >= '5';
    value.digits.resize(shown);
    if (up) {
        std::size_t i = shown;
        while (i > 0 && value.digits[i - 1] == '9') value.digits[--i] = '0';
        if (i == 0) {
            value.digits.insert(value.digits.begin(), '1');
            ++value.exponent;
        } else {
            ++value.digits[i - 1];
        }
    }
    value.digits.erase(value.digits.find_last_not_of('0') + 1);
    return value;
}

// How precisely a reader shows a value: the spreadsheet readers give a second's fraction to the millisecond; the
// grid shows the program's display formats (seconds without their fraction, a double to 15 digits).
struct Reading {
    std::size_t FractionDigits = 9;
    bool DropsFraction = false;
    std::size_t NumberDigits = 0; // 0: every digit the reader gives counts
};

// The client's number, shown to the digits the client printed, is the one read: a reader may give more digits
// (the double the file holds), never fewer, unless it is a display of fewer digits.
bool SameNumber(Decimal client, Decimal read, const Reading& reading) {
    if (!client.special.empty() || !read.special.empty()) return client.special == read.special;
    if (client.digits.empty() || read.digits.empty()) return client.digits.empty() && read.digits.empty();
    if (reading.NumberDigits > 0) client = Rounded(client, reading.NumberDigits);
    const Decimal shown = Rounded(read, client.digits.size());
    return shown.negative == client.negative && shown.digits == client.digits && shown.exponent == client.exponent;
}

// A whole text as a double, or nothing when it is no number.
std::optional<double> ParseDouble(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return {};
    return value;
}

// The number the single of the client's text was written as: the double of the fewest significant digits that
// read back as the same single. The grid and every file hold it, as text or as the double of a binary format,
// never the single widened to a double (0.10000000149011612 for 0.1).
std::optional<double> SingleAsWritten(const std::string& clientText) {
    const std::optional<double> client = ParseDouble(clientText);
    if (!client) return {};
    const auto single = static_cast<float>(*client);
    for (int digits = 1;; ++digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(single));
        if (static_cast<float>(std::strtod(text, nullptr)) == single) return std::strtod(text, nullptr);
    }
}

// A money value as psql prints it ("-$1,234.56"), as a plain number.
std::string WithoutCurrency(const std::string& text) {
    static const std::regex money(R"((-?)\$([\d,]+(?:\.\d+)?))");
    std::smatch parts;
    if (!std::regex_match(text, parts, money)) return text;
    std::string plain = parts[1].str() + parts[2].str();
    std::erase(plain, ',');
    return plain;
}

// A date, with the time of day when one is given; the fraction of a second keeps its written digits.
struct Moment {
    int year = 0, month = 0, day = 0;
    bool hasTime = false;
    bool negative = false; // a duration before zero
    int hour = 0, minute = 0, second = 0;
    std::string fraction; // no trailing zeros
};

std::string TrimmedFraction(std::string fraction) {
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return fraction;
}

// The time from the sub-matches of hour, minute, second, fraction and AM or PM that start at first.
void ReadTime(Moment& moment, const std::smatch& parts, std::size_t first) {
    if (!parts[first].matched) return;
    moment.hasTime = true;
    moment.negative = parts[first].str().starts_with('-');
    moment.hour = std::abs(std::stoi(parts[first]));
    moment.minute = std::stoi(parts[first + 1]);
    moment.second = parts[first + 2].matched ? std::stoi(parts[first + 2]) : 0;
    moment.fraction = TrimmedFraction(parts[first + 3]);
    if (parts[first + 4].matched) moment.hour = moment.hour % 12 + (Lower(parts[first + 4]) == "pm" ? 12 : 0);
}

// A time of day after a date, as ISO writes it and as the program does (with AM or PM where its format has them).
constexpr const char* timeOfDay = R"((?:[ T](\d{1,2}):(\d{2})(?::(\d{2})(?:\.(\d+))?)?(?: ?([AaPp][Mm]))?)?)";

// The program's own short date format, as the order of day, month and year and the separators between them.
std::regex ProgramDatePattern(std::vector<int>& order) {
    const std::string sample = DateToStr(EncodeDate(2001, 2, 3));
    std::string pattern;
    order.clear();
    for (std::size_t i = 0; i < sample.size();) {
        if (sample.compare(i, 4, "2001") == 0) {
            pattern += R"((\d{4}))";
            order.push_back(0);
            i += 4;
        } else if (std::isdigit(static_cast<unsigned char>(sample[i]))) {
            std::size_t end = i;
            while (end < sample.size() && std::isdigit(static_cast<unsigned char>(sample[end]))) ++end;
            pattern += R"((\d{1,2}))";
            order.push_back(std::stoi(sample.substr(i, end - i)) == 2 ? 1 : 2);
            i = end;
        } else {
            pattern += std::string("\\") + sample[i];
            ++i;
        }
    }
    return std::regex(pattern + timeOfDay);
}

// A date as the clients print it (ISO), or as a file may hold it: in the program's short date format, or in
// the compact form of XML files (yyyymmdd, then T, the time with or without colons and milliseconds).
std::optional<Moment> ParseMoment(const std::string& text, bool written) {
    static const std::regex iso(std::string(R"((\d{4})-(\d{2})-(\d{2}))") + timeOfDay);
    static const std::regex compact(R"((\d{4})(\d{2})(\d{2})(?:T(\d{2}):?(\d{2}):?(\d{2})(\d{3})?)?)");
    static std::vector<int> order;
    static const std::regex program = ProgramDatePattern(order);
    std::smatch parts;
    Moment moment;
    if (std::regex_match(text, parts, iso) || (written && std::regex_match(text, parts, compact))) {
        moment.year = std::stoi(parts[1]);
        moment.month = std::stoi(parts[2]);
        moment.day = std::stoi(parts[3]);
    } else if (written && std::regex_match(text, parts, program)) {
        for (std::size_t i = 0; i < order.size(); ++i)
            (order[i] == 0 ? moment.year : order[i] == 1 ? moment.month : moment.day) = std::stoi(parts[i + 1]);
    } else {
        return {};
    }
    ReadTime(moment, parts, 4);
    return moment;
}

// A time of day or a duration as MariaDB prints it, hours past 23 and a sign included; in a file also in the
// compact form of XML files (hhnnss).
std::optional<Moment> ParseTime(const std::string& text, bool written) {
    static const std::regex time(R"((-?\d+):(\d{2}):(\d{2})(?:\.(\d+))?(?: ?([AaPp][Mm]))?)");
    static const std::regex compact(R"((\d{2})(\d{2})(\d{2}))");
    std::smatch parts;
    if (!std::regex_match(text, parts, time) && !(written && std::regex_match(text, parts, compact))) return {};
    Moment moment;
    ReadTime(moment, parts, 1);
    return moment;
}

// The fraction the reader shows, rounded by the reader to its own precision.
bool SameFraction(const std::string& client, const std::string& read, const Reading& reading) {
    if (reading.DropsFraction && read.empty()) return true;
    if (client.size() <= reading.FractionDigits) return client == read;
    const Decimal rounded = Rounded(*ParseDecimal("0." + client), reading.FractionDigits);
    const Decimal shown = *ParseDecimal("0." + (read.empty() ? "0" : read));
    return rounded.digits == shown.digits && rounded.exponent == shown.exponent;
}

bool SameTime(const Moment& client, const Moment& read, const Reading& reading) {
    return client.negative == read.negative && client.hour == read.hour && client.minute == read.minute &&
           client.second == read.second && SameFraction(client.fraction, read.fraction, reading);
}

bool SameMoment(const Moment& client, const Moment& read, const Reading& reading) {
    if (client.year != read.year || client.month != read.month || client.day != read.day) return false;
    if (!read.hasTime)
        return !client.hasTime ||
               (client.hour == 0 && client.minute == 0 && client.second == 0 && client.fraction.empty());
    return SameTime(client, read, reading);
}

// A Boolean as the clients print one stored as a number or a word of its own, and as the window writes it.
std::optional<bool> ParseBoolean(const std::string& text) {
    const std::string word = Lower(text);
    if (word == "1" || word == "t" || word == "true") return true;
    if (word == "0" || word == "f" || word == "false") return false;
    return {};
}

// Whether a reader's cell holds the client's text for the value: the same text, or the same date, time,
// number or Boolean written the way the format writes it. A NULL reads back as an empty cell.
bool SameValue(const std::string& clientText, const std::string& read, const StoredValue& value,
               const Reading& reading) {
    if (clientText == "NULL") return read.empty();
    if (value.Single) {
        const std::optional<double> written = SingleAsWritten(clientText);
        return written && ParseDouble(read) == written;
    }
    if (clientText == read) return true;
    // Bytes are written as their hexadecimal digits, as the program writes every binary value.
    if (Lower(value.Odd).rfind("x'", 0) == 0 && read == UpperHex(clientText)) return true;
    const std::string client = WithoutCurrency(clientText);
    if (const auto moment = ParseMoment(client, false)) {
        const auto readMoment = ParseMoment(read, true);
        return readMoment && SameMoment(*moment, *readMoment, reading);
    }
    if (const auto time = ParseTime(client, false)) {
        if (const auto readTime = ParseTime(read, true)) return SameTime(*time, *readTime, reading);
        // A spreadsheet shows a time of day as one of the day before its calendar starts.
        const auto readMoment = ParseMoment(read, true);
        return readMoment && readMoment->hasTime && readMoment->year < 1900 && SameTime(*time, *readMoment, reading);
    }
    if (Lower(value.Type) == "boolean") {
        const auto flag = ParseBoolean(client);
        return flag && flag == ParseBoolean(read);
    }
    const auto number = ParseDecimal(client);
    const auto readNumber = ParseDecimal(read);
    return number && readNumber && SameNumber(*number, *readNumber, reading);
}

// One line of the end message's values not written whole: "COLUMN: N values, why (first in row R)".
struct CountedLoss {
    std::string Column;
    int Count = 0;
    int FirstRow = 0;
};

std::vector<CountedLoss> CountedLosses(const std::string& endMessage) {
    static const std::regex line(R"(([^\r\n:]+): (\d+) values?, ([^\r\n(]+?)(?: \(first in row (\d+)\))?\.?(?=\r|$))");
    std::vector<CountedLoss> losses;
    for (std::sregex_iterator found(endMessage.begin(), endMessage.end(), line), end; found != end; ++found) {
        const std::smatch& parts = *found;
        losses.push_back({parts[1], std::stoi(parts[2]), parts[4].matched ? std::stoi(parts[4]) : 0});
    }
    return losses;
}

// What one run of the window gave: the rows a reader found in its file (or the grid's cells), the end message.
struct RunOutcome {
    bool Ran = false;
    std::string Failure; // why the run or the reading failed
    std::string Message;
    std::vector<std::string> Titles; // the columns' names, where the reader finds them
    Rows Read;
    std::string Script; // an SQL script as written: its literals keep every digit a decimal has
};

// The XML and LDIF readers by name: a first row of the names found, then each row's value of each name. The
// XML file's fields of type blob (memos too) hold their values in Base64.
constexpr const char* namedXmlReader = R"(
import base64, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
blobs = {f.get('attrname') for f in root.iter('FIELD') if f.get('fieldtype') == 'blob'}
def value(k, v): return base64.b64decode(v).decode('utf-8') if k in blobs else v
rows = [{k: value(k, v) for k, v in r.attrib.items()} for r in root.findall('RECORD/ROW')]
names = list(dict.fromkeys(k for r in rows for k in r))
out([names] + [[r.get(k) for k in names] for r in rows])
)";

constexpr const char* namedLdifReader = R"(
import ldif
rows = []
class Reader(ldif.LDIFParser):
    def handle(self, dn, entry):
        rows.append({k: b''.join(v) for k, v in entry.items() if k != 'objectclass'})
with open(sys.argv[1], 'rb') as f: Reader(f).parse()
names = list(dict.fromkeys(k for r in rows for k in r))
out([names] + [[r.get(k) for k in names] for r in rows])
)";

// A DBF file's numbers as their fields' digits: dbfread makes each a Python float, which keeps no more
// digits than a double.
constexpr const char* writtenDbfReader = R"(
from dbfread import DBF, FieldParser
class Written(FieldParser):
    def parseN(self, field, data): return data.strip().decode('ascii')
out(list(r.values()) for r in DBF(sys.argv[1], encoding='cp1252', parserclass=Written))
)";

// A column's name as a file holds it: LDIF attribute names take no "_", which the program writes as "-".
bool SameName(const std::string& written, const std::string& column) {
    std::string name = Lower(written);
    std::replace(name.begin(), name.end(), '-', '_');
    return name == column;
}

bool NamedCells(const CommandCase& format) {
    return format.titles || format.reader == Reader::Xml || format.reader == Reader::Ldif ||
           format.reader == Reader::Mdb;
}

// What the window did with one server's table.
struct ServerOutcome {
    std::string Skipped;
    ClientRows Client;
    std::map<std::string, RunOutcome> Runs; // by format name, the grid as "Grid"
    Rows GridAfterExports;
};

// The window on one server: it runs the table's SELECT, shows it and exports it once per format, and reads
// every file back. It drives the window as MainWindowFixture does, outside a test of its own.
class StoredValuesRoad : public test::MainWindowFixture {
public:
    explicit StoredValuesRoad(const ValuesServer& server) : server_(server) {}

    ServerOutcome Travel() {
        ServerOutcome outcome;
        std::string file;
        if (server_.Kind == ClientKind::SQLite) file = folder.File("values.db3");
        if (server_.Kind == ClientKind::Firebird && !test::EnvironmentValue("VELMAR_FB_DATABASE").empty()) {
            // The embedded engine holds a database for one process: a copy of the test database of its own,
            // read by the client before the window opens it.
            file = folder.File("values.fdb");
            std::filesystem::copy_file(test::EnvironmentValue("VELMAR_FB_DATABASE"), file);
        }
        std::string whyNot;
        const std::optional<test::ServerClient> client = test::AvailableClient(server_.Kind, file, whyNot);
        if (!client) {
            outcome.Skipped = whyNot;
            return outcome;
        }
        try {
            test::RunClient(*client, TableScript(server_));
            outcome.Client = test::RunClient(*client, ClientSelectText(server_) + ";\n");
        } catch (const std::runtime_error& refused) {
            outcome.Skipped = std::string("the client could not make the table: ") + refused.what();
            return outcome;
        }
        if (!ConnectWindow(*client, outcome.Runs[gridName])) return outcome;
        SetEditor(SelectText());
        form->SetActivePage(TMDIPage::Query);
        if (!Guarded(outcome.Runs[gridName], [this] { Run(); })) return outcome;
        outcome.Runs[gridName] = GridCells();
        std::vector<std::pair<const CommandCase*, std::string>> documents;
        for (const CommandCase& format : test::commandCases) {
            RunOutcome& run = outcome.Runs[format.name];
            std::string written;
            if (!Guarded(run, [&] { written = Export(format, run); }) || !run.Ran) continue;
            if (format.reader == Reader::Document) {
                documents.emplace_back(&format, written);
                continue;
            }
            Read(format, ReadBack(format, written), run);
            if (format.reader == Reader::SqlScript) run.Script = test::ReadFile(written);
        }
        std::vector<std::string> names;
        for (const auto& document : documents) names.push_back(document.second);
        const std::vector<Rows> read = test::DocumentRows(names, folder);
        for (std::size_t i = 0; i < documents.size(); ++i)
            Read(*documents[i].first, read[i], outcome.Runs[documents[i].first->name]);
        // The window still serves the result after every export.
        Guarded(outcome.Runs[gridName], [&] { outcome.GridAfterExports = GridCells().Read; });
        return outcome;
    }

private:
    void TestBody() override {}

    // Runs a step of the road; an exception the window lets out, which would end the program, fails the run.
    template <typename Step>
    static bool Guarded(RunOutcome& run, Step step) {
        try {
            step();
            return true;
        } catch (const std::exception& error) {
            run.Ran = false;
            run.Failure = std::string("the window let an exception out, which ends the program: ") + error.what();
            return false;
        }
    }

    bool ConnectWindow(const test::ServerClient& client, RunOutcome& grid) {
        switch (server_.Kind) {
        case ClientKind::SQLite: Connect(server_.Type, client.File); break;
        case ClientKind::Firebird:
            Choose(server_.Type);
            Type("ip", "");
            Type("login", test::EnvironmentValue("VELMAR_FB_USER"));
            Type("password", "");
            Connect(server_.Type, client.File);
            break;
        case ClientKind::PostgreSQL: ConnectTo(server_.Type, *test::TestServer("PG")); break;
        case ClientKind::MariaDB: ConnectTo(server_.Type, *test::TestServer("MYSQL")); break;
        }
        if (form->IsConnected()) return true;
        grid.Failure = "the window did not connect: " + (MessageTexts().empty() ? "" : MessageTexts().front());
        return false;
    }

    // Every cell the grid shows, as its model gives it for display.
    RunOutcome GridCells() {
        RunOutcome grid;
        grid.Ran = true;
        if (!dialogs.Messages.empty()) grid.Failure = "the run said: " + MessageTexts().back();
        dialogs.Messages.clear();
        QAbstractItemModel* model = Find<QTableView>(gridName)->model();
        while (model->canFetchMore({})) model->fetchMore({});
        for (int row = 0; row < model->rowCount(); ++row) {
            grid.Read.emplace_back();
            for (int column = 0; column < model->columnCount(); ++column) {
                // A view asks while painting, where an exception ends the program: the cell says so instead.
                std::string text;
                try {
                    text = model->data(model->index(row, column)).toString().toStdString();
                } catch (const std::exception& error) {
                    text = std::string("(an exception out of the grid's model, which ends the program: ") +
                           error.what() + ")";
                }
                grid.Read.back().push_back(text);
            }
        }
        return grid;
    }

    // Exports the result from the query page as a user does, answering the format's questions.
    std::string Export(const CommandCase& format, RunOutcome& run) {
        form->SetActivePage(TMDIPage::Query);
        const std::string file = folder.File(std::string(tableName) + "_" + format.name + format.extension);
        dialogs.Messages.clear();
        dialogs.FileAnswers.push_back(file);
        if (format.reader == Reader::SqlScript) dialogs.MessageAnswers.push_back(MessageResult::Yes);
        if (format.reader == Reader::SqlScript || format.reader == Reader::Mdb)
            dialogs.InputAnswers.push_back(std::string(tableName));
        Find<QAction>(format.item)->trigger();
        if (dialogs.Messages.empty()) {
            run.Failure = "the run said nothing";
            return file;
        }
        const auto& end = dialogs.Messages.back();
        run.Message = end.Text;
        if (end.Caption != "OK File")
            run.Failure = "the run ended with \"" + end.Caption + "\": " + end.Text;
        else
            run.Ran = true;
        dialogs.Messages.clear();
        dialogs.MessageAnswers.clear();
        dialogs.InputAnswers.clear();
        return file;
    }

    static void Read(const CommandCase& format, Rows read, RunOutcome& run) {
        // A reader that fails gives what it said as the one cell of its one row (a PDF's text is always one).
        if (format.reader != Reader::Pdf && read.size() == 1 && read[0].size() == 1) {
            run.Ran = false;
            run.Failure = "the reader cannot read the file: " + read[0][0];
            return;
        }
        if (NamedCells(format) && !read.empty() && format.reader != Reader::Pdf) {
            run.Titles = read.front();
            read.erase(read.begin());
        }
        run.Read = std::move(read);
    }

    // The XML and LDIF readers give a row's values by name: a value left out does not move the others. An
    // Access table is read by mdb-reader alone, which shows every digit of a double and dates before 1899 (MDB
    // Tools shows neither), with its columns' names.
    Rows ReadBack(const CommandCase& format, const std::string& file) const {
        if (format.reader == Reader::Mdb) {
            const test::AccessTable table = test::ReadAccessTable(test::AccessReader::MdbReader, file, tableName);
            if (!table.Error.empty()) return {{"mdb-reader: " + table.Error}};
            Rows rows = table.Rows;
            for (auto& row : rows)
                for (std::string& cell : row)
                    if (cell == test::AccessNull) cell.clear();
            rows.insert(rows.begin(), table.Names);
            return rows;
        }
        if (format.reader == Reader::Xml) {
            const test::CommandResult lint = test::RunCommand("xmllint --noout " + test::ShellQuote(file));
            if (lint.ExitCode != 0) return {{lint.Output}};
        }
        const char* named = format.reader == Reader::Xml    ? namedXmlReader
                            : format.reader == Reader::Ldif ? namedLdifReader
                            : format.reader == Reader::Dbf  ? writtenDbfReader
                                                            : nullptr;
        if (named == nullptr) return test::ReadBack(format.reader, file, tableName, folder);
        const test::CommandResult read = test::RunPython(std::string(test::readerPrelude) + named, {file});
        if (read.ExitCode != 0) return {{read.Output}};
        return test::SplitRows(read.Output);
    }

    const ValuesServer& server_;
};

// Each server's road is travelled once in its own test, and every value of every run checked there.
class StoredValuesRoadTest : public testing::TestWithParam<std::size_t> {
protected:
    // The road of each server is travelled once, by its test.
    static const ServerOutcome& Outcome(std::size_t server) {
        auto found = outcomes.find(server);
        if (found == outcomes.end()) {
            // The window is gone, and the test's folder current again, before the next server's road.
            ServerOutcome travelled;
            {
                StoredValuesRoad road(Servers()[server]);
                try {
                    travelled = road.Travel();
                } catch (const std::exception& error) {
                    travelled.Runs[gridName].Failure = std::string("the road stopped: ") + error.what();
                }
            }
            found = outcomes.emplace(server, std::move(travelled)).first;
        }
        return found->second;
    }
    static void TearDownTestSuite() { outcomes.clear(); }

    // Why the format's reader cannot run here, asked once a format (the question starts programs).
    static const std::string& MissingReader(const CommandCase& format) {
        static std::map<std::string, std::string> missing;
        const auto found = missing.find(format.name);
        if (found != missing.end()) return found->second;
        return missing[format.name] = format.reader == Reader::Mdb
                                          ? test::MissingAccessReader(test::AccessReader::MdbReader)
                                          : test::MissingReader(format.reader);
    }

    static const CommandCase* Format(const std::string& name) {
        for (const CommandCase& format : test::commandCases)
            if (name == format.name) return &format;
        return nullptr;
    }

    static inline std::map<std::size_t, ServerOutcome> outcomes;
};

// How precisely the format's reader (none: the grid) shows a value. The formats that write the run's display
// texts (text, documents, HTML, PDF, LDIF) show a date-time to the second, as the grid does, and a double to the
// 15 digits of its display text; a decimal keeps every digit everywhere.
Reading ReadingOf(const CommandCase* format, const StoredValue& value) {
    const std::string type = Lower(value.Type);
    const bool isDouble = type == "double" || type == "double precision" || type == "real" || type == "float";
    const std::size_t displayDigits = isDouble ? 15 : 0;
    if (format == nullptr) return {9, true, displayDigits};
    const Reader reader = format->reader;
    if (reader == Reader::Xlrd || reader == Reader::Gnumeric || reader == Reader::SheetJS) return {3, true, 0};
    if (reader == Reader::Text || reader == Reader::Document || reader == Reader::Html || reader == Reader::Pdf ||
        reader == Reader::Ldif)
        return {9, true, displayDigits};
    // pspp prints a date-time variable in its DATETIME format, to the second.
    if (reader == Reader::Pspp) return {9, true, 0};
    return {};
}

// Whether the column holds exact decimals, which SQLite (reading an SQL script) keeps only as doubles.
bool IsDecimal(const StoredValue& value) {
    const std::string type = Lower(value.Type);
    return type.rfind("numeric", 0) == 0 || type.rfind("decimal", 0) == 0 || type == "money";
}

// Whether the script writes the number as a literal of its own, every digit of it.
bool ScriptHoldsLiteral(const std::string& script, const std::string& number) {
    if (number.empty()) return false;
    const std::regex literal("[(, ]" + std::regex_replace(number, std::regex(R"([.\-])"), R"(\$&)") + "[,)]");
    return std::regex_search(script, literal);
}

// The cells of a PDF page's text: pdftotext lays columns apart by two blanks or more.
std::vector<std::string> PdfCells(const std::string& text) {
    static const std::regex between(R"(\s{2,}|\n)");
    std::vector<std::string> cells;
    for (std::sregex_token_iterator cell(text.begin(), text.end(), between, -1), end; cell != end; ++cell)
        if (cell->length() > 0) cells.push_back(*cell);
    return cells;
}

TEST_P(StoredValuesRoadTest, EveryValueReadsBackAsTheClientShowsItOrIsCounted) {
    const ValuesServer& server = Servers()[GetParam()];
    const ServerOutcome& outcome = Outcome(GetParam());
    if (!outcome.Skipped.empty()) GTEST_SKIP() << outcome.Skipped;
    std::vector<std::string> formats = {gridName};
    for (const CommandCase& format : test::commandCases) formats.emplace_back(format.name);
    std::string notRead;
    for (const std::string& formatName : formats) {
        const CommandCase* format = Format(formatName);
        if (format != nullptr)
            if (const std::string& missing = MissingReader(*format); !missing.empty()) {
                notRead += "\n" + formatName + ": " + missing;
                continue;
            }
        const auto found = outcome.Runs.find(formatName);
        if (found == outcome.Runs.end()) {
            ADD_FAILURE() << formatName
                          << ": the road ended before this run: " << outcome.Runs.find(gridName)->second.Failure;
            continue;
        }
        const RunOutcome& run = found->second;
        if (!run.Ran || !run.Failure.empty()) {
            ADD_FAILURE() << formatName << ": " << run.Failure;
            continue;
        }
        for (std::size_t valueIndex = 0; valueIndex < server.Values.size(); ++valueIndex) {
            const StoredValue& value = server.Values[valueIndex];
            SCOPED_TRACE(std::string(server.Name) + " " + formatName + " " + value.Column);
            // The column's values the end message counts, with the first row they happened in.
            int counted = 0;
            int firstCounted = 0;
            for (const CountedLoss& loss : CountedLosses(run.Message))
                if (SameName(loss.Column, value.Column)) {
                    counted += loss.Count;
                    firstCounted = firstCounted == 0 ? loss.FirstRow : std::min(firstCounted, loss.FirstRow);
                }

            // The value's column: by its title where the reader finds titles, else after the id.
            const std::size_t clientColumn = valueIndex + 1;
            std::size_t column = clientColumn;
            for (std::size_t i = 0; i < run.Titles.size(); ++i)
                if (SameName(run.Titles[i], value.Column)) column = i;
            int changed = 0;
            int firstChanged = 0;
            std::string seen;
            const std::vector<std::string> pdfCells =
                format != nullptr && format->reader == Reader::Pdf && !run.Read.empty() && !run.Read[0].empty()
                    ? PdfCells(run.Read[0][0])
                    : std::vector<std::string>{};
            for (std::size_t row = 0; row < outcome.Client.size(); ++row) {
                const std::string& client = outcome.Client[row].at(clientColumn);
                bool same = false;
                std::string read = "(no cell)";
                if (format != nullptr && format->reader == Reader::Pdf) {
                    // An empty text draws nothing on the page.
                    same =
                        client.empty() || std::any_of(pdfCells.begin(), pdfCells.end(), [&](const std::string& cell) {
                            return SameValue(client, cell, value, ReadingOf(format, value));
                        });
                    read = "(not on the page)";
                } else if (row < run.Read.size() && column < run.Read[row].size()) {
                    read = run.Read[row][column];
                    same = SameValue(client, read, value, ReadingOf(format, value)) ||
                           (IsDecimal(value) && ScriptHoldsLiteral(run.Script, WithoutCurrency(client)));
                } else if (row >= run.Read.size()) {
                    read = "(no row)";
                }
                if (same) continue;
                ++changed;
                if (firstChanged == 0) firstChanged = static_cast<int>(row) + 1;
                seen += "\n  row " + std::to_string(row + 1) + ": the client shows \"" + client + "\", read \"" + read +
                        "\"";
            }
            if (format == nullptr) {
                EXPECT_EQ(changed, 0) << "the grid shows other values:" << seen;
                for (std::size_t row = 0; row < run.Read.size(); ++row)
                    EXPECT_EQ(row < outcome.GridAfterExports.size() ? outcome.GridAfterExports[row]
                                                                    : std::vector<std::string>{},
                              run.Read[row])
                        << "the grid's row " << row + 1 << " after the exports";
                continue;
            }
            if (changed == 0) continue;
            EXPECT_TRUE(counted >= changed && firstCounted <= firstChanged)
                << changed << " value(s) changed, " << counted << " counted (first in row " << firstCounted << ")"
                << seen << "\nend message: " << run.Message;
        }
    }
    if (!notRead.empty()) GTEST_SKIP() << "formats whose readers are missing here:" << notRead;
}

INSTANTIATE_TEST_SUITE_P(Values, StoredValuesRoadTest, testing::Range<std::size_t>(0, Servers().size()),
                         [](const testing::TestParamInfo<std::size_t>& param) {
                             return std::string(Servers()[param.param].Name);
                         });

} // namespace
} // namespace velmar

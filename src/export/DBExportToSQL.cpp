#include "export/DBExportToSQL.h"

#include "export/DBExportToXML.h"
#include "export/ExactNumberText.h"
#include "export/ExportConversions.h"
#include "export/SQLNames.h"
#include "rtl/DecimalText.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace velmar {

void TSMESQLTypes::Assign(const TSMESQLTypes& source) {
    const bool checkRequired = CheckRequired;
    const bool addPrimaryKey = AddPrimaryKey;
    *this = source;
    CheckRequired = checkRequired;
    AddPrimaryKey = addPrimaryKey;
}

namespace {

// Bytes as a hexadecimal string literal.
std::string HexLiteral(const std::string& bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out = "X'";
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out + "'";
}

// What kind of column of that SQL type holds a script's Booleans: a number type reads 1 and 0, a Boolean
// type TRUE and FALSE, a text type the run's Boolean texts as string literals.
TBooleanColumn BooleanColumnOf(const std::string& sqlType) {
    const std::string upper = UpperCase(sqlType);
    const std::string word = upper.substr(0, upper.find_first_of(" (")); // "NUMBER(1)", "INTEGER NOT NULL"
    if (word.starts_with("BOOL")) return TBooleanColumn::Boolean;
    if (word.find("INT") != std::string::npos || word == "BIT" || word == "NUMBER" || word == "NUMERIC" ||
        word == "DECIMAL" || word == "DEC" || word == "BYTE")
        return TBooleanColumn::Number;
    if (word.find("CHAR") != std::string::npos || word.find("TEXT") != std::string::npos) return TBooleanColumn::Text;
    return TBooleanColumn::Other;
}

// Money, which no driver declares digits of: up to PostgreSQL's 17 digits before the point, and the
// currency's 4 after it.
constexpr int kMoneyPrecision = 21;
constexpr int kMoneyScale = 4;

// The type word of a fixed-point column, whose digits the type text may leave to the field.
bool IsFixedPointWord(const std::string& word) {
    const std::string upper = UpperCase(word);
    return upper == "DECIMAL" || upper == "NUMERIC" || upper == "DEC" || upper == "NUMBER";
}

// A fixed-point type named without its digits, declared with these: to most servers a bare DECIMAL has no
// fraction, so 2.99 would load as 3. A type text with digits of its own stays as it is.
std::string WithDigits(const std::string& typeText, int precision, int scale) {
    const std::size_t wordEnd = std::min(typeText.find(' '), typeText.size());
    if (typeText.find('(') != std::string::npos || !IsFixedPointWord(typeText.substr(0, wordEnd))) return typeText;
    std::string text = typeText;
    return text.insert(wordEnd, "(" + std::to_string(precision) + "," + std::to_string(std::max(scale, 0)) + ")");
}

// A BCD field's precision counts its digits; one that declares none holds a currency.
std::string BCDType(const std::string& typeText, const TField& field) {
    if (field.Precision() <= 0) return WithDigits(typeText, kMoneyPrecision, kMoneyScale);
    return WithDigits(typeText, field.Precision(), field.Size());
}

// The column of a decimal of any precision: NUMERIC as it was declared, or without a precision, which
// holds a decimal of any size, where the source declared none.
std::string NumericType(const TField& field) {
    return field.Precision() <= 0 ? "NUMERIC" : WithDigits("NUMERIC", field.Precision(), field.Size());
}

bool IsNonFiniteFloat(const Value& value) { return value.Type() == VarType::Float && !std::isfinite(value.AsFloat()); }

// NaN or an infinity: a float's, or the text that a driver hands on for an exact decimal's (PostgreSQL's
// numeric NaN), which only some databases read.
bool IsNonFinite(const TSMECell& cell) {
    const Value& value = cell.Value();
    if (value.Type() != VarType::String || !cell.Field) return IsNonFiniteFloat(value);
    const TFieldType type = cell.Field->DataType();
    if (type != ftBCD && type != ftFMTBcd && type != ftCurrency) return false;
    const std::string_view text = value.Text();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !std::isfinite(number);
}

} // namespace

TDBExportToSQL::TDBExportToSQL() {
    Options.Exclude(soBlankRowAfterCaptions);
    SetTableType(teSQL);
}

std::string TDBExportToSQL::ApplyFieldNameCase(const std::string& name) const {
    switch (FieldNameCharCase) {
    case ecUpperCase: return UpperCase(name);
    case ecLowerCase: return LowerCase(name);
    case ecProper: {
        std::string out = LowerCase(name);
        if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        return out;
    }
    default: return name;
    }
}

void TDBExportToSQL::FieldValueText(TField* field, std::string& text) {
    // The base text is made only for the values written as it is: a date or a number made there would be
    // thrown away.
    if (!field) {
        TDBExportToCellFile::FieldValueText(field, text);
        return;
    }
    // A missing value is NULL whatever its type, never a zero, False, the zero date or an empty text.
    if (field->IsNull()) {
        text = "NULL";
        return;
    }
    const TFieldType type = field->DataType();
    if (type == ftBoolean) {
        // A column the script declares reads the literals of its type; "True" is no number for an INTEGER.
        const bool value = field->AsBoolean();
        const std::string& given = value ? DataFormats.BooleanTrue : DataFormats.BooleanFalse;
        switch (booleanColumn_) {
        case TBooleanColumn::Number: text = value ? "1" : "0"; break;
        case TBooleanColumn::Boolean: text = value ? "TRUE" : "FALSE"; break;
        default: text = given.empty() ? (value ? "TRUE" : "FALSE") : given;
        }
    } else if (type == ftDate || type == ftTime || type == ftDateTime) {
        // ISO dates and times are the ones every database reads the same way. Their patterns name no
        // separator or name of the settings but the time separator, which English settings give as ":".
        static const FormatSettings iso = FormatSettings::English();
        static const std::string date = "yyyy-mm-dd", time = "hh:nn:ss", dateTime = "yyyy-mm-dd hh:nn:ss",
                                 timeMs = "hh:nn:ss.zzz", dateTimeMs = "yyyy-mm-dd hh:nn:ss.zzz";
        const TDateTime value = field->AsDateTime();
        const std::string* pattern = &date;
        if (type != ftDate) {
            int h, n, s, ms;
            DecodeTime(value, h, n, s, ms);
            pattern = type == ftTime ? (ms ? &timeMs : &time) : (ms ? &dateTimeMs : &dateTime);
        }
        FormatDateTime(*pattern, value, iso, text);
    } else if (IsBinaryField(field)) {
        text = HexLiteral(field->AsBytes());
    } else if (IsNumericFieldClass(field)) {
        // A script is data for a database: every digit of the value, whatever the display rounds, a decimal
        // that no double holds included. SQL has no literal for an infinity or NaN that every database reads;
        // WriteCell counts the NULL written instead.
        text = IsNonFiniteFloat(field->Stored()) ? "NULL" : ExactNumberText(*field, DataFormats.DecimalSeparator);
    } else {
        TDBExportToCellFile::FieldValueText(field, text);
    }
}

std::string TDBExportToSQL::FormatSQLType(const std::string& typeText, const TField* field) {
    if (typeText.find("%d") == std::string::npos || !field) return typeText;
    // A string field's size is its characters, which is what CHAR(n) and VARCHAR(n) count.
    if (field->DataType() == ftFloat) return Format(typeText, {field->Size(), field->Precision()});
    return Format(typeText, {field->Size()});
}

std::string TDBExportToSQL::SQLTypeOfField(const std::string& name, const TField* field) {
    const TSMESQLTypes& t = SQLTypes;
    // A column without a field, or of a type without a column type of its own, is written as its text,
    // which a memo column holds whatever its length.
    if (!field) return FormatSQLType(t.Memo, field);
    const std::string* type = nullptr;
    std::string numeric;
    switch (field->DataType()) {
    case ftString:
    case ftFixedChar:
    case ftWideString:
    case ftFixedWideChar:
    case ftGuid: type = &t.String; break;
    case ftSmallint: type = &t.Smallint; break;
    case ftInteger: type = &t.Integer; break;
    case ftWord: type = &t.Word; break;
    case ftBoolean: type = &t.Boolean; break;
    case ftFloat: type = &t.Float; break;
    case ftCurrency:
        // A currency field's precision is the digits it shows, not those it holds.
        numeric = WithDigits(t.Currency, kMoneyPrecision, kMoneyScale);
        type = &numeric;
        break;
    case ftBCD:
        numeric = BCDType(t.BCD, *field);
        type = &numeric;
        break;
    case ftDate: type = &t.Date; break;
    case ftTime: type = &t.Time; break;
    case ftDateTime:
    case ftTimeStamp:
    case ftOraTimeStamp: type = &t.DateTime; break;
    case ftAutoInc: type = &t.AutoInc; break;
    case ftGraphic: type = &t.Graphic; break;
    case ftLargeint: type = &t.Largeint; break;
    case ftFMTBcd:
        numeric = NumericType(*field);
        type = &numeric;
        break;
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: type = &t.Blob; break;
    default: type = &t.Memo;
    }
    std::string text = FormatSQLType(*type, field);
    if (t.CheckRequired) text += field->Required() ? " NOT NULL" : " NULL";
    if (field->Required()) primaryKey_.push_back(name);
    return text;
}

void TDBExportToSQL::BeginFile() {
    TDBExportToCellFile::BeginFile();
    sinceCommit_ = 0;
    primaryKey_.clear();
    std::string fieldNames, body;
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        const std::string name = ScriptText(QuoteSQLIdentifier(ApplyFieldNameCase(ColumnName(column))));
        fieldNames += (fieldNames.empty() ? "" : ", ") + name;
        if (AddCreateTable)
            body += "\r\n   " + name + " " + SQLTypeOfField(name, Engine()->FieldOfColumn(&column)) + ", ";
    }
    if (AddCreateTable && SQLTypes.AddPrimaryKey && !primaryKey_.empty()) {
        std::string key;
        for (const std::string& name : primaryKey_) key += (key.empty() ? "" : ", ") + name;
        body += "\r\n   PRIMARY KEY (" + key + "), ";
    }
    if (body.size() >= 2) body.resize(body.size() - 2);

    const std::string tableName = ScriptText(QuoteSQLTableName(TargetTableName()));
    insertHead_ = "INSERT INTO " + tableName + "\r\n  (" + fieldNames + ")\r\nVALUES\r\n  (";
    insertTail_ = ")" + SQLTerm + "\r\n\r\n";
    booleanColumn_ = AddCreateTable ? BooleanColumnOf(SQLTypes.Boolean) : TBooleanColumn::Other;
    if (AddCreateTable) {
        std::string prefix, suffix;
        if (OnGetCreateTable) OnGetCreateTable(*this, body, prefix, suffix);
        WriteString(prefix + "CREATE TABLE " + tableName + " (" + body + ")" + SQLTerm + suffix + "\r\n\r\n");
    }
}

std::string TDBExportToSQL::TargetTableName() const {
    if (!TableName.empty()) return TableName;
    const TDataSet* source = GetSourceDataSet();
    std::string name = GetSourceTableName("", source ? source->SourceSQL() : "");
    if (name.empty()) name = GetSourceTableName(ExtractFileName(FileName), "");
    return name.empty() ? "sql" : name;
}

std::string TDBExportToSQL::ScriptText(const std::string& name) {
    TSMECell cell;
    cell.Text = name;
    ConvertCellText(cell);
    if (cell.CharactersLost) ValueNotWritten(TValueLoss::Characters);
    return cell.Text;
}

void TDBExportToSQL::BeginRow(bool headerRow) {
    TDBExportToCellFile::BeginRow(headerRow);
    if (InDataArea) WriteString(insertHead_);
}

void TDBExportToSQL::EndRow(bool headerRow) {
    TDBExportToCellFile::EndRow(headerRow);
    if (!InDataArea) {
        WriteString("\r\n");
        return;
    }
    WriteString(insertTail_);
    if (!headerRow) WriteCommitIfDue();
}

void TDBExportToSQL::WriteCommitIfDue() {
    if (++sinceCommit_ < BatchRecCount) return;
    WriteString(CommitTerm + "\r\n\r\n");
    sinceCommit_ = 0;
}

bool TDBExportToSQL::NeedsQuotes(const TField* field, TCellType cellType, const std::string& text) const {
    if (!SQLQuote) return false;
    const std::string& decimal = DataFormats.DecimalSeparator;
    const bool commaDecimal = decimal == "," && text.find(',') != std::string::npos;
    if (field) {
        if (field->IsNull() || IsBinaryField(field)) return false;
        // Booleans are written bare only as a literal the target reads as one, and a text column's always
        // as a string.
        if (field->DataType() == ftBoolean)
            return booleanColumn_ == TBooleanColumn::Text ||
                   !(IsDecimalText(text) || SameText(text, "TRUE") || SameText(text, "FALSE"));
        if (!IsNumericFieldClass(field)) return true;
        return commaDecimal && cellType != ctBlank;
    }
    switch (cellType) {
    case ctString:
    case ctDateTime:
    case ctDate:
    case ctCurrency:
    case ctTime:
    case ctMEMO: return true;
    case ctDouble: return commaDecimal;
    default: return false;
    }
}

void TDBExportToSQL::WriteCell(const TSMECell& cell) {
    TDBExportToCellFile::WriteCell(cell);
    if (!InDataArea) {
        // A "*/" in the text would end the comment early.
        WriteString("/* " + ReplaceText(cell.Text, "*/", "* /") + " */");
        return;
    }
    const bool nonFinite = !cell.TextEdited && IsNonFinite(cell);
    if (nonFinite) ValueNotWritten(TValueLoss::NotFinite);
    // A stored value of another kind than its field's is written as the literal of its own kind: a number
    // with every digit, as the field's own numbers are.
    const TField* field = cell.OtherKind ? nullptr : cell.Field;
    const bool storedNumber = cell.OtherKind && !cell.TextEdited && !nonFinite && cell.Value().IsNumeric();
    const std::string number =
        storedNumber ? ReplaceText(ExactNumberText(cell.Value()), ".", DataFormats.DecimalSeparator) : "";
    const std::string& text = storedNumber ? number : cell.Text;
    // The value and the comma after it are one write.
    value_.clear();
    if (nonFinite) {
        // Never a word such as INF, which a reader takes for a column's name.
        value_ += "NULL";
    } else if (cell.OtherKind && cell.Binary) {
        value_ += "X'" + text + "'";
    } else if (NeedsQuotes(field, cell.Type, text)) {
        // Each quote in the text is written twice: once with the text before it, once on its own.
        const std::string_view rest(text);
        value_ += SQLQuote;
        std::size_t from = 0;
        for (std::size_t at; (at = rest.find(SQLQuote, from)) != std::string_view::npos; from = at + 1) {
            value_ += rest.substr(from, at + 1 - from);
            value_ += SQLQuote;
        }
        value_ += rest.substr(from);
        value_ += SQLQuote;
    } else {
        value_ += text;
    }
    const int lastColumn = Layout == elTabularForm ? TitleRowCount : VisibleColumnCount - 1;
    if (cell.Col < lastColumn) value_ += ", ";
    WriteString(value_);
}

} // namespace velmar

#pragma once

#include "export/DBExportToCellFile.h"

#include <functional>

namespace velmar {

enum TFieldCharCase { ecNormal, ecUpperCase, ecLowerCase, ecProper };

// The kind of column the script's CREATE TABLE gives Boolean fields.
enum class TBooleanColumn { Number, Boolean, Text, Other };

// The SQL type text of each field type in a CREATE TABLE statement; "%d" takes the field's size. A fixed-point
// type named without its digits (DECIMAL, NUMERIC) is declared with the field's precision and scale. The
// defaults hold every value of their fields in SQLite, PostgreSQL and MariaDB alike, numbers and texts.
struct TSMESQLTypes {
    std::string String = "VARCHAR(%d)";
    std::string Smallint = "INTEGER";
    std::string Integer = "INTEGER";
    std::string Word = "INTEGER";
    std::string Boolean = "INTEGER";
    std::string Float = "DOUBLE PRECISION";
    std::string Currency = "DECIMAL";
    std::string BCD = "DECIMAL";
    std::string Date = "DATETIME";
    std::string Time = "DATETIME";
    std::string DateTime = "DATETIME";
    std::string AutoInc = "IDENTITY";
    std::string Blob = "BLOB";
    std::string Memo = "TEXT";
    std::string Graphic = "IMAGE";
    std::string Largeint = "BIGINT";
    bool CheckRequired = true;
    bool AddPrimaryKey = false;

    // Copies the type texts, not the two flags.
    void Assign(const TSMESQLTypes& source);
};

// The records as an SQL script: one INSERT statement per record, optionally a CREATE TABLE statement
// first, a commit after every BatchRecCount records, and the header and footer lines as comments.
class TDBExportToSQL : public TDBExportToCellFile {
public:
    TDBExportToSQL();

    bool AddCreateTable = false;
    std::string CommitTerm = "COMMIT;";
    int BatchRecCount = 2147483647;
    TFieldCharCase FieldNameCharCase = ecNormal;
    char SQLQuote = '"'; // around text values; '\0' for none
    std::string SQLTerm = ";";
    TSMESQLTypes SQLTypes;
    std::function<void(TDBExportToSQL& sender, std::string& sql, std::string& prefix, std::string& suffix)>
        OnGetCreateTable;

    void FieldValueText(TField* field, std::string& text) override;
    // Its ISO date-times keep every millisecond.
    std::string DateTimeTextPattern(const TField*, TDateTime) const override { return {}; }

    std::string ApplyFieldNameCase(const std::string& name) const;
    // The column's type in the CREATE TABLE statement; a required field is added to the primary key.
    std::string SQLTypeOfField(const std::string& name, const TField* field);
    static std::string FormatSQLType(const std::string& typeText, const TField* field);

protected:
    // A NUL in a literal ends the statement for the databases' clients, and the script with it.
    bool HoldsNul() const override { return false; }
    bool CanMerge() const override { return true; }
    bool CanAddTitle() const override { return false; }
    void BeginFile() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;
    virtual void WriteCommitIfDue();

private:
    bool NeedsQuotes(const TField* field, TCellType cellType, const std::string& text) const;
    // A name in the script's character set, as the values are.
    std::string ScriptText(const std::string& name);
    // TableName, or the source's table, the file's name or "sql" when it is empty.
    std::string TargetTableName() const;

    std::string insertHead_; // each INSERT statement up to its values
    std::string insertTail_; // and after them
    // What the file's Boolean column reads; without a CREATE TABLE the column is the user's, of a type the
    // script does not know.
    TBooleanColumn booleanColumn_ = TBooleanColumn::Other;
    std::string value_; // the value being written, kept for its memory
    std::vector<std::string> primaryKey_;
    int sinceCommit_ = 0;
};

} // namespace velmar

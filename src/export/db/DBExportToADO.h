#pragma once

#include "data/SelectTarget.h"
#include "export/db/DBExportToADODOA.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class TADOConnection;
class TADOQuery;
struct TADOTypeName;

// Writes the rows into a table of any data source the ADO layer reaches;
// FileName is the connection string. A missing table is created; an existing
// one (table, view or system table) is appended to. The rows go in through one
// prepared INSERT, the n-th visible column into the table's n-th column. A
// TableName that is a SELECT statement reading one table names that table, and
// the n-th visible column goes into the n-th column the statement lists.
class TDBExportToADO : public TDBExportToADODOA {
public:
    TDBExportToADO();
    ~TDBExportToADO() override;

    // The column type of a CREATE TABLE statement.
    static std::string ADOTypeOfField(TFieldType fieldType, int width, int precision, bool required);
    // The same for a data source with these column types: a type name it does not
    // offer becomes its own name for the same ODBC type, with the parameters that
    // name takes.
    static std::string ADOTypeOfField(const std::vector<TADOTypeName>& targetTypes, TFieldType fieldType, int width,
                                      int precision, bool required);

protected:
    void OpenTarget() override;
    void CloseTarget() override;
    void OpenDatabaseFile(const std::string& fileName) override;
    bool TableExists(const std::string& tableName) override;
    void CreateTableFields(const std::string& tableName) override;
    void OpenTable(const std::string& tableName) override;
    void AppendRow() override;
    void SetFieldValue(int index, const TSMECell& cell) override;
    void PostRow() override;
    void CancelRow() override;

private:
    TADOConnection& Connection();
    // Whether the data source has the table; on finding it, targetName_ spells
    // it as the data source does.
    bool FindTable(const std::string& tableName);
    // The columns the rows go into, in order, each named as the data source spells it.
    std::vector<const TField*> TargetColumns(const TADOQuery& table) const;
    // The type a visible column is created with and its values are stored as.
    TFieldType TargetFieldType(const TSMEColumn& column);
    // A value as a column of the type stores it; text is the cell's text, for the
    // types stored as text.
    static Value TargetValue(const Value& source, TFieldType type, const std::string& text);
    // Runs the INSERT with these values.
    void Insert(const std::vector<Value>& row);

    std::string tableName_; // the table as the user named it
    std::optional<TSelectTarget> selectTarget_; // when TableName is a statement
    std::string targetName_; // the same quoted part by part, spelled as the data
        // source does when it exists
    std::unique_ptr<TADOConnection> connection_;
    std::unique_ptr<TADOQuery> insert_;
    std::vector<TFieldType> types_;
    std::vector<bool> takesEmptyText_; // by visible column: its target column
    std::vector<bool> required_; // by visible column: whether its target column takes no NULL
    std::vector<Value> row_;
    bool rowPending_ = false;
    int rowsInserted_ = 0;
};

} // namespace velmar

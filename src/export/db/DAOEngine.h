#pragma once

#include "rtl/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

// The DAO database engine as the Access writer drives it: exactly the calls it
// makes, nothing more.

enum TDAOFieldType {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbBinary = 9,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
    dbGUID = 15,
    dbBigInt = 16,
    dbDecimal = 20
};

struct TDAOField {
    std::string Name;
    int Type = dbText;
    int Size = 0;
    bool Required = false;
};

struct TDAOTableDef {
    std::string Name;
    int Attributes = 0;
    std::string SourceTableName;
    std::string Connect;
    std::vector<TDAOField> Fields;

    TDAOField CreateField(const std::string& name, int type, int size) const { return {name, type, size, false}; }
};

class TDAORecordset {
public:
    virtual ~TDAORecordset() = default;
    virtual void AddNew() = 0;
    // Fields(index).Value := value; a Null value or a byte array
    // (Value::FromBytes) or a text.
    virtual void SetFieldValue(int index, const Value& value) = 0;
    // Fields(index).Type: the DAO field type of the column.
    virtual int FieldType(int index) = 0;
    // Fields(index).Size: the most characters a text field holds, the most bytes
    // of a binary field; 0 for the other types.
    virtual int FieldSize(int index) = 0;
    // Fields(index).Required: whether the field takes no row without a value.
    virtual bool FieldRequired(int index) = 0;
    virtual void Update(int updateType, bool force) = 0;
    // Drops the row AddNew began.
    virtual void CancelUpdate() = 0;
    virtual void Close() = 0;
};

class TDAODatabase {
public:
    virtual ~TDAODatabase() = default;
    virtual int TableDefCount() = 0;
    virtual std::string TableDefName(int index) = 0;
    virtual void DeleteTableDef(const std::string& name) = 0;
    virtual TDAOTableDef CreateTableDef(const std::string& name, int attributes, const std::string& sourceTableName,
                                        const std::string& connect) = 0;
    virtual void AppendTableDef(const TDAOTableDef& tableDef) = 0;
    virtual std::unique_ptr<TDAORecordset> OpenRecordset(const std::string& name, int type, int options,
                                                         int lockEdit) = 0;
    virtual void Close() = 0;
};

class TDAOEngine {
public:
    virtual ~TDAOEngine() = default;
    // An empty connect text opens without one.
    virtual std::unique_ptr<TDAODatabase> OpenDatabase(const std::string& name, const std::string& connect) = 0;
    virtual std::unique_ptr<TDAODatabase> CreateDatabase(const std::string& name, const std::string& locale,
                                                         int options) = 0;
};

// Where engines come from, by program id ("DAO.DBEngine.35",
// "DAO.DBEngine.36"). Both answer null when there is no such engine.
class TDAOAutomation {
public:
    virtual ~TDAOAutomation() = default;
    virtual std::unique_ptr<TDAOEngine> CreateEngine(const std::string& programId) = 0;
    virtual std::unique_ptr<TDAOEngine> AttachEngine(const std::string& programId) = 0;
};

// The automation the Access writer uses: the one installed, else the system's,
// whose engines write the Jet files themselves.
TDAOAutomation& DAOAutomation();
// Installs an automation (null restores the system's); the caller keeps it
// alive while installed.
void SetDAOAutomation(TDAOAutomation* automation);

// The reason an Access run fails when the automation gives no engine.
extern const char* const SDAOUnavailable;

} // namespace velmar

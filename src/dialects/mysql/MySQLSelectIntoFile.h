#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TastTokenString;

// SELECT ... INTO a file on the server; only the two subclasses are made.
class TMYSQLSelectIntoFile : public TastNode {
    VELMAR_NODE_CLASS(TMYSQLSelectIntoFile, TastNode)

    // The file's name with its quotes.
    TastChild<TastTokenString> FileName{*this, StaticClass()};

protected:
    explicit TMYSQLSelectIntoFile(TacBaseSQLContext& context) : TastNode(context) {}
};

// INTO OUTFILE 'name' with its FIELDS and LINES options; an absent option is null.
class TMYSQLSelectIntoOutfile : public TMYSQLSelectIntoFile {
    VELMAR_NODE_CLASS(TMYSQLSelectIntoOutfile, TMYSQLSelectIntoFile)

    TastChild<TastTokenString> FieldsTerminatedBy{*this, StaticClass()};
    TastChild<TastTokenString> FieldsEnclosedBy{*this, StaticClass()};
    TastChild<TastTokenString> FieldsEscapedBy{*this, StaticClass()};
    TastChild<TastTokenString> LinesStartingBy{*this, StaticClass()};
    TastChild<TastTokenString> LinesTerminatedBy{*this, StaticClass()};
    // OPTIONALLY before ENCLOSED BY.
    bool Optionally = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMYSQLSelectIntoOutfile(TacBaseSQLContext& context) : TMYSQLSelectIntoFile(context) {}
};

// INTO DUMPFILE 'name'.
class TMYSQLSelectIntoDumpFile : public TMYSQLSelectIntoFile {
    VELMAR_NODE_CLASS(TMYSQLSelectIntoDumpFile, TMYSQLSelectIntoFile)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMYSQLSelectIntoDumpFile(TacBaseSQLContext& context) : TMYSQLSelectIntoFile(context) {}
};

} // namespace velmar

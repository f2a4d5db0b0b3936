#pragma once

#include "sql/tree/FromObject.h"

namespace velmar {

// ONLY table: the table without the rows of the tables that inherit from it. Other nodes refer to it by its alias
// or name, without the word.
class TPGSQLFromObjectOnly : public TSQLFromObject {
    VELMAR_NODE_CLASS(TPGSQLFromObjectOnly, TSQLFromObject)

    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TPGSQLFromObjectOnly(TacBaseSQLContext& context) : TSQLFromObject(context) {}
};

} // namespace velmar

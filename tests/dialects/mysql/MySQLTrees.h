#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"

namespace velmar::test {

// The MySQL provider reading its texts through the SQL-92 grammar and tree builders, so that the MySQL
// extenders and the dialog can be tried on trees of the common SQL the two dialects share.
class MySQLOverSQL92Provider : public TacMYSQLSyntaxProvider {
public:
    const TacDialect* GetDialect() const override { return sql92_.GetDialect(); }
    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSelectStatement(context, records);
    }
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildFromObject(context, records);
    }
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildExpression(context, records);
    }
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSearchCondition(context, records);
    }
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSelectItem(context, records);
    }
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildDatabaseObject(context, records);
    }
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildIdentifier(context, records);
    }

private:
    TacSQL92SyntaxProvider sql92_;
};

using MySQLTrees = DialectTrees<MySQLOverSQL92Provider>;

} // namespace velmar::test

#pragma once

#include "sql/SyntaxProvider.h"

namespace velmar {

// The SQL-92 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree builders
// make the nodes.
class TacSQL92SyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacSQL92SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQL92SyntaxProvider"; }

    const TacDialect* GetDialect() const override;

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override;
};

} // namespace velmar

#pragma once

#include "sql/SyntaxProvider.h"

#include <string>

namespace velmar {

// The universal dialect as the SQL context sees it: its scanner and grammar read the texts and its tree
// builders make the nodes.
class TacUniversalSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacUniversalSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacUniversalSyntaxProvider"; }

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

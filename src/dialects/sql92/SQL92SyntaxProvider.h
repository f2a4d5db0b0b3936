#pragma once

#include "sql/InformationSchemaSyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

// The SQL-92 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree builders
// make the nodes.
class TacSQL92SyntaxProvider : public TacInformationSchemaSyntaxProvider {
public:
    explicit TacSQL92SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQL92SyntaxProvider"; }
    // The base settings; from another SQL-92 provider also UseInformationSchema.
    void Assign(const TacUpdatablePersistent& source) override;

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override;

    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    std::u16string GetDescription() const override { return u"ANSI SQL92"; }
};

} // namespace velmar

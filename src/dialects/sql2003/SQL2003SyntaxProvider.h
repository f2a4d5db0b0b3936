#pragma once

#include "sql/catalog/InformationSchemaSyntaxProvider.h"
#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

class SQL2003TreeBuilder;

extern template class TacDialectSyntaxProvider<SQL2003TreeBuilder, TacInformationSchemaSyntaxProvider>;

// The SQL:2003 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree
// builders make the nodes.
class TacSQL2003SyntaxProvider
    : public TacDialectSyntaxProvider<SQL2003TreeBuilder, TacInformationSchemaSyntaxProvider> {
public:
    explicit TacSQL2003SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQL2003SyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    // The base settings; from another SQL:2003 provider also UseInformationSchema.
    void Assign(const TacUpdatablePersistent& source) override;

    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    bool AllowsConditionAsValue() const override { return true; }
    bool SupportsCommonTableExpressions() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool SupportsSchemas() const override { return true; }
    std::u16string GetDescription() const override { return u"ANSI SQL2003"; }
};

} // namespace velmar

#pragma once

#include "sql/catalog/InformationSchemaSyntaxProvider.h"
#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

class SQL92TreeBuilder;

extern template class TacDialectSyntaxProvider<SQL92TreeBuilder, TacInformationSchemaSyntaxProvider>;

// The SQL-92 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree builders
// make the nodes.
class TacSQL92SyntaxProvider : public TacDialectSyntaxProvider<SQL92TreeBuilder, TacInformationSchemaSyntaxProvider> {
public:
    explicit TacSQL92SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQL92SyntaxProvider"; }
    // The base settings; from another SQL-92 provider also UseInformationSchema.
    void Assign(const TacUpdatablePersistent& source) override;

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    std::u16string GetDescription() const override { return u"ANSI SQL92"; }
};

} // namespace velmar

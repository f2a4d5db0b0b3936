#pragma once

#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

class SQL89TreeBuilder;

extern template class TacDialectSyntaxProvider<SQL89TreeBuilder>;

// The SQL-89 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree builders
// make the nodes. The dialect has no JOIN, so every link is written as a condition in WHERE.
class TacSQL89SyntaxProvider : public TacDialectSyntaxProvider<SQL89TreeBuilder> {
public:
    using TacDialectSyntaxProvider::TacDialectSyntaxProvider;
    std::string ClassName() const override { return "TacSQL89SyntaxProvider"; }
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    bool SupportsJoinSyntax() const override { return false; }
    bool SupportsCrossJoin() const override { return false; }
    std::u16string GetDescription() const override { return u"ANSI SQL89"; }
    // Only the character and binary types carry a length.
    bool HasNoLength(const std::u16string& typeName) const override;
};

} // namespace velmar

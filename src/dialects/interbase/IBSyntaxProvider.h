#pragma once

#include "sql/catalog/InterbaseFamilySyntaxProvider.h"
#include "sql/engine/DialectSyntaxProvider.h"

#include <string>

namespace velmar {

class IBTreeBuilder;

extern template class TacDialectSyntaxProvider<IBTreeBuilder, TacInterbaseFamilySyntaxProvider>;

// The InterBase dialect: its scanner, grammar and tree builders read the texts, and its extenders carry FOR
// UPDATE, the TRANSACTION name, FIRST/SKIP and PLAN. The main window installs it for Firebird connections too.
class TacIBSyntaxProvider : public TacDialectSyntaxProvider<IBTreeBuilder, TacInterbaseFamilySyntaxProvider> {
public:
    explicit TacIBSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacIBSyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    bool AllowsDerivedTables() const override { return false; }
    bool AllowsUnionSubQueriesInSubQuery() const override { return false; }
    bool AllowsDerivedTablesInSubQuery() const override { return false; }
    std::u16string GetDescription() const override { return u"Interbase"; }
    // This server, for every server whose catalogue has RDB$RELATIONS, Firebird's included.
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
};

} // namespace velmar

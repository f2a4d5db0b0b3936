#pragma once

#include "sql/catalog/InterbaseFamilySyntaxProvider.h"
#include "sql/engine/DialectSyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

class FirebirdTreeBuilder;

extern template class TacDialectSyntaxProvider<FirebirdTreeBuilder, TacInterbaseFamilySyntaxProvider>;

// The Firebird dialect: its scanner, grammar and tree builders read the texts for the server version set, and its
// extenders carry FOR UPDATE, TRANSACTION, FIRST/SKIP and PLAN. The main window holds one but installs the
// InterBase dialect for Firebird connections.
class TacFirebirdSyntaxProvider
    : public TacDialectSyntaxProvider<FirebirdTreeBuilder, TacInterbaseFamilySyntaxProvider> {
public:
    // The servers the grammar tells apart; each reads what the older ones read and more.
    enum class TacFirebirdServerVersion { svFirebird1, svFirebird1_5, svFirebird2, svFirebird2_5 };

    explicit TacFirebirdSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacFirebirdSyntaxProvider"; }
    // The base's settings, and the server version from another Firebird provider.
    void Assign(const TacUpdatablePersistent& source) override;
    // The server version, stored whatever its value.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const TacDialect* GetDialect() const override;
    void ConfigureParser(TacBaseParser& parser) const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    // The names are added to the list as it is.
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    // Derived tables from Firebird 2, NULLS FIRST and LAST from Firebird 1.5.
    bool AllowsDerivedTables() const override;
    bool SupportsCommonTableExpressions() const override { return true; }
    bool SupportsNullsOrdering() const override;
    bool AllowsDerivedTablesInSubQuery() const override { return AllowsDerivedTables(); }
    std::u16string GetDescription() const override { return u"Firebird"; }
    // Possibly this server, for every server whose catalogue has RDB$RELATIONS.
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override;
    std::u16string GetFieldsProbeSQL(const std::u16string& fields, const std::u16string& object) const override;

    // Firebird 2 unless set; a change makes the contexts parse again.
    TacFirebirdServerVersion ServerVersion() const { return serverVersion_; }
    void SetServerVersion(TacFirebirdServerVersion value) { SetOption(serverVersion_, value); }
    // The number the parser's version guards compare: 10, 15, 20 or 25.
    static int ParserVersionNumber(TacFirebirdServerVersion version);

private:
    TacFirebirdServerVersion serverVersion_ = TacFirebirdServerVersion::svFirebird2;
};

} // namespace velmar

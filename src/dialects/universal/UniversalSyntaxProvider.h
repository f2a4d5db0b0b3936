#pragma once

#include "dialects/universal/ServerDescriptor.h"
#include "sql/WideStrings.h"
#include "sql/engine/DialectSyntaxProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class UniversalTreeBuilder;

extern template class TacDialectSyntaxProvider<UniversalTreeBuilder>;

// The universal dialect as the SQL context sees it: its scanner and grammar read the texts and its tree
// builders make the nodes.
// One plain grammar serves every server; quoting, name case, join writing and catalogue loading are taken from
// the descriptor of the server on the connection. The server is detected before each database listing and
// object load, or, with AutoDetectServer off, the preferred server is taken. A change of the active server
// announces nothing.
class TacUniversalSyntaxProvider : public TacDialectSyntaxProvider<UniversalTreeBuilder> {
public:
    explicit TacUniversalSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacUniversalSyntaxProvider"; }

    const TacDialect* GetDialect() const override;
    TacQBPropertiesFormClass GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const override;

    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Handed to the SQL context after the base names. Assigning another list copies its texts.
    const TacWideStrings& BuiltinFunctionNames() const { return builtinFunctionNames_; }
    void SetBuiltinFunctionNames(const TacWideStrings& names) { builtinFunctionNames_ = names; }
    TacUniversalSyntaxServerType GetPreferredServer() const { return preferred_->ServerType(); }
    // Changes only the preferred server; the active one follows at the next listing or load. Raises Exception
    // for a kind that has no descriptor.
    void SetPreferredServer(TacUniversalSyntaxServerType value);
    bool AutoDetectServer() const { return autoDetectServer_; }
    void SetAutoDetectServer(bool value) { autoDetectServer_ = value; }

    TacUniversalSyntaxServerType GetActiveServerType() const { return active_->ServerType(); }
    void UpdateActiveDescriptor(TacBaseSQLContext& context);
    // The descriptor of the connected server: the preferred one, the active one, then the others in order, the
    // first that is sure; the unknown one when none is; the preferred one when the context cannot run SQL.
    const TacServerDescriptor& FindConnectedServerDescriptor(TacBaseSQLContext& context) const;
    const TacServerDescriptor& FindServerDescriptorByServerType(TacUniversalSyntaxServerType serverType) const;

    TacIdentCaseSensitivity GetIdentCaseSens() const override { return active_->GetIdentCaseSens(); }
    bool FoldsOnlyAsciiLetters() const override { return active_->FoldsOnlyAsciiLetters(); }
    std::u16string GetOpeningQuote() const override { return active_->GetOpeningQuote(); }
    std::u16string GetClosingQuote() const override { return active_->GetClosingQuote(); }
    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetSetOperators(TacWideStrings& operators) const override;

    bool RequiresNestedJoins() const override { return active_->RequiresNestedJoins(); }
    bool SupportsCrossJoin() const override { return active_->SupportsCrossJoin(); }
    bool AllowsConditionAsValue() const override { return active_->AllowsConditionAsValue(); }
    bool SupportsDatabases() const override { return active_->SupportsDatabases(); }
    bool SupportsSchemas() const override { return active_->SupportsSchemas(); }
    bool AllowsQualifiedObjectAllColumns() const override { return active_->AllowsQualifiedObjectAllColumns(); }
    bool RequiresOuterKeyword() const override { return true; }
    bool RequiresAsForExpressionAlias() const override { return true; }

    std::u16string GetDescription() const override { return u"Universal Syntax"; }
    // An Access database lists its tables, views and system tables, neither linked tables nor procedures.
    std::optional<TacAccessCatalogueOptions> AccessCatalogue() const override;
    // Only the character and binary types carry a length.
    bool HasNoLength(const std::u16string& typeName) const override;

    void GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) override;
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) override;

private:
    static TacWideStrings DefaultBuiltinFunctionNames();
    static std::vector<std::unique_ptr<TacServerDescriptor>> MakeDescriptors();
    void ChooseActiveDescriptor(TacBaseSQLContext& context);

    TacWideStrings builtinFunctionNames_ = DefaultBuiltinFunctionNames();
    // In detection order.
    std::vector<std::unique_ptr<TacServerDescriptor>> descriptors_ = MakeDescriptors();
    TacUnknownServerDescriptor unknownDescriptor_;
    const TacServerDescriptor* preferred_ = descriptors_.front().get();
    const TacServerDescriptor* active_ = preferred_;
    bool autoDetectServer_ = true;
};

} // namespace velmar

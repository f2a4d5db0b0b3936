#pragma once

#include "sql/SyntaxProvider.h"

#include <span>
#include <string>
#include <string_view>

namespace velmar {

// What the providers of the InterBase and Firebird dialects share: the comparison operators of the criteria
// grid, the joins and union forms the builder may write, the character types that carry a length, and the
// objects, relations and fields read from the server's RDB$ tables before the metadata provider is asked.
class TacInterbaseFamilySyntaxProvider : public TacBaseSyntaxProvider {
public:
    using TacBaseSyntaxProvider::TacBaseSyntaxProvider;
    std::span<const std::string_view> OwnWords() const override;

    void GetComparisonOperators(TacWideStrings& operators) const override;
    // Datasources without a link are listed with commas.
    bool SupportsCrossJoin() const override { return false; }
    bool SpareCapability40() const override { return true; }
    bool AllowsUnionBrackets() const override { return false; }
    bool AllowsUnionBracketsInSubQuery() const override { return false; }
    bool SupportsDatabases() const override { return false; }
    bool SupportsSchemas() const override { return false; }
    bool WritesEmptyFunctionParens() const override { return false; }
    bool RequiresInnerKeyword() const override { return false; }
    // Only the character types are shown with their length.
    bool HasNoLength(const std::u16string& typeName) const override;

    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;
};

} // namespace velmar

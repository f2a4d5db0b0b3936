#pragma once

#include "sql/SyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar {

// The SQL:2003 dialect as the SQL context sees it: its scanner and grammar read the texts and its tree
// builders make the nodes.
class TacSQL2003SyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TacSQL2003SyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacSQL2003SyntaxProvider"; }

    const TacDialect* GetDialect() const override;

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override;

    // The base settings; from another SQL:2003 provider also UseInformationSchema.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Read objects, relations, the current database and columns from the INFORMATION_SCHEMA views before asking
    // the metadata provider. A plain option: changing it notifies nobody and counts from the next metadata load.
    bool UseInformationSchema() const { return useInformationSchema_; }
    void SetUseInformationSchema(bool value) { useInformationSchema_ = value; }

    void GetBuiltinFunctionNames(TacWideStrings& names) const override;
    void GetSetOperators(TacWideStrings& operators) const override;
    bool AllowsConditionAsValue() const override { return true; }
    bool SupportsCommonTableExpressions() const override { return true; }
    bool SupportsNullsOrdering() const override { return true; }
    bool SupportsSchemas() const override { return true; }
    std::u16string GetDescription() const override { return u"ANSI SQL2003"; }
    // Only the character and binary types carry a length.
    bool HasNoLength(const std::u16string& typeName) const override;

    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override;
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override;
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override;
    void LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) override;

private:
    bool useInformationSchema_ = false;
};

} // namespace velmar

#pragma once

#include "data/FieldType.h"
#include "sql/metadata/MetadataCollection.h"
#include "sql/tree/NodeClass.h"

#include <memory>
#include <string>

namespace velmar {

class TField;
class TFieldDef;
class TacStatsColumns;
class TacStatsObjects;
class TastToken;
class TSQLAliasExpression;
class TSQLExpressionItem;
class TSQLQualifiedName;

// One column of a database object, a datasource, a SELECT block's output or a common table expression: its
// name (derived fields may have several parts), its type, and the statistics of the objects and columns it
// comes from.
class TacMetadataField : public TacMetadataCollectionItemBase {
public:
    TacMetadataField(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    explicit TacMetadataField(TacBaseSQLContext& context) : TacMetadataField(nullptr, context) {}
    ~TacMetadataField() override;
    VELMAR_METADATA_CLASS(TacMetadataField)

    TSQLQualifiedName& Name() const { return *name_; }
    // Copies the name; nothing when it is the field's own.
    void SetName(const TSQLQualifiedName& name);
    // The name as quoted SQL text and without identifier quotes.
    std::u16string GetNameStr() const;
    std::u16string GetNameStrNotQuoted() const;
    // The text read as an SQL name, as it stands or within the dialect's quotes; an empty text empties the
    // name. A text that reads neither way raises "Invalid object name" and keeps the name.
    void SetNameStr(const std::u16string& text);
    // A one-part name holding a copy of the token.
    void SetNameFromToken(const TastToken& token);
    // The alias's identifier as the one part; any other alias token is read as SQL name text; no token
    // leaves the name empty.
    void SetNameFromAlias(const TSQLAliasExpression& alias);

    std::u16string AltName;
    std::u16string ShortDescription;
    std::u16string LongDescription;
    std::u16string FieldTypeName;
    TFieldType FieldType = ftUnknown;
    int Size = 0;
    int Precision = 0;
    int Scale = 0;
    bool PrimaryKey = false;
    bool Nullable = true;
    bool ReadOnly = false;

    const std::u16string& Expression() const { return expression_; }
    TSQLExpressionItem* ExpressionAST() const { return expressionAST_.get(); }
    // Takes any text; the expression is parsed, and a text that does not parse makes no calculated field.
    void SetExpression(const std::u16string& text);
    // A calculated field defined by an expression in the metadata; fields without one are database columns.
    bool IsVirtualCalculatedField() const { return expressionAST_ != nullptr; }

    // The objects and columns the field comes from.
    TacStatsObjects& StatsObjects() const { return *statsObjects_; }
    TacStatsColumns& StatsColumns() const { return *statsColumns_; }

    // From another field: everything. From another metadata item: the Tag.
    void Assign(const TacUpdatablePersistent& source) override;
    // The name (case-sensitive unless the dialect ignores case), the type, size, nullability and
    // writability of a dataset field or a field definition. They need a syntax provider.
    void AssignDatasetField(const TField& field);
    void AssignFieldDef(const TFieldDef& definition);

private:
    void SetNameFromFieldName(const std::string& fieldName);

    std::unique_ptr<TacStatsObjects> statsObjects_;
    std::unique_ptr<TacStatsColumns> statsColumns_;
    TastPtr<TSQLQualifiedName> name_;
    std::u16string expression_;
    TastPtr<TSQLExpressionItem> expressionAST_;
};

} // namespace velmar

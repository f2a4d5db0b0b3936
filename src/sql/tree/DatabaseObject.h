#pragma once

#include "rtl/WeakRef.h"
#include "sql/tree/QualifiedName.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataField;
class TSQLFromSource;

// An object name: a table or function in FROM, or the t of t.*. The fix-up pass binds it to the FROM
// datasource it denotes, keeping only the parts the datasource does not account for; a bound name writes
// itself through the datasource.
class TSQLDatabaseObject : public TSQLQualifiedName {
    VELMAR_NODE_CLASS(TSQLDatabaseObject, TSQLQualifiedName)

    // Not owned.
    TacWeakRef<TSQLFromSource> Datasource;

    // The name as an object name; the database link is not part of it.
    void BuildObjectName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    // The object name and its database link written by the cleared printer, as if the name were not bound.
    std::u16string GetObjectNameText(TSQLBuilder& printer);
    void BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void GetParts(std::vector<TastToken*>& list) const override;
    void CollectUsedDatasources(std::vector<TSQLFromSource*>& list) override;
    // The datasource's object, with its alias.
    int UpdateOwnStatistics() override;
    // Bound to another datasource, the name takes the parts the datasource stood for; then the binding goes.
    void Unbind() override;
    void Assign(const TastNodeBase& source) override;
    TastPtr<TSQLDatabaseObject> Clone(TacBaseSQLContext& context) const;

protected:
    explicit TSQLDatabaseObject(TacBaseSQLContext& context) : TSQLQualifiedName(context) {}
};

// A column reference. Bound to its datasource it holds the column name and writes the datasource's
// reference as its qualifier.
class TSQLObjectColumn : public TSQLQualifiedName {
    VELMAR_NODE_CLASS(TSQLObjectColumn, TSQLQualifiedName)

    // Not owned.
    TacWeakRef<TSQLFromSource> Datasource;
    // The column carries the (+) outer-join mark.
    bool OuterJoinMark = false;

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    void GetParts(std::vector<TastToken*>& list) const override;
    void CollectUsedDatasources(std::vector<TSQLFromSource*>& list) override;
    void CollectUsedColumns(std::vector<TSQLObjectColumn*>& list) override;
    // The datasource's object, with its alias, and this column of it: what the datasource's column of that
    // name comes from, else the column by name.
    int UpdateOwnStatistics() override;
    // The column takes the qualifier its datasource stood for; then the binding goes.
    void Unbind() override;
    void Assign(const TastNodeBase& source) override;
    TastPtr<TSQLObjectColumn> Clone(TacBaseSQLContext& context) const;
    // Bound to a field that has an alternate name, the column is written by that name when the builder writes
    // alternate names.
    void BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

    // Bound to a virtual calculated field, the column is written as the field's expression when the builder
    // expands virtual fields.
    bool WritesFieldExpression(const TSQLBuilder& builder) const;

    // The copy of the datasource's field the column was bound to; null when none.
    TacMetadataField* MetadataField() const { return metadataField_.get(); }
    // Null frees the copy; else the copy takes the field.
    void SetMetadataField(const TacMetadataField* field);
    ~TSQLObjectColumn() override;

protected:
    explicit TSQLObjectColumn(TacBaseSQLContext& context);

private:
    // The field's expression bound to the column's datasource and written; false when the field is already
    // being written further out, as an expression that refers to itself would never end.
    bool BuildFieldExpression(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

    std::unique_ptr<TacMetadataField> metadataField_;
};

// The text between the quotes, the closing quote doubled inside it.
std::u16string QuoteWithDoubling(const std::u16string& text, const std::u16string& openQuote,
                                 const std::u16string& closeQuote);

// Writes an alternate name as one identifier: plain where the dialect reads it back as it stands and the
// builder does not quote all names, else in the provider's quotes.
void BuildAltName(TSQLBuilder& builder, TacBaseSQLContext& context, const std::u16string& altName);

} // namespace velmar

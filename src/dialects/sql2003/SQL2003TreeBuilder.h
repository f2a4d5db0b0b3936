#pragma once

#include "dialects/sql2003/GrammarNames.h"
#include "sql/engine/GenericTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLExpressionConstant;
class TSQLExpressionItem;
class TSQLFromSource;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectStatement;
class TSQLType;
class TSQLWithClause;
class TSQLWithClauseItem;
class TastAliasExpressionsList;
class TastNodeWithList;
class TastToken;
class TastTokenString;

// The SQL:2003 tree builders: one Make<Prod> per production of the SQL:2003 grammar, each reading the record
// of one occurrence of its production and making the common tree's nodes for it; those of the productions the
// generic grammars write alike come from TacGenericTreeBuilder.
class SQL2003TreeBuilder : public TacGenericTreeBuilder<SQL2003TreeBuilder> {
public:
    using Grammar = grammar::sql2003;
    using PrimaryNames = Grammar::Primary;
    using TacGenericTreeBuilder::TacGenericTreeBuilder;

    // Statements, queries, names and FROM sources.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLWithClause> MakeWithClause(const TacRecordView& view) const;
    TastPtr<TastAliasExpressionsList> MakeAliasExpressionsList(const TacRecordView& view) const;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    TastPtr<TSQLExpressionItem> MakeSearchCondition(const TacRecordView& view) const override;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    TastPtr<TSQLFromSource> MakeFromObject(const TacRecordView& view) const override;
    TastPtr<TastTokenString> MakeTokenString(const TacRecordView& view) const;

    // Conditions and value expressions.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    // A value expression alone, and OVERLAPS.
    TastPtr<TSQLExpressionItem> MakeOwnPredicate(const TacRecordView& form) const override;
    TastPtr<TSQLExpressionItem> MakeValueExpression(const TacRecordView& view) const;
    // The operands of the comparisons, LIKE and BETWEEN: value expressions.
    TastPtr<TSQLExpressionItem> MakePredicateValue(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeValueFunction(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtract(const TacRecordView& view) const;
    // Also the builder of ExtractPrimaryDatetimeField, ExtractTimeZoneField and ExtractNonSecondField: one
    // keyword each.
    TastPtr<TastToken> MakeExtractField(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeBuiltinFunctionName(const TacRecordView& view) const;
    void MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const;

    // Data types and interval qualifiers.
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
    // The type productions under DataType (PredefinedType, RowType, ReferenceType and what they lead to) and
    // IntervalQualifier with its fields: each adds its words, numbers and symbols to the list in writing
    // order, a separator between two words, and the nodes of the names, field names and field types it holds.
    void MakeTypeItems(const TacRecordView& view, TastNodeWithList& items) const;

private:
    enum class TypeItem { None, Word, Open, Close, Comma };
    void AddTypeItems(const TacRecordView& view, TastNodeWithList& items, TypeItem& previous,
                      bool spaceAfterComma) const;
};

extern template class TacGenericTreeBuilder<SQL2003TreeBuilder>;

} // namespace velmar

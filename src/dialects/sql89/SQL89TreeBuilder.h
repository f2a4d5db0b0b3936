#pragma once

#include "dialects/sql89/GrammarNames.h"
#include "sql/engine/GenericTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLFromClause;
class TSQLFromGroup;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLOrderByClause;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastNode;
class TastTokenString;

// The SQL-89 tree builders: one Make<Prod> per production of the SQL-89 grammar, each reading the record of
// one occurrence of its production and making the common tree's nodes for it; those of the productions the
// generic grammars write alike come from TacGenericTreeBuilder.
class SQL89TreeBuilder : public TacGenericTreeBuilder<SQL89TreeBuilder> {
public:
    using Grammar = grammar::sql89;
    using PrimaryNames = Grammar::Primary;
    using TacGenericTreeBuilder::TacGenericTreeBuilder;

    // Queries, clauses and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const;
    // The sources of a FROM clause, separated by commas: SQL-89 has no joins.
    void MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const override;

    // Conditions, expressions, functions and types.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimary(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
};

extern template class TacGenericTreeBuilder<SQL89TreeBuilder>;

} // namespace velmar

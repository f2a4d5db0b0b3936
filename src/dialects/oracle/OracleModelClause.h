#pragma once

#include "sql/tree/NodeWithList.h"

#include <cstdint>

namespace velmar {
class TSQLAliasExpressionAlias;
class TSQLExpressionItem;
class TSQLObjectColumn;
class TSQLOrderByClause;
class TSQLSubSelectStatement;
} // namespace velmar

namespace velmar::oracle {

enum class ToraModelNavMode : std::uint8_t { None, IgnoreNav, KeepNav };
enum class ToraModelUniqueMode : std::uint8_t { None, UniqueDimension, UniqueSingleReference };

// [IGNORE NAV | KEEP NAV] [UNIQUE DIMENSION | UNIQUE SINGLE REFERENCE]; with both modes None it writes nothing.
class ToraSQLModelCellReferenceOptions : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelCellReferenceOptions, TastNode)

    ToraModelNavMode NavMode = ToraModelNavMode::None;
    ToraModelUniqueMode UniqueMode = ToraModelUniqueMode::None;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelCellReferenceOptions(TacBaseSQLContext& context) : TastNode(context) {}
};

enum class ToraModelReturnRows : std::uint8_t { All, Updated };

// RETURN ALL ROWS or RETURN UPDATED ROWS.
class ToraSQLModelReturnRowsClause : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelReturnRowsClause, TastNode)

    ToraModelReturnRows Kind = ToraModelReturnRows::All;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelReturnRowsClause(TacBaseSQLContext& context) : TastNode(context) {}
};

// PARTITION BY expression, ...; the items are the expressions.
class ToraSQLQueryPartitionClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLQueryPartitionClause, TastNodeWithList)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLQueryPartitionClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// One dimension or measure: expression [[AS] alias].
class ToraSQLModelColumn : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelColumn, TastNode)

    TastChild<TSQLExpressionItem> Expression{*this, StaticClass()};
    TastChild<TSQLAliasExpressionAlias> Alias{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelColumn(TacBaseSQLContext& context) : TastNode(context) {}
};

// The dimensions or the measures; the items are ToraSQLModelColumn nodes.
class ToraSQLModelColumnsList : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLModelColumnsList, TastNodeWithList)

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelColumnsList(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// [PARTITION BY ... [alias]] DIMENSION BY (...) MEASURES (...).
class ToraSQLModelColumnClauses : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelColumnClauses, TastNode)

    TastChild<ToraSQLQueryPartitionClause> PartitionBy{*this, StaticClass()};
    TastChild<TastTokenIdentifier> PartitionAlias{*this, StaticClass()};
    TastChild<ToraSQLModelColumnsList> Dimensions{*this, StaticClass()};
    TastChild<ToraSQLModelColumnsList> Measures{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelColumnClauses(TacBaseSQLContext& context) : TastNode(context) {}
};

// REFERENCE name ON (query) column clauses [options]: a read-only model the main model looks values up in.
class ToraSQLModelReference : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelReference, TastNode)

    TastChild<TastTokenIdentifier> Name{*this, StaticClass()};
    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};
    TastChild<ToraSQLModelColumnClauses> ColumnClauses{*this, StaticClass()};
    TastChild<ToraSQLModelCellReferenceOptions> CellReferenceOptions{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelReference(TacBaseSQLContext& context) : TastNode(context) {}
};

enum class ToraModelUpdateMode : std::uint8_t { None, Update, Upsert, UpsertAll };
enum class ToraModelOrderMode : std::uint8_t { None, Automatic, Sequental };

// The cell a rule assigns: measure[argument, ...]; the items are the arguments (conditions or expressions).
class ToraSQLModelCellAssignment : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLModelCellAssignment, TastNodeWithList)

    TastChild<TSQLObjectColumn> MeasureColumn{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelCellAssignment(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// One rule: [UPDATE | UPSERT [ALL]] cell [ORDER BY ...] = value.
class ToraSQLModelRuleItem : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelRuleItem, TastNode)

    TastChild<ToraSQLModelCellAssignment> CellAssignment{*this, StaticClass()};
    TastChild<TSQLOrderByClause> OrderBy{*this, StaticClass()};
    TastChild<TSQLExpressionItem> Value{*this, StaticClass()};
    ToraModelUpdateMode UpdateMode = ToraModelUpdateMode::None;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelRuleItem(TacBaseSQLContext& context) : TastNode(context) {}
};

// RULES [UPDATE | UPSERT [ALL]] [AUTOMATIC | SEQUENTAL ORDER] [ITERATE (n) [UNTIL (condition)]] (rule, ...); the
// items are ToraSQLModelRuleItem nodes.
class ToraSQLModelRulesClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLModelRulesClause, TastNodeWithList)

    TastChild<TastTokenNumber> IterateCount{*this, StaticClass()};
    TastChild<TSQLExpressionItem> UntilCondition{*this, StaticClass()};
    ToraModelUpdateMode UpdateMode = ToraModelUpdateMode::None;
    ToraModelOrderMode OrderMode = ToraModelOrderMode::None;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelRulesClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

// [MAIN name] column clauses [options] rules.
class ToraSQLModelMain : public TastNode {
    VELMAR_NODE_CLASS(ToraSQLModelMain, TastNode)

    TastChild<TastTokenIdentifier> MainName{*this, StaticClass()};
    TastChild<ToraSQLModelColumnClauses> ColumnClauses{*this, StaticClass()};
    TastChild<ToraSQLModelCellReferenceOptions> CellReferenceOptions{*this, StaticClass()};
    TastChild<ToraSQLModelRulesClause> RulesClause{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelMain(TacBaseSQLContext& context) : TastNode(context) {}
};

// MODEL [options] [RETURN ... ROWS] {reference model} main model; the items are the ToraSQLModelReference nodes,
// in the order they were read.
class ToraSQLModelClause : public TastNodeWithList {
    VELMAR_NODE_CLASS(ToraSQLModelClause, TastNodeWithList)

    TastChild<ToraSQLModelCellReferenceOptions> CellReferenceOptions{*this, StaticClass()};
    TastChild<ToraSQLModelReturnRowsClause> ReturnRows{*this, StaticClass()};
    TastChild<ToraSQLModelMain> MainModel{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit ToraSQLModelClause(TacBaseSQLContext& context) : TastNodeWithList(context) {}
};

} // namespace velmar::oracle

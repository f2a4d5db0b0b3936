/*
 * Lets tests put together Oracle query trees by hand. Statements, conditions, expressions and
 * names are parsed from text with the SQL-92 provider, which also hangs Oracle's extenders on the
 * nodes it is registered for. A test then reaches those extenders through the static accessors and
 * sets their Oracle parts with clauses from the maker methods. Makers return owning pointers that
 * the test moves into a tree, while accessors return references into a tree that has to stay
 * alive. New nodes are made in the Context that the makers share.
 */
#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/oracle/OracleExtenders.h"
#include "dialects/oracle/OracleModelClause.h"
#include "dialects/oracle/OracleNodes.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace velmar::test {

// SQL-92's reading with Oracle's four extenders on its nodes: the trees Oracle's builders make for the common parts
// of a query, whose Oracle parts the tests set by hand.
class OracleExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    // Each call ties a node class to the extender class its nodes carry. ExtenderOf and the
    // accessors built on it cast to these classes, so a pair changed here has to be changed there
    // too.
    OracleExtendedSQL92Provider() {
        RegisterExtender(TSQLSelectStatement::StaticClass(), oracle::ToraSQLSelectStatementExtender::StaticClass());
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(), oracle::ToraSQLSubQueryExtender::StaticClass());
        RegisterExtender(TSQLFromObject::StaticClass(), oracle::ToraSQLFromObjectExtender::StaticClass());
        // The ONLY form of a FROM object is registered with the same extender class as the plain
        // one, so a test can ask for ToraSQLFromObjectExtender on either.
        RegisterExtender(oracle::ToraSQLFromObjectOnly::StaticClass(),
                         oracle::ToraSQLFromObjectExtender::StaticClass());
        RegisterExtender(TSQLFromQuery::StaticClass(), oracle::ToraSQLFromQueryExtender::StaticClass());
    }
};

// Common parts read by SQL-92, and makers of Oracle's nodes from texts.
struct OracleHandTrees : DialectTrees<OracleExtendedSQL92Provider> {
    using Columns = std::initializer_list<std::pair<const char16_t*, const char16_t*>>;

    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    TastPtr<TSQLSubSelectStatement> SubStatement(const std::u16string& text) {
        return NodeCast<TSQLSubSelectStatement>(Parse(TacParseEntry::SubSelectStatement, text));
    }
    TastPtr<TSQLExpressionItem> Expression(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, text));
    }
    // Returns the same node type as Expression but enters the grammar at the search condition,
    // which is the entry for texts such as "a > 1".
    TastPtr<TSQLExpressionItem> Condition(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::SearchCondition, text));
    }
    TastPtr<TastTokenIdentifier> Identifier(const std::u16string& text) {
        return NodeCast<TastTokenIdentifier>(Parse(TacParseEntry::Identifier, text));
    }
    // A column of the dotted name's parts.
    TastPtr<TSQLObjectColumn> Column(const std::u16string& name) {
        // For "t.a" the loop finds the dot at 1 and adds "t", then start becomes 2 and the line
        // after the loop adds "a". A name without dots skips the loop and is added whole.
        TastPtr<TSQLObjectColumn> column = NewNode<TSQLObjectColumn>(Context);
        std::size_t start = 0;
        for (std::size_t dot; (dot = name.find(u'.', start)) != std::u16string::npos; start = dot + 1)
            column->AddPartText(name.substr(start, dot - start));
        column->AddPartText(name.substr(start));
        return column;
    }

    // The extender of the node, of the class the provider registers for it.
    template <class Extender>
    static Extender& ExtenderOf(const TastNode& node) {
        // Dereferences the extender unchecked, so the node must carry one. The result is mutable
        // even though the node is const, which is how tests set Oracle parts on a parsed tree.
        return NodeCast<Extender>(*node.Extender);
    }
    // The index counts the statement's items from 0, so a single SELECT is reached with the
    // default, and the item there must be a SELECT block.
    static TSQLSubQuerySelectExpression& Block(const TSQLSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
    static oracle::ToraSQLSubQueryExtender& BlockParts(const TSQLSelectStatement& statement, int index = 0) {
        return ExtenderOf<oracle::ToraSQLSubQueryExtender>(Block(statement, index));
    }
    static oracle::ToraSQLSelectStatementExtender& StatementParts(const TSQLSelectStatement& statement) {
        return ExtenderOf<oracle::ToraSQLSelectStatementExtender>(statement);
    }
    static TSQLFromSource& Source(const TSQLSelectStatement& statement, int index, int block = 0) {
        // The block needs a FROM clause, since the pointer is followed unchecked. The index picks
        // the source within that clause, and block picks the SELECT, so Source(s, 1) is the second
        // source of the first block.
        return NodeCast<TSQLFromSource>(*Block(statement, block).FromClause->GetItem(index));
    }

    TastPtr<oracle::ToraSQLHierarchicalQueryClause> Hierarchy(const char16_t* startWith, const char16_t* connectBy,
                                                              bool noCycle) {
        // A null text leaves its condition unset, so a clause can be built with CONNECT BY alone,
        // START WITH alone or neither.
        auto clause = NewNode<oracle::ToraSQLHierarchicalQueryClause>(Context);
        if (startWith != nullptr) clause->StartWithCondition.Reset(Condition(startWith));
        if (connectBy != nullptr) clause->ConnectByCondition.Reset(Condition(connectBy));
        clause->NoCycle = noCycle;
        return clause;
    }
    TastPtr<oracle::ToraSQLModelCellReferenceOptions> Options(oracle::ToraModelNavMode nav,
                                                              oracle::ToraModelUniqueMode unique) {
        auto options = NewNode<oracle::ToraSQLModelCellReferenceOptions>(Context);
        options->NavMode = nav;
        options->UniqueMode = unique;
        return options;
    }
    // Each column an expression and an alias (none for null), the alias written with AS.
    TastPtr<oracle::ToraSQLModelColumnsList> ModelColumns(Columns columns) {
        auto list = NewNode<oracle::ToraSQLModelColumnsList>(Context);
        for (const auto& [expression, alias] : columns) {
            auto column = NewNode<oracle::ToraSQLModelColumn>(Context);
            column->Expression.Reset(Expression(expression));
            // With a null alias the column's Alias stays unset, so {u"a", nullptr} gives a bare
            // expression.
            if (alias != nullptr) {
                auto name = NewNode<TSQLAliasExpressionAlias>(Context);
                name->AsWritten = true;
                name->AliasName.Reset(Identifier(alias));
                column->Alias.Reset(std::move(name));
            }
            list->Add(std::move(column));
        }
        return list;
    }
    // PARTITION BY the expressions (none when empty) with its alias (none for null), DIMENSION BY, MEASURES.
    TastPtr<oracle::ToraSQLModelColumnClauses> ColumnClauses(std::initializer_list<const char16_t*> partitionBy,
                                                             const char16_t* partitionAlias, Columns dimensions,
                                                             Columns measures) {
        // The partition alias is set independently of the PARTITION BY list, so a test can give
        // one without the other. Dimensions and measures get a list node in every case, even an
        // empty one, whereas an empty partitionBy leaves PartitionBy unset.
        auto clauses = NewNode<oracle::ToraSQLModelColumnClauses>(Context);
        if (partitionBy.size() > 0) {
            auto partition = NewNode<oracle::ToraSQLQueryPartitionClause>(Context);
            for (const char16_t* expression : partitionBy) partition->Add(Expression(expression));
            clauses->PartitionBy.Reset(std::move(partition));
        }
        if (partitionAlias != nullptr) clauses->PartitionAlias.Reset(Identifier(partitionAlias));
        clauses->Dimensions.Reset(ModelColumns(dimensions));
        clauses->Measures.Reset(ModelColumns(measures));
        return clauses;
    }
    // measure[arguments] = value; the first argument read as a condition when asked, the others as expressions.
    TastPtr<oracle::ToraSQLModelRuleItem> Rule(oracle::ToraModelUpdateMode mode, const char16_t* measure,
                                               std::initializer_list<const char16_t*> arguments, bool firstIsCondition,
                                               const char16_t* orderBy, const char16_t* value) {
        auto cell = NewNode<oracle::ToraSQLModelCellAssignment>(Context);
        cell->MeasureColumn.Reset(Column(measure));
        // The flag drops after the first argument. With firstIsCondition and the arguments "a > 1"
        // and "2", the first goes through Condition and the second through Expression; an empty
        // list gives a cell without arguments.
        bool first = true;
        for (const char16_t* argument : arguments) {
            cell->Add(first && firstIsCondition ? Condition(argument) : Expression(argument));
            first = false;
        }
        auto rule = NewNode<oracle::ToraSQLModelRuleItem>(Context);
        rule->UpdateMode = mode;
        rule->CellAssignment.Reset(std::move(cell));
        if (orderBy != nullptr) {
            // The ORDER BY of a statement, taken out of it.
            TastPtr<TSQLSelectStatement> holder = Statement(std::u16string(u"select 1 from t order by ") + orderBy);
            // The parsed ORDER BY may hang on the statement or on its only block, so the statement
            // is tried first. Release takes the clause away from holder, which is destroyed at the
            // end of this scope and would otherwise free a clause the rule still owns.
            rule->OrderBy.Reset(holder->OrderBy ? holder->OrderBy.Release() : Block(*holder).OrderBy.Release());
        }
        // Only orderBy may be null: value, like measure and each argument, is turned into a string
        // unconditionally, and a string cannot be built from a null pointer.
        rule->Value.Reset(Expression(value));
        return rule;
    }
};

} // namespace velmar::test

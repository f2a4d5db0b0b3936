/*
 * Turns the parser's records of SELECT statements, select items, FROM sources and ORDER BY items
 * into tree nodes. Each builder reads its record by position, so the indexes must follow the order
 * of the elements in the grammar's productions. New nodes are held by TastPtr and handed to their
 * parent with Reset or Add. FROM groups and FROM objects build each other recursively.
 */
#include "dialects/sql89/SQL89TreeBuilder.h"

#include "sql/GenericTreeBuilderImpl.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

// Instantiated after the tree headers above, because the builder's own header only
// forward-declares the node classes.
template class TacGenericTreeBuilder<SQL89TreeBuilder>;

TastPtr<TSQLSelectStatement> SQL89TreeBuilder::MakeSelectStatement(const TacRecordView& view) const {
    TastPtr<TSQLSelectStatement> statement = New<TSQLSelectStatement>();
    MakeSubQueryExpressions(view.Sub(0), *statement);
    // ORDER BY is optional, and its record is read only when it was taken; otherwise OrderBy stays
    // unset.
    if (view.Taken(1)) statement->OrderBy.Reset(MakeOrderByClause(view.Construct(1).Sub(0)));
    return statement;
}

TastPtr<TSQLSelectItem> SQL89TreeBuilder::MakeSelectItem(const TacRecordView& view) const {
    return SelectItem(view, &SQL89TreeBuilder::MakeAliasExpression);
}

void SQL89TreeBuilder::MakeAliasExpression(const TacRecordView& view, TSQLAliasExpression& alias) const {
    const TacRecordView branch = view.Construct(1);
    if (branch.Decision() == 0)
        alias.AliasName.Reset(MakeIdentifier(branch.Sub(0)));
    else
        alias.AliasName.Reset(MakeTokenString(branch.Sub(0)));
}

void SQL89TreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    // Parenthesised groups come back here through MakeFromObject, so the depth of the recursion
    // follows the query text; stack room is asked for at each level.
    CallWithStackRoom([&] {
        group.Add(MakeFromObject(view.Sub(0)));
        // Rounds count from 1, and element 1 of a round is the source after the comma. For "a, b,
        // c" the line above adds a, and rounds 1 and 2 add b and c.
        for (int round = 1; round <= view.Rounds(1); ++round) group.Add(MakeFromObject(view.Round(1, round).Sub(1)));
    });
}

TastPtr<TSQLFromSource> SQL89TreeBuilder::MakeFromObject(const TacRecordView& view) const {
    // Construct numbers run on through the nested parts of this production: 1 is the outer choice,
    // 2 the choice inside the parentheses, and 3, 4 and 5 the alias of a query, a function and a
    // named object.
    const TacRecordView branch = view.Construct(1);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    switch (branch.Decision()) {
    case 0: {
        const TacRecordView inner = branch.Construct(2);
        if (inner.Decision() == 0) {
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            MakeFromGroup(inner.Sub(0), *group);
            // A parenthesised group takes no alias and has to return here: source and alias are
            // still unset, and the code after the switch uses both.
            return group;
        }
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(inner.Sub(0)));
        source = std::move(query);
        alias = inner.Construct(3);
        break;
    }
    case 1: {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(0)));
        function->Arguments.Reset(MakeArgumentList(branch.Sub(2)));
        source = std::move(function);
        alias = branch.Construct(4);
        break;
    }
    default: {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(0)));
        source = std::move(object);
        alias = branch.Construct(5);
        break;
    }
    }
    // The query, function and object branches meet here. Decision 1 means that an alias was
    // written; otherwise Alias stays unset.
    if (alias.Decision() == 1) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(0)));
    return source;
}

TastPtr<TSQLOrderByItem> SQL89TreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    item->Expression.Reset(MakeExpression(view.Sub(0)));
    // Taken is tested first because the direction may be absent. Only branch 1, DESC, gives true,
    // so "a" and "a ASC" are both ascending.
    item->Descending = view.Taken(1) && view.Construct(1).Branch(2) == 1;
    return item;
}

TastPtr<TastTokenString> SQL89TreeBuilder::MakeTokenString(const TacRecordView& view) const {
    return NewToken<TastTokenString>(Context(), std::u16string(view.Text(0)));
}

} // namespace velmar

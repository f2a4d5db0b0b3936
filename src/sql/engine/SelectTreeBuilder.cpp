/*
 * Turns the parse records of a SELECT into syntax-tree nodes. A builder gets a view of one
 * production's record, reads its branches, rounds and parts through the label names in labels_,
 * and returns a new node, or fills one its caller passed in. Control runs from the chain of
 * queries to the query block, then to its clauses, sources, joins and items, and returns to the
 * top through MakeSubSelectStatement, which the dialect supplies. The builders share just the
 * context and the labels, which are held by reference and so must outlive the builder. The later
 * helpers take operands already built and move them into the new node.
 */
#include "sql/engine/SelectTreeBuilder.h"

#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/Limit.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

// Each query after the first carries the set operator before it.
void TacSelectTreeBuilder::MakeSubQueryExpressions(const TacRecordView& view, TSQLSubQueryExpressions& chain) const {
    const TacSelectLabels::QueriesLabels& L = labels_.SubQueryExpressions;
    // A chain can hold another chain through MakeSubQueryExpression, which calls back here, so the
    // depth of the recursion follows the nesting of the input. The work therefore runs inside
    // CallWithStackRoom.
    CallWithStackRoom([&] {
        chain.Add(MakeSubQueryExpression(view.Sub(L.First)));
        // Rounds are numbered from 1 up to and including the count. For a UNION b EXCEPT c there
        // are two rounds, and the chain becomes a, b, c with Union set on b and Except on c; a
        // itself gets no operator.
        for (int round = 1; round <= view.Rounds(L.Rounds); ++round) {
            const TacRecordView next = view.Round(L.Rounds, round);
            // The query is the last part of its round, so it is found by position from the end,
            // however many parts the grammar puts before it.
            TastPtr<TSQLSubQueryExpression> query = MakeSubQueryExpression(next.Sub(next.Size() - 1));
            // The operator has to be set before the move below, which leaves the pointer without
            // its node.
            SetOperator(next, *query);
            chain.Add(std::move(query));
        }
    });
}

// The operator is written into the query that follows it, since the chain has no place of its own
// for operators.
void TacSelectTreeBuilder::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    const TacSelectLabels::QueriesLabels& L = labels_.SubQueryExpressions;
    // A word the dialect lacks has the number -1, which a round without an operator also reads as: neither matches.
    const int written = round.Branch(L.Operator);
    const auto is = [written](int branch) { return branch >= 0 && written == branch; };
    // Union is the fallback: a round that matches none of the other three words, including one
    // with no operator branch, ends up here.
    query.OperatorText = is(L.Intersect) ? u"Intersect" : is(L.Except) ? u"Except" : is(L.Minus) ? u"Minus" : u"Union";
    // Grammars differ in where they put ALL: as an option of the round itself or inside the
    // construct of the operator. Either place counts.
    query.All = round.Taken(L.All) || round.Construct(L.Operator).Taken(L.All);
}

// A single block comes back as it is, without a chain of one around it. The other form yields a
// chain, which is a query expression too and so can stand as a member of an outer chain: in a
// UNION (b EXCEPT c) the outer chain holds a and an inner chain of b and c, and the Union is set
// on the inner chain.
TastPtr<TSQLSubQueryExpression> TacSelectTreeBuilder::MakeSubQueryExpression(const TacRecordView& view) const {
    const TacSelectLabels::QueryLabels& L = labels_.SubQueryExpression;
    const TacRecordView branch = view.Construct(L.Form);
    if (branch.Decision() == L.Block) return MakeSubQuerySelectExpression(branch.Sub(L.Select));
    TastPtr<TSQLSubQueryExpressions> chain = New<TSQLSubQueryExpressions>();
    MakeSubQueryExpressions(branch.Sub(L.Chain), *chain);
    return chain;
}

// The select list is built unconditionally. The other four clauses are optional, and one that was
// not written leaves its member unset, so code that reads the block must test for null.
TastPtr<TSQLSubQuerySelectExpression>
TacSelectTreeBuilder::MakeSubQuerySelectExpression(const TacRecordView& view) const {
    TastPtr<TSQLSubQuerySelectExpression> block = New<TSQLSubQuerySelectExpression>();
    const TacSelectLabels::BlockLabels& L = labels_.SubQuerySelectExpression;
    MakeSelectClause(view.Sub(L.Clause), *block);
    if (view.Taken(L.From)) block->FromClause.Reset(MakeFromClause(view.Construct(L.From).Sub(L.Sources)));
    // WHERE and HAVING share the label Condition, but each reads it from its own construct, so the
    // two conditions do not mix.
    if (view.Taken(L.Where)) block->Where.Reset(MakeSearchCondition(view.Construct(L.Where).Sub(L.Condition)));
    if (view.Taken(L.GroupBy)) block->GroupBy.Reset(MakeGroupByList(view.Construct(L.GroupBy).Sub(L.Groups)));
    if (view.Taken(L.Having)) block->Having.Reset(MakeSearchCondition(view.Construct(L.Having).Sub(L.Condition)));
    return block;
}

void TacSelectTreeBuilder::MakeSelectClause(const TacRecordView& view, TSQLSubQuerySelectExpression& block) const {
    const TacSelectLabels::SelectClauseLabels& L = labels_.SelectClause;
    // With neither word written, SelectMode stays unset. SELECT ALL a and SELECT a therefore give
    // different trees, although they mean the same in SQL.
    const int mode = view.Branch(L.Mode);
    if (mode == L.All)
        block.SelectMode.Reset(New<TSQLSubQuerySelectModeAll>());
    else if (mode == L.Distinct)
        block.SelectMode.Reset(New<TSQLSubQuerySelectModeDistinct>());
    block.SelectItems.Reset(MakeSelectItems(view.Sub(L.Items)));
}

TastPtr<TSQLSelectItems> TacSelectTreeBuilder::MakeSelectItems(const TacRecordView& view) const {
    // Items go through the virtual MakeSelectItem, which the dialect must supply; the shared
    // SelectItem below is there for it to call with its own alias reader.
    return ListOf<TSQLSelectItems>(view, [&](const TacRecordView& item) { return MakeSelectItem(item); });
}

TastPtr<TSQLGroupByList> TacSelectTreeBuilder::MakeGroupByList(const TacRecordView& view) const {
    return ListOf<TSQLGroupByList>(view, [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLOrderByClause> TacSelectTreeBuilder::MakeOrderByClause(const TacRecordView& view) const {
    return ListOf<TSQLOrderByClause>(view, [&](const TacRecordView& item) { return MakeOrderByItem(item); });
}

TastPtr<TSQLOrderByItem> TacSelectTreeBuilder::MakeOrderByItem(const TacRecordView& view) const {
    TastPtr<TSQLOrderByItem> item = New<TSQLOrderByItem>();
    const TacSelectLabels::OrderByItemLabels& L = labels_.OrderByItem;
    item->Expression.Reset(MakeExpression(view.Sub(L.Value)));
    // The direction is tested for presence first, then for its word. A missing direction and a
    // written ASC both give false, so the node does not tell them apart.
    item->Descending = view.Taken(L.Direction) && view.Construct(L.Direction).Branch(L.Order) == L.Desc;
    // Without a NULLS part the node keeps its initial NullsOrder; with one, whatever is not FIRST
    // is taken as LAST.
    if (view.Taken(L.Nulls))
        item->NullsOrder = view.Construct(L.Nulls).Branch(L.NullsOrder) == L.NullsFirst ? TSQLOrderByItem::NullsFirst
                                                                                        : TSQLOrderByItem::NullsLast;
    return item;
}

// The clause is made also when nothing follows FROM.
TastPtr<TSQLFromClause> TacSelectTreeBuilder::MakeFromClause(const TacRecordView& view) const {
    TastPtr<TSQLFromClause> clause = New<TSQLFromClause>();
    const TacSelectLabels::FromClauseLabels& L = labels_.FromClause;
    // The clause is itself a group, so the sources are added straight to it. An empty clause
    // stands for FROM with nothing after it, while a block without FROM has no clause at all.
    if (view.Taken(L.Sources)) MakeFromGroup(view.Construct(L.Sources).Sub(L.Group), *clause);
    return clause;
}

void TacSelectTreeBuilder::MakeFromGroup(const TacRecordView& view, TSQLFromGroup& group) const {
    const TacSelectLabels::FromGroupLabels& L = labels_.FromGroup;
    // Bracketed groups lead from here to MakeFromObject and back, so the depth again follows the
    // input.
    CallWithStackRoom([&] {
        // The first source is added without a join kind. Each later one carries the join that
        // brings it in, as with the operators in a chain of queries.
        group.Add(MakeFromObject(view.Sub(L.First)));
        for (int round = 1; round <= view.Rounds(L.Joins); ++round)
            group.Add(MakeJoin(view.Round(L.Joins, round).Sub(L.Next)));
    });
}

// Reads one source: a bracketed group, a bracketed query, a function call or a named object. The
// last three differ in node class and in the label of their alias, so each branch stores the
// source and its alias part, and the alias is attached once at the end.
TastPtr<TSQLFromSource> TacSelectTreeBuilder::MakeFromObject(const TacRecordView& view) const {
    const TacSelectLabels::FromObjectLabels& L = labels_.FromObject;
    const TacRecordView branch = view.Construct(L.Form);
    TastPtr<TSQLFromSource> source;
    TacRecordView alias;
    const int form = branch.Decision();
    if (form == L.Bracketed) {
        const TacRecordView inner = branch.Construct(L.Inside);
        if (inner.Decision() == L.Grouped) {
            // A group returns at once and takes no alias. Its members have read their own aliases
            // on the way through MakeFromObject.
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            MakeFromGroup(inner.Sub(L.Group), *group);
            return group;
        }
        TastPtr<TSQLFromQuery> query = New<TSQLFromQuery>();
        query->Statement.Reset(MakeSubSelectStatement(inner.Sub(L.Query)));
        source = std::move(query);
        alias = inner.Construct(L.QueryAlias);
    } else if (form == L.Function) {
        TastPtr<TSQLFromFunction> function = New<TSQLFromFunction>();
        function->FunctionName.Reset(MakeDatabaseObject(branch.Sub(L.Name)));
        function->Arguments.Reset(MakeArgumentList(branch.Sub(L.Arguments)));
        source = std::move(function);
        alias = branch.Construct(L.FunctionAlias);
    } else {
        TastPtr<TSQLFromObject> object = New<TSQLFromObject>();
        object->ObjectName.Reset(MakeDatabaseObject(branch.Sub(L.Name)));
        source = std::move(object);
        alias = branch.Construct(L.TableAlias);
    }
    // Taken without a label asks whether this construct itself was written, which is how an
    // optional alias is told from a missing one. Without it the alias stays unset.
    if (alias.Taken()) source->Alias.Reset(MakeAliasObjectAlias(alias.Sub(L.Alias)));
    return source;
}

// INNER JOIN and a bare JOIN make the same node, which keeps whether INNER was written. A qualified join whose ON closes a run of nested joins brings
// in a group of the joined source and the nested joins' sources.
TastPtr<TSQLFromSource> TacSelectTreeBuilder::MakeJoin(const TacRecordView& view) const {
    const TacSelectLabels::JoinLabels& L = labels_.Join;
    // Nested joins call MakeJoin again for each join in the run, hence the Descend around the
    // body.
    return Descend([&] {
        const TacRecordView branch = view.Construct(L.Form);
        const int form = branch.Decision();
        // A listed source is returned with neither kind nor condition, so a null JoinKind marks it
        // apart from a cross join, which has a kind but no condition.
        if (form == L.Listed) return MakeFromObject(branch.Sub(L.ListedSource));
        if (form == L.Cross) {
            TastPtr<TSQLFromSource> source = MakeFromObject(branch.Sub(L.Source));
            source->JoinKind.Reset(New<TSQLJoinKindCross>());
            return source;
        }
        TastPtr<TSQLJoinKind> kind;
        // Label sets come in two shapes. With FlatKind the join word is a construct of the branch
        // itself; otherwise it sits one level deeper, inside Written, whose decision says whether
        // a word was given at all.
        const TacRecordView written = L.FlatKind ? branch : branch.Construct(L.Written);
        // In the deeper shape the decision must be tested before Kind is read, because a bare JOIN
        // takes another branch there.
        if ((L.FlatKind || written.Decision() == L.Named) && written.Branch(L.Kind) == L.Outer) {
            const TacRecordView outer = written.Construct(L.Kind);
            TastPtr<TSQLJoinKindOuter> outerKind;
            // LEFT and RIGHT are matched by branch, and what remains is FULL. Whether the optional
            // word OUTER was present is kept separately, so LEFT JOIN and LEFT OUTER JOIN share a
            // node class but can be written back as they were.
            const int side = outer.Branch(L.Side);
            if (side == L.Left)
                outerKind = New<TSQLJoinKindLeft>();
            else if (side == L.Right)
                outerKind = New<TSQLJoinKindRight>();
            else
                outerKind = New<TSQLJoinKindFull>();
            outerKind->OuterWritten = outer.Taken(L.OuterWord);
            kind = std::move(outerKind);
        } else {
            TastPtr<TSQLJoinKindInner> innerKind = New<TSQLJoinKindInner>();
            // Outer joins have already been dealt with, so in the deeper shape a named kind can
            // only be INNER. In the flat shape the branch has to be compared, since a bare JOIN is
            // read from the same construct.
            innerKind->InnerWritten = L.FlatKind ? written.Branch(L.Kind) == L.Inner : written.Decision() == L.Named;
            kind = std::move(innerKind);
        }
        TastPtr<TSQLFromSource> source = MakeFromObject(branch.Sub(L.Source));
        // In a JOIN b JOIN c ON x ON y, the join that brings in b has JOIN c ON x nested in it.
        // The group becomes b, c, where c carries an inner kind and the condition x; the group as
        // a whole then gets the kind of the first JOIN and the condition y.
        if (branch.Taken(L.Nested)) {
            TastPtr<TSQLFromGroup> group = New<TSQLFromGroup>();
            group->Add(std::move(source));
            ForEachProduction(branch.Construct(L.Nested),
                              [&](const TacRecordView& nested) { group->Add(MakeJoin(nested)); });
            source = std::move(group);
        }
        // Kind and condition are set only now because source may have been replaced by the group
        // above. Set earlier, they would sit on the first member instead of on the joined whole.
        source->JoinKind.Reset(std::move(kind));
        source->JoinCondition.Reset(MakeSearchCondition(branch.Sub(L.Condition)));
        return source;
    });
}

TastPtr<TSQLAliasObjectAlias> TacSelectTreeBuilder::MakeAliasObjectAlias(const TacRecordView& view) const {
    TastPtr<TSQLAliasObjectAlias> alias = New<TSQLAliasObjectAlias>();
    // Whether AS was written is kept beside the name, so that both spellings of an alias can be
    // told apart in the tree.
    alias->AsWritten = view.Taken(labels_.AliasObjectAlias.As);
    alias->AliasName.Reset(MakeIdentifier(view.Sub(labels_.AliasObjectAlias.Name)));
    return alias;
}

TastPtr<TSQLExpressionsList> TacSelectTreeBuilder::MakeArgumentList(const TacRecordView& view) const {
    // Empty brackets give a null pointer, not an empty list, so callers have to test the result
    // before walking it.
    if (!view.Taken(labels_.ArgumentList.Items)) return nullptr;
    return ListOf<TSQLExpressionsList>(view.Construct(labels_.ArgumentList.Items),
                                       [&](const TacRecordView& item) { return MakeExpression(item); });
}

TastPtr<TSQLDatabaseObject> TacSelectTreeBuilder::MakeDatabaseObject(const TacRecordView& view) const {
    // Object names and qualified names are read the same way and differ in node class alone. The
    // parts go through the virtual MakeIdentifier, so the dialect's quoting rules apply to each of
    // them.
    return DottedName<TSQLDatabaseObject>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLQualifiedName> TacSelectTreeBuilder::MakeQualifiedName(const TacRecordView& view) const {
    return DottedName<TSQLQualifiedName>(view, [&](const TacRecordView& part) { return MakeIdentifier(part); });
}

TastPtr<TSQLType> TacSelectTreeBuilder::MakeTypeUser(const TacRecordView& view, TacItemLabel name) const {
    TastPtr<TSQLTypeUser> user = New<TSQLTypeUser>();
    user->Name.Reset(MakeQualifiedName(view.Sub(name)));
    return user;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeCast(const TacRecordView& view, TacItemLabel operand,
                                                           TacItemLabel type) const {
    // The operand is handed over when the node is created, while the type is set afterwards
    // through the dialect's MakeDataType.
    TastPtr<TSQLExpressionCast> cast = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionCast>(
        Context(), MakeExpression(view.Sub(operand)));
    cast->TypeNode.Reset(MakeDataType(view.Sub(type)));
    return cast;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeConstant(const TacRecordView& view,
                                                               const TacFixedTexts* words) const {
    const TacSelectLabels::ConstantLabels& L = labels_.ExpressionConstant;
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    const TacRecordView form = view.Construct(L.Form);
    const int decision = form.Decision();
    // Numbers are stored as text and not converted, so a literal too large for an integer type
    // raises nothing here. NULL gets a fixed spelling whatever the case of the source. Forms not
    // named by the labels are looked up in words by their token number; if the dialect gave no
    // words, such a form raises EInvalidOperation, which points to labels that do not fit the
    // grammar.
    if (decision == L.Integer || decision == L.Real || decision == L.Hex)
        constant->AddNumber(std::u16string(form.Text(L.Value)), false, 2);
    else if (decision == L.Null)
        constant->AddKeyword(u"Null", false, 2);
    else if (decision == L.String)
        constant->Add(TokenWithText<TastTokenString>(form.Sub(L.Value), L.StringText));
    else if (decision == L.Escaped)
        constant->AddString(std::u16string(form.Text(L.Value)), false, 2);
    else if (words != nullptr)
        constant->AddKeyword((*words)[form.Token(L.Value)], false, 2);
    else
        throw EInvalidOperation("No fixed words for constant form " + std::to_string(decision));
    return constant;
}

TastPtr<TSQLSelectItem> TacSelectTreeBuilder::SelectItem(const TacRecordView& view, const AliasMaker& makeAlias) const {
    const TacSelectLabels::SelectItemLabels& L = labels_.SelectItem;
    const TacRecordView branch = view.Construct(L.Form);
    const int form = branch.Decision();
    // The two star forms return early and never reach the alias part, so makeAlias is called for
    // expressions only.
    if (form == L.Star) return New<TSQLSelectItemAllColumns>();
    if (form == L.TableStar) {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(MakeDatabaseObject(branch.Sub(L.Table)));
        return item;
    }
    TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
    item->Expression.Reset(MakeExpression(branch.Sub(L.Value)));
    if (branch.Taken(L.Aliased)) {
        const TacRecordView aliasPart = branch.Construct(L.Aliased);
        TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
        // Where the grammar demands AS, an alias cannot exist without it, so AsRequired settles
        // the answer and the label As is not read.
        alias->AsWritten = L.AsRequired || aliasPart.Taken(L.As);
        // The callback fills the node in place, so it has to run before the alias is moved into
        // the item.
        makeAlias(aliasPart.Sub(L.Alias), *alias);
        item->Alias.Reset(std::move(alias));
    }
    return item;
}

TastPtr<TastAliasExpressionsList> TacSelectTreeBuilder::AliasList(const TacRecordView& view,
                                                                  const AliasMaker& makeAlias) const {
    // A fresh alias node is made per name and given to makeAlias to fill; the list adds the nodes
    // in the order ListOf visits the records.
    return ListOf<TastAliasExpressionsList>(view, [&](const TacRecordView& item) {
        TastPtr<TSQLAliasExpression> alias = New<TSQLAliasExpression>();
        makeAlias(item, *alias);
        return alias;
    });
}

TastPtr<TSQLWithClauseItem> TacSelectTreeBuilder::WithClauseItem(const TacRecordView& view,
                                                                 const TacWithItemLabels& labels,
                                                                 const AliasMaker& makeAlias) const {
    TastPtr<TSQLWithClauseItem> item = New<TSQLWithClauseItem>();
    item->Name.Reset(MakeIdentifier(view.Sub(labels.Name)));
    // The label is optional, so its presence is checked before it is dereferenced. A grammar
    // without column lists and an item without one both leave ColumnAliases unset.
    if (labels.ColumnList && view.Taken(*labels.ColumnList))
        item->ColumnAliases.Reset(AliasList(view.Construct(*labels.ColumnList).Sub(labels.Columns), makeAlias));
    item->Query.Reset(MakeSubSelectStatement(view.Sub(labels.Query)));
    return item;
}

namespace {

// The token text is UTF-16 and is converted to UTF-8 for StrToInt. The result is 32 bits wide:
// 2147483647 is the largest value accepted, and 3000000000 raises EConvertError instead of
// wrapping.
std::int32_t LimitNumber(std::u16string_view text) { return StrToInt(Utf16ToUtf8(text)); }

} // namespace

TastPtr<TSQLLimit> TacSelectTreeBuilder::MakeLimit(const TacRecordView& view) const {
    const TacSelectLabels::LimitLabels& L = labels_.Limit;
    const TacRecordView branch = view.Construct(L.Form);
    const int form = branch.Decision();
    // LIMIT 10 OFFSET 20 and LIMIT 20, 10 both give RowCount 10 and Offset 20. They use different
    // node classes, which keeps the written order, and different labels, because the first number
    // is the count in one form and the offset in the other.
    if (form == L.CountOffset) {
        TastPtr<TSQLLimitOffset> limit = New<TSQLLimitOffset>();
        limit->RowCount = LimitNumber(branch.Text(L.Count));
        limit->Offset = LimitNumber(branch.Text(L.Offset));
        return limit;
    }
    if (form == L.OffsetCount) {
        TastPtr<TSQLOffsetLimit> limit = New<TSQLOffsetLimit>();
        limit->Offset = LimitNumber(branch.Text(L.LeadingOffset));
        limit->RowCount = LimitNumber(branch.Text(L.TrailingCount));
        return limit;
    }
    // With a count alone the base node is used, which records no offset.
    TastPtr<TSQLLimit> limit = New<TSQLLimit>();
    limit->RowCount = LimitNumber(branch.Text(L.Count));
    return limit;
}

// The simple form's first expression is the operand, then WHEN and THEN expressions alternate.
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeCaseFunction(const TacRecordView& view) const {
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    const TacSelectLabels::CaseLabels& L = labels_.ExpressionCaseFunction;
    const TacRecordView form = view.Construct(L.Form);
    const bool searched = form.Decision() == L.Searched;
    // Starting at 1 skips the place of the operand, so one parity rule serves both forms. CASE x
    // WHEN 1 THEN 'a' WHEN 2 THEN 'b' has places 0 to 4: x is 0, the WHEN values are 1 and 3, the
    // results 2 and 4. In the searched form the conditions are again odd and the results even.
    int position = searched ? 1 : 0;
    // Lives outside the lambda because a pair is built over two calls: the WHEN call makes the
    // item, and the THEN call completes it.
    TastPtr<TSQLCaseFunctionItem> item;
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (position == 0) {
            function->Subject.Reset(MakeExpression(part));
        } else if (position % 2 == 1) {
            item = New<TSQLCaseFunctionItem>();
            // In the searched form WHEN holds a condition, in the simple form a value to compare
            // with the operand, so different dialect builders read it.
            item->WhenValue.Reset(searched ? MakeSearchCondition(part) : MakeExpression(part));
        } else {
            item->ThenValue.Reset(MakeExpression(part));
            // The pair is added once its THEN is set. The move gives the item away, and the next
            // WHEN makes a new one.
            function->Add(std::move(item));
        }
        ++position;
    });
    // ELSE is read from the outer record and not from the form, so it does not take part in the
    // counting of places.
    if (view.Taken(L.ElseBranch)) function->ElseValue.Reset(MakeExpression(view.Construct(L.ElseBranch).Sub(L.Else)));
    return function;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::MakeOverlaps(const TacRecordView& view) const {
    TastPtr<TSQLExpressionOverlaps> overlaps = New<TSQLExpressionOverlaps>();
    // The two periods are not nodes of their own: their four bounds lie side by side on the
    // result, each read by its own label.
    const TacSelectLabels::OverlapsLabels& L = labels_.Overlaps;
    overlaps->FirstStart.Reset(MakeExpression(view.Sub(L.FirstStart)));
    overlaps->FirstEnd.Reset(MakeExpression(view.Sub(L.FirstEnd)));
    overlaps->SecondStart.Reset(MakeExpression(view.Sub(L.SecondStart)));
    overlaps->SecondEnd.Reset(MakeExpression(view.Sub(L.SecondEnd)));
    return overlaps;
}

TastPtr<TastNodeWithList> TacSelectTreeBuilder::WindowedCall(TastPtr<TSQLExpressionItem> call,
                                                             const TacRecordView& view, const TacWindowLabels& labels,
                                                             TacConstructLabel siblings) const {
    // The window is kept as a flat run of tokens and operands instead of a node with fields, so
    // spaces and commas have to be added by hand in the order they are to appear.
    TastPtr<TastNodeWithList> body = New<TastNodeWithList>();
    body->Add(std::move(call));
    body->AddSpace(2);
    body->AddKeyword(u"Over");
    body->AddSpace(2);
    body->AddSymbol(u"(");
    // Remembered for the ORDER BY part below, which needs to know whether something already stands
    // after the bracket.
    const bool partitioned = view.Taken(labels.Partition);
    if (partitioned) {
        const TacRecordView partition = view.Construct(labels.Partition);
        body->AddKeyword(u"Partition");
        body->AddSpace(2);
        body->AddKeyword(u"By");
        body->AddSpace(2);
        body->Add(MakeExpression(partition.Sub(labels.First)));
        // The first expression has its own label; the rest come as rounds, each preceded by a
        // comma and a space. Partition By a, b is First plus one round.
        for (int round = 1; round <= partition.Rounds(labels.More); ++round) {
            body->AddSymbol(u",");
            body->AddSpace(2);
            body->Add(MakeExpression(partition.Round(labels.More, round).Sub(labels.Next)));
        }
    }
    if (view.Taken(labels.Ordered)) {
        const TacRecordView order = view.Construct(labels.Ordered).Sub(labels.Order);
        // The space separates ORDER from the partition list. Right after the opening bracket none
        // is wanted: Over (Partition By a Order By c, but Over (Order By c.
        if (partitioned) body->AddSpace(2);
        body->AddKeyword(u"Order");
        body->AddSpace(2);
        // A label numbered 0, which the default argument stands for, means that the dialect has no
        // such option. It must be ruled out before the record is asked about it.
        if (siblings.Number != 0 && order.Taken(siblings)) {
            body->AddKeyword(u"Siblings");
            body->AddSpace(2);
        }
        body->AddKeyword(u"By");
        body->AddSpace(2);
        // The same record serves twice: the option between ORDER and BY was read from it above,
        // and the items are read from it here.
        body->Add(MakeOrderByClause(order));
    }
    return body;
}

// Wraps a column in an expression node, so that it can be passed wherever the helpers below expect
// an operand.
TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::ColumnOperand(TastPtr<TSQLObjectColumn> column) const {
    TastPtr<TSQLExpressionColumn> operand = New<TSQLExpressionColumn>();
    operand->Column.Reset(std::move(column));
    return operand;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::InQuery(TastPtr<TSQLExpressionItem> operand, bool negated,
                                                          const TacRecordView& query) const {
    // Ownership of the operand passes to the new node, so the caller's pointer must not be used
    // after the call.
    TastPtr<TSQLExpressionInSubQuery> in =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSubQuery>(Context(), std::move(operand));
    in->Negated = negated;
    in->Query.Reset(MakeSubSelectStatement(query));
    return in;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::InValues(TastPtr<TSQLExpressionItem> operand, bool negated,
                                                           TastPtr<TSQLExpressionsList> values) const {
    TastPtr<TSQLExpressionInSet> in =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionInSet>(Context(), std::move(operand));
    // NOT is a flag on the node, not a separate negation around it; BETWEEN, IS NULL and LIKE
    // below do the same.
    in->Negated = negated;
    in->Values.Reset(std::move(values));
    return in;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::QuantifiedComparison(TastPtr<TSQLExpressionItem> operand,
                                                                       TastPtr<TSQLOperator> op, int quantifier,
                                                                       int some, int any,
                                                                       const TacRecordView& query) const {
    TastPtr<TSQLExpressionCompWithSubQuery> comparison =
        TSQLExpressionOperator::CreateWithOperandAndOperator<TSQLExpressionCompWithSubQuery>(
            Context(), std::move(operand), std::move(op));
    // The branch numbers belong to the dialect's grammar, so they are passed in and mapped here to
    // the fixed constants of the node. The order of the tests matters only if some and any were
    // equal, in which case SOME wins.
    comparison->Quantifier = quantifier == some  ? TSQLExpressionCompWithSet::QuantifierSome
                             : quantifier == any ? TSQLExpressionCompWithSet::QuantifierAny
                                                 : TSQLExpressionCompWithSet::QuantifierAll;
    comparison->Query.Reset(MakeSubSelectStatement(query));
    return comparison;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Between(TastPtr<TSQLExpressionItem> operand, bool negated,
                                                          TastPtr<TSQLExpressionItem> low,
                                                          TastPtr<TSQLExpressionItem> high) const {
    TastPtr<TSQLExpressionBetween> between =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBetween>(Context(), std::move(operand));
    between->Negated = negated;
    // The bounds keep their written order; no check is made that low is below high.
    between->LowValue.Reset(std::move(low));
    between->HighValue.Reset(std::move(high));
    return between;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::IsNull(TastPtr<TSQLExpressionItem> operand, bool negated) const {
    TastPtr<TSQLExpressionIsNull> isNull =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionIsNull>(Context(), std::move(operand));
    isNull->Negated = negated;
    return isNull;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::Like(TastPtr<TSQLExpressionItem> operand, bool negated,
                                                       TastPtr<TSQLExpressionItem> pattern,
                                                       TastPtr<TSQLExpressionItem> escape) const {
    TastPtr<TSQLExpressionLikeTemplate> like =
        TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionLikeTemplate>(Context(), std::move(operand));
    // The operator's spelling is fixed here, so the case used in the source is not kept.
    like->LikeOperator = u"Like";
    like->Negated = negated;
    like->Pattern.Reset(std::move(pattern));
    // A null escape is passed on as it is and leaves EscapeValue empty, the sign that no ESCAPE
    // was written.
    like->EscapeValue.Reset(std::move(escape));
    return like;
}

TastPtr<TSQLExpressionItem> TacSelectTreeBuilder::EqualsTruth(TastPtr<TSQLExpressionItem> operand, bool truth) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    constant->AddKeyword(truth ? u"True" : u"False", false, 2);
    // The result is an ordinary binary comparison with an = operator, so code that walks
    // comparisons needs no special case for truth values.
    return TSQLExpressionOperatorBinary::CreateWithOperands(
        Context(), std::move(operand), TSQLOperator::CreateWithText(Context(), u"="), std::move(constant));
}

TastPtr<TSQLOperator> TacSelectTreeBuilder::ComparisonOperator(const TacRecordView& view, TacConstructLabel form,
                                                               int starEquals, int equalsStar) const {
    const int written = view.Branch(form);
    // These two must be tested before falling back to the first token. Written as * and = they are
    // two tokens, and the first alone would give just * as the operator. The fixed text also joins
    // them when they stood apart in the source.
    if (written == starEquals) return TSQLOperator::CreateWithText(Context(), u"*=");
    if (written == equalsStar) return TSQLOperator::CreateWithText(Context(), u"=*");
    // Any other operator is one token, so its text is taken unchanged, as with <> or >=.
    return TSQLOperator::CreateWithText(Context(), std::u16string(FirstToken(view).Text));
}

} // namespace velmar

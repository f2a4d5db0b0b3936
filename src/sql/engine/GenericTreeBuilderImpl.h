/*
 * Turns parse records into syntax tree nodes for productions that several SQL grammars share. A
 * method reads the constructs and decisions of one record by the names in the dialect's grammar
 * and hands nested productions to other builders, mostly through Self(), so that the dialect's
 * versions take part. Conditions go down from OR through AND and NOT to the predicate; a primary
 * goes by its chosen branch to an operand builder. Where a level was passed through, the view
 * belongs to a lower production, so the condition and primary builders check which production they
 * hold before they read its constructs.
 */
#pragma once

// The member definitions of TacGenericTreeBuilder, for the one source of a dialect's builder that instantiates
// it (template class TacGenericTreeBuilder<ItsBuilder>).

#include "sql/engine/GenericTreeBuilder.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

template <class Builder>
TastPtr<TSQLSubSelectStatement>
TacGenericTreeBuilder<Builder>::MakeSubSelectStatement(const TacRecordView& view) const {
    using P = typename Builder::Grammar::SubSelectStatement;
    TastPtr<TSQLSubSelectStatement> statement = New<TSQLSubSelectStatement>();
    Self().MakeSubQueryExpressions(view.Sub(P::Queries), *statement);
    // A query without ORDER BY leaves the field unset; the construct is opened only after Taken
    // has confirmed that it was written.
    if (view.Taken(P::OrderBy))
        statement->OrderBy.Reset(Self().MakeOrderByClause(view.Construct(P::OrderBy).Sub(P::Clause)));
    return statement;
}

// The set operator as written.
template <class Builder>
void TacGenericTreeBuilder<Builder>::SetOperator(const TacRecordView& round, TSQLSubQueryExpression& query) const {
    // A round begins with its operator, so for UNION ALL the text is taken from UNION, and ALL
    // shows only in the flag.
    query.OperatorText = FirstToken(round).Text;
    query.All = round.Taken(Builder::Grammar::SubQueryExpressions::All);
}

template <class Builder>
TastPtr<TSQLSelectItem> TacGenericTreeBuilder<Builder>::SelectItem(const TacRecordView& view,
                                                                   AliasProduction makeAlias) const {
    using P = typename Builder::Grammar::SelectItem;
    const TacRecordView branch = view.Construct(P::Form);
    // The branch the parser chose decides the node type; the names read inside a case belong to
    // that branch alone.
    switch (branch.Decision()) {
    case P::Star: return New<TSQLSelectItemAllColumns>();
    case P::Equals: {
        // The alias node is made here because its type records the form: this one for "total =
        // price", TSQLAliasExpressionAlias for "price AS total". The dialect's production only
        // fills it in.
        TastPtr<TSQLAliasEqualsExpression> alias = New<TSQLAliasEqualsExpression>();
        (Self().*makeAlias)(branch.Sub(P::EqualsAlias), *alias);
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(Self().MakeExpression(branch.Sub(P::EqualsValue)));
        item->Alias.Reset(std::move(alias));
        return item;
    }
    case P::TableStar: {
        TastPtr<TSQLSelectItemAllTableColumns> item = New<TSQLSelectItemAllTableColumns>();
        item->Table.Reset(Self().MakeDatabaseObject(branch.Sub(P::Table)));
        return item;
    }
    // An expression with or without an alias. For "price" the Alias field stays unset.
    default: {
        TastPtr<TSQLSelectItemExpression> item = New<TSQLSelectItemExpression>();
        item->Expression.Reset(Self().MakeExpression(branch.Sub(P::Value)));
        if (branch.Taken(P::Aliased)) {
            const TacRecordView aliasPart = branch.Construct(P::Aliased);
            TastPtr<TSQLAliasExpressionAlias> alias = New<TSQLAliasExpressionAlias>();
            // Both "price AS p" and "price p" give the same node type; AsWritten is true for the
            // first and false for the second, so the difference is not lost.
            alias->AsWritten = aliasPart.Taken(P::As);
            (Self().*makeAlias)(aliasPart.Sub(P::Alias), *alias);
            item->Alias.Reset(std::move(alias));
        }
        return item;
    }
    }
}

template <class Builder>
TastPtr<TastTokenIdentifier> TacGenericTreeBuilder<Builder>::MakeIdentifier(const TacRecordView& view) const {
    using P = typename Builder::Grammar::Identifier;
    const TacRecordView branch = view.Construct(P::Kind);
    // A non-reserved word serving as a name has its token one production further down and counts
    // as unquoted.
    if (branch.Decision() == P::NonReserved)
        return Identifier(Self().MakeNonReservedWord(branch.Sub(P::Word)), false, u"", u"");
    // Quoted and plain names share this call and its delimiters; only the flag tells them apart.
    return Identifier(branch.Token(P::Name), branch.Decision() == P::Quoted, u"\"", u"\"");
}

template <class Builder>
const TacToken& TacGenericTreeBuilder<Builder>::MakeNonReservedWord(const TacRecordView& view) const {
    // Which words qualify is settled by the grammar. Here the first token of the record is taken
    // without a further test.
    return FirstToken(view);
}

template <class Builder>
const typename TacGenericTreeBuilder<Builder>::ConditionProductions&
TacGenericTreeBuilder<Builder>::Conditions(const TacRecordView& view) {
    // Each Builder instantiation has its own copy, filled from the first view it meets. The
    // indices hold for that grammar only, so one Builder type must not be used with two grammars.
    static const ConditionProductions productions{ProductionIndex(view, "SearchCondition"),
                                                  ProductionIndex(view, "ExpressionAnd"),
                                                  ProductionIndex(view, "ExpressionNot")};
    return productions;
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionAnd(const TacRecordView& view) const {
    // With pass-through, a lone "a = 1" may arrive as the record of a lower level. It is then
    // handed down unchanged, and no AND node is made around a single factor.
    if (view.Production() != Conditions(view).And) return Self().MakeExpressionNot(view);
    return Collect<TSQLExpressionAnd>(view,
                                      [&](const TacRecordView& factor) { return Self().MakeExpressionNot(factor); });
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeExpressionNot(const TacRecordView& view) const {
    // This is the lowest level of the chain, so a record that is not ExpressionNot's own is taken
    // to be the predicate.
    if (view.Production() != Conditions(view).Not) return MakePredicate(view);
    return NotChain(view, PrefixLabelsOf<typename Builder::Grammar::ExpressionNot>(),
                    [&](const TacRecordView& predicate) { return MakePredicate(predicate); });
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::Primary(const TacRecordView& view,
                                                                    std::string_view production,
                                                                    ExpressionProduction makeFunction,
                                                                    ExpressionProduction makeValueFunction) const {
    using P = typename Builder::PrimaryNames;
    // Looked up once per Builder instantiation, from the first call's view and production name;
    // later calls must therefore pass the same name.
    static const LoneBranches lone = LoneProductionBranches(view, production);
    // This test has to come before the Form construct is opened: the record of, say, a lone column
    // is the column production's own and has no such construct. A negative answer means that the
    // view is the primary's own record.
    if (const int passed = lone.Of(view); passed >= 0)
        return PrimaryOperand(passed, view, makeFunction, makeValueFunction);
    const TacRecordView branch = view.Construct(P::Form);
    const int form = branch.Decision();
    if (form == P::Parameter || form == P::Named) {
        TastPtr<TSQLExpressionParameter> parameter = New<TSQLExpressionParameter>();
        const bool question = form == P::Parameter;
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(Context(), question ? u"?" : u":"));
        const TacRecordView name = branch.Construct(question ? P::Number : P::Naming);
        // The name part depends on the form: "?" leaves Name unset, "?3" gives the number token 3,
        // ":total" gives the name as written and ":2" gives the number token 2. Decision is asked
        // only for the colon form, since the number after "?" is an option and not a choice.
        if (!question && name.Decision() == P::ByName)
            parameter->Name.Reset(NameAsWritten(name.Sub(P::Name)));
        else if (!name.Empty())
            parameter->Name.Reset(NewToken<TastTokenNumber>(Context(), std::u16string(name.Text(P::Index))));
        return parameter;
    }
    // Brackets and subqueries are settled here because their branches name their content Inner and
    // Query, while the remaining branches hold it as Operand.
    if (form == P::Brackets) return Brackets(Self().MakeExpression(branch.Sub(P::Inner)));
    if (form == P::SubQuery) return ScalarSubQuery(branch.Sub(P::Query));
    // A branch read from the primary's own record joins the path of a passed-through one here, so
    // both give the same node.
    return PrimaryOperand(form, branch.Sub(P::Operand), makeFunction, makeValueFunction);
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::PrimaryOperand(int branch, const TacRecordView& view, ExpressionProduction makeFunction,
                                               ExpressionProduction makeValueFunction) const {
    using P = typename Builder::PrimaryNames;
    if (branch == P::Constant) return Self().MakeExpressionConstant(view);
    if (branch == P::Column) return ColumnOperand(Self().MakeObjectColumn(view));
    if (branch == P::Function) return (Self().*makeFunction)(view);
    if (branch == P::Case) return Self().MakeExpressionCaseFunction(view);
    if (branch == P::Cast) {
        using C = typename Builder::Grammar::ExpressionCast;
        return MakeCast(view, C::Value, C::Type);
    }
    // Names without a ValueFunction member drop this test at compile time, which is why such a
    // dialect can pass nullptr: the pointer is then never called.
    if constexpr (requires { P::ValueFunction; })
        if (branch == P::ValueFunction) return (Self().*makeValueFunction)(view);
    // Substring is what remains after the tests above, so a branch added to the names needs its
    // own test before this line.
    return Self().MakeExpressionFunctionSubString(view);
}

template <class Builder>
TastPtr<TSQLObjectColumn> TacGenericTreeBuilder<Builder>::MakeObjectColumn(const TacRecordView& view) const {
    return DottedName<TSQLObjectColumn>(view, [&](const TacRecordView& part) { return Self().MakeIdentifier(part); });
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::MakeExpressionCaseFunction(const TacRecordView& view) const {
    using P = typename Builder::Grammar::ExpressionCaseFunction;
    // Holds a pair whose WHEN part has been read and whose THEN part has not; null between pairs.
    TastPtr<TSQLCaseFunctionItem> item;
    TastPtr<TSQLExpressionCaseFunction> function = New<TSQLExpressionCaseFunction>();
    const TacRecordView form = view.Construct(P::Form);
    const bool searched = form.Decision() == P::Searched;
    // The parts are told apart by position alone. "CASE x WHEN 1 THEN 5 WHEN 2 THEN 6 END" gives
    // x, 1, 5, 2, 6: x becomes the subject, 1 opens a pair and 5 closes it, then 2 and 6 do the
    // same. A searched CASE has no subject, so its first part already opens a pair.
    ForEachProduction(form, [&](const TacRecordView& part) {
        if (!searched && !function->Subject) {
            function->Subject.Reset(Self().MakeExpression(part));
        } else if (!item) {
            item = New<TSQLCaseFunctionItem>();
            // A searched CASE tests a condition after WHEN, the other form a value to compare with
            // the subject.
            item->WhenValue.Reset(searched ? Self().MakeSearchCondition(part) : Self().MakeExpression(part));
        } else {
            item->ThenValue.Reset(Self().MakeExpression(part));
            // Moving the pair out empties item, which makes the next part a WHEN again.
            function->Add(std::move(item));
        }
    });
    // ELSE is read from its own construct, apart from the alternating parts. Without it ElseValue
    // stays unset.
    if (view.Taken(P::ElseBranch))
        function->ElseValue.Reset(Self().MakeExpression(view.Construct(P::ElseBranch).Sub(P::Else)));
    return function;
}

template <class Builder>
TastPtr<TSQLExpressionItem>
TacGenericTreeBuilder<Builder>::MakeExpressionFunctionSubString(const TacRecordView& view) const {
    TastPtr<TSQLExpressionFunctionSubString> function = New<TSQLExpressionFunctionSubString>();
    // The arguments go into one list, each built as a full expression by the dialect; this method
    // records nothing of the words between them.
    function->Arguments.Reset(ListOf<TSQLExpressionsList>(
        view, [&](const TacRecordView& argument) { return Self().MakeExpression(argument); }));
    return function;
}

template <class Builder>
TastPtr<TastTokenString> TacGenericTreeBuilder<Builder>::MakeTokenString(const TacRecordView& view) const {
    return TokenWithText<TastTokenString>(view, Builder::Grammar::TokenString::Text);
}

template <class Builder>
TastPtr<TSQLExpressionItem> TacGenericTreeBuilder<Builder>::MakeSearchCondition(const TacRecordView& view) const {
    // Recursion returns to this point, since a searched CASE inside a predicate builds its
    // conditions here again. Both the handed-down record and the OR list run inside Descend.
    return Descend([&] {
        if (view.Production() != Conditions(view).Or) return Self().MakeExpressionAnd(view);
        // For "a = 1 OR b = 2 AND c = 3" the OR node gets two terms, and the second is built as an
        // AND of two factors.
        return Collect<TSQLExpressionOr>(view,
                                         [&](const TacRecordView& term) { return Self().MakeExpressionAnd(term); });
    });
}

} // namespace velmar

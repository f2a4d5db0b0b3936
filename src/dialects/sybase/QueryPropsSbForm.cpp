/*
 * Moves the select mode and row limit of one SELECT between the query tree and the form's plain
 * fields. LoadProperties finds the SELECT and its extender and keeps both pointers for
 * SaveProperties, so a load has to come before a save. TopCount and StartingAt turn the entry
 * texts into nodes: validation calls them for their errors alone, saving calls them again for the
 * nodes.
 */
#include "dialects/sybase/QueryPropsSbForm.h"

#include "dialects/sybase/SybaseExtenders.h"
#include "querybuilder/QueryPropsCountEntry.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar::sybase {

bool TacQueryPropsSbForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsSbForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The cast to a reference throws std::bad_cast for any other object; Edits is the test that
    // keeps such objects away from the form.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    selectExtender_ = selectExpression_ != nullptr
                          ? NodeAs<TSybaseSubQuerySelectExpressionExtender>(selectExpression_->Extender.Get())
                          : nullptr;
    SelectType = LoadSelectType(selectExpression_, false);
    LoadFetch();
}

void TacQueryPropsSbForm::LoadFetch() {
    const TSQLSubQueryTopPart* clause = selectExtender_ != nullptr ? selectExtender_->TopClause.Get() : nullptr;
    const auto* top = clause != nullptr ? NodeAs<TSQLSubQueryTopRows>(*clause) : nullptr;
    // No clause, or no extender to hold one, reads as rbAllRecords, and so does a clause of any
    // class other than the two tested here.
    Fetch = clause == nullptr                                         ? rbAllRecords
            : NodeAs<TSQLSubQueryFirstSkipClause>(*clause) != nullptr ? rbFirst
            : top != nullptr                                          ? rbTop
                                                                      : rbAllRecords;
    // rbTop is chosen only when top is not null, so top may be dereferenced below. With the other
    // choices the entry texts keep what they held, u"0" on a new form.
    if (Fetch != rbTop) return;
    TacBaseSQLContext& context = *SQLContext();
    eTop = top->RowCount ? top->RowCount->GetSQLText(context.DefaultPrinter()) : std::u16string();
    cbStartingAt = static_cast<bool>(top->StartAt);
    if (cbStartingAt) eStartingAt = top->StartAt->GetSQLText(context.DefaultPrinter());
}

TastPtr<TSQLExpressionItem> TacQueryPropsSbForm::TopCount() const {
    return QueryPropsCountEntry(*SQLContext(), eTop, "TOP");
}

// The server reads only an integer after STARTING AT: no sign, no expression.
TastPtr<TSQLExpressionItem> TacQueryPropsSbForm::StartingAt() const {
    // Checked before parsing, because the parser also takes expressions: 1+2 would parse, but it
    // is not written in digits alone.
    QueryPropsDigitsEntry(eStartingAt, "STARTING AT");
    return NodeCast<TSQLExpressionItem>(SQLContext()->ParseExpression(eStartingAt));
}

void TacQueryPropsSbForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    if (Fetch != rbTop) return;
    TopCount();
    if (cbStartingAt) StartingAt();
}

void TacQueryPropsSbForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    TastPtr<TSQLExpressionItem> rowCount = Fetch == rbTop ? TopCount() : nullptr;
    TastPtr<TSQLExpressionItem> startingAt = Fetch == rbTop && cbStartingAt ? StartingAt() : nullptr;

    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
    if (selectExtender_ != nullptr) SaveFetch(std::move(rowCount), std::move(startingAt));
}

// A TOP is kept and refilled, any other clause replaced. FIRST takes no count here, so it is always a new clause.
void TacQueryPropsSbForm::SaveFetch(TastPtr<TSQLExpressionItem> rowCount, TastPtr<TSQLExpressionItem> startingAt) {
    TastChild<TSQLSubQueryTopPart>& clause = selectExtender_->TopClause;
    switch (Fetch) {
    case rbAllRecords: clause.Reset(); break;
    case rbFirst: clause.Reset(NewNode<TSQLSubQueryFirstSkipClause>(*SQLContext())); break;
    case rbTop: {
        // Compares the exact class, so a node of a class derived from TSQLSubQueryTopRows is
        // replaced as well.
        if (!clause || &clause->ClassType() != &TSQLSubQueryTopRows::StaticClass())
            clause.Reset(NewNode<TSQLSubQueryTopRows>(*SQLContext()));
        auto& top = NodeCast<TSQLSubQueryTopRows>(*clause);
        top.RowCount.Reset(std::move(rowCount));
        // A null startingAt, from an unticked box, clears the old value: TOP 5 STARTING AT 3
        // becomes TOP 5.
        top.StartAt.Reset(std::move(startingAt));
        break;
    }
    }
}

} // namespace velmar::sybase

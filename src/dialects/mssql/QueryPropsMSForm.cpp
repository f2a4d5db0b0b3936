/*
 * Moves the select mode, TOP, INTO and GROUP BY settings of one union sub-query between its syntax
 * tree and plain control fields. LoadProperties finds the tree nodes, keeps raw pointers to them
 * and fills the fields. ValidateProperties parses the ticked entries just to let them raise, and
 * SaveProperties parses them again and writes through the same pointers. Loading therefore has to
 * come first, and the nodes must stay alive until the save is done.
 */
#include "dialects/mssql/QueryPropsMSForm.h"

#include "dialects/mssql/MSSQLExtenders.h"
#include "querybuilder/QueryPropsCountEntry.h"
#include "querybuilder/QueryPropsNameEntry.h"
#include "querybuilder/QueryPropsTopClause.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar::mssql {

bool TacQueryPropsMSForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsMSForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The cast to a reference throws std::bad_cast for any other kind of object; Edits accepts
    // exactly the objects for which it succeeds.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    selectExtender_ = selectExpression_ != nullptr
                          ? NodeAs<TMSSQLSubQuerySelectExpressionExtender>(selectExpression_->Extender.Get())
                          : nullptr;
    TSQLGroupByList* groupBy = unionSubQuery.SelectList().GroupByList();
    groupByExtender_ = groupBy != nullptr ? NodeAs<TMSSQLGroupByListExtender>(groupBy->Extender.Get()) : nullptr;

    SelectType = LoadSelectType(selectExpression_, false);
    LoadTop();
    LoadInto();
    LoadGroupBy();
}

void TacQueryPropsMSForm::LoadTop() {
    const TSQLSubQueryTopRows* top = selectExtender_ != nullptr ? selectExtender_->Top.Get() : nullptr;
    cbTop = top != nullptr;
    // The remaining TOP fields keep their values, so on a fresh form a user who ticks TOP starts
    // from the count "0".
    if (top == nullptr) return;
    cbTopPercent = NodeAs<TSQLSubQueryTopPercent>(*top) != nullptr;
    cbTopWithTies = static_cast<bool>(top->WithTies);
    if (top->RowCount) eTop = top->RowCount->GetSQLText(SQLContext()->DefaultPrinter());
}

void TacQueryPropsMSForm::LoadInto() {
    const TacBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    pIntoVisible = provider == nullptr || !provider->DenyIntoClause();
    // cbInto and eInto stay as they were; validating and saving test pIntoVisible first, so a
    // hidden entry is not parsed.
    if (!pIntoVisible) return;
    TSQLQualifiedName* into = selectExtender_ != nullptr ? selectExtender_->Into.Get() : nullptr;
    cbInto = into != nullptr;
    if (into != nullptr) eInto = into->GetSQLText(SQLContext()->DefaultPrinter());
}

void TacQueryPropsMSForm::LoadGroupBy() {
    cbGroupByAll = groupByExtender_ != nullptr && groupByExtender_->All;
    const TMSSQLGrouping grouping = groupByExtender_ != nullptr ? groupByExtender_->Grouping : TMSSQLGrouping::None;
    switch (grouping) {
    case TMSSQLGrouping::Cube: cbGroupByWith = gwCube; break;
    case TMSSQLGrouping::Rollup: cbGroupByWith = gwRollup; break;
    default: cbGroupByWith = gwNone;
    }
}

// The server reads a variable after TOP only in brackets.
TastPtr<TSQLExpressionItem> TacQueryPropsMSForm::TopCount() const {
    return QueryPropsCountEntry(*SQLContext(), eTop, "TOP", TCountStandsAlone::NumberOnly);
}

TastPtr<TSQLQualifiedName> TacQueryPropsMSForm::IntoTarget() const {
    return QueryPropsNameEntry(*SQLContext(), eInto, "INTO");
}

void TacQueryPropsMSForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    // The parsed node is dropped: the call is made for the exception a bad entry raises.
    if (cbTop) TopCount();
    if (pIntoVisible && cbInto) IntoTarget();
}

void TacQueryPropsMSForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    TastPtr<TSQLExpressionItem> rowCount = cbTop ? TopCount() : nullptr;
    // With the panel visible, an unticked INTO gives null here, and the Reset below then removes
    // the query's target.
    TastPtr<TSQLQualifiedName> into = pIntoVisible && cbInto ? IntoTarget() : nullptr;

    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
    if (selectExtender_ != nullptr) {
        SaveTop(std::move(rowCount));
        // A hidden panel edits nothing: the target the query had stays.
        if (pIntoVisible) selectExtender_->Into.Reset(std::move(into));
    }
    if (groupByExtender_ != nullptr) {
        groupByExtender_->All = cbGroupByAll;
        // An index other than gwCube or gwRollup, such as the -1 of a combo box without a
        // selection, is saved as None.
        groupByExtender_->Grouping = cbGroupByWith == gwCube     ? TMSSQLGrouping::Cube
                                     : cbGroupByWith == gwRollup ? TMSSQLGrouping::Rollup
                                                                 : TMSSQLGrouping::None;
    }
}

// Needs a non-null selectExtender_, which SaveProperties checks before the call.
void TacQueryPropsMSForm::SaveTop(TastPtr<TSQLExpressionItem> rowCount) {
    TastChild<TSQLSubQueryTopRows>& top = selectExtender_->Top;
    if (!cbTop) {
        top.Reset();
        return;
    }
    // The child may be empty until this call, so WITH TIES, which dereferences it, is attached
    // afterwards.
    SaveTopClause(top, cbTopPercent, std::move(rowCount), *SQLContext());
    if (cbTopWithTies) top->WithTies.Reset(NewNode<TSQLSubQueryTopWithTies>(*SQLContext()));
}

} // namespace velmar::mssql

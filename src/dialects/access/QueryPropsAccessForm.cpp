/*
 * Carries the select mode, TOP and INTO of one Access SELECT from the syntax tree into plain
 * control fields and back. Loading looks up the select expression and its Access extender and
 * keeps raw pointers to both; saving writes through those same pointers, so a load has to come
 * first. Checking and saving read the TOP count and the INTO name with the same two helpers, so
 * both accept the same entries.
 */
#include "dialects/access/QueryPropsAccessForm.h"

#include "dialects/access/AccessExtenders.h"
#include "querybuilder/QueryPropsCountEntry.h"
#include "querybuilder/QueryPropsNameEntry.h"
#include "querybuilder/QueryPropsSelectType.h"
#include "querybuilder/QueryPropsTopClause.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar::access {

bool TacQueryPropsAccessForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

// The cast by reference throws std::bad_cast for an object that Edits refuses. The extender is
// found before the three loaders run, because TOP and INTO are read from it, while the select mode
// is read from the expression itself.
void TacQueryPropsAccessForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    selectExpression_ = dynamic_cast<TacUnionSubQuery&>(*EditedObject()).SelectExpression();
    selectExtender_ = selectExpression_ != nullptr
                          ? NodeAs<TAccessSubQuerySelectExpressionExtender>(selectExpression_->Extender.Get())
                          : nullptr;
    LoadSelectMode();
    LoadTop();
    LoadInto();
}

void TacQueryPropsAccessForm::LoadSelectMode() {
    switch (LoadSelectType(selectExpression_, false)) {
    case TQueryPropsSelectType::rbDistinct: SelectType = TSelectType::rbDistinct; break;
    case TQueryPropsSelectType::rbAll: SelectType = TSelectType::rbAll; break;
    // The shared loader has no value for DISTINCTROW, so its rbNone may still mean that mode. The
    // node is looked at again to tell the two apart.
    case TQueryPropsSelectType::rbNone:
        SelectType = NodeAs<TSQLSubQuerySelectModeDistinctRow>(
                         selectExpression_ != nullptr ? selectExpression_->SelectMode.Get() : nullptr) != nullptr
                         ? TSelectType::rbDistinctRow
                         : TSelectType::rbNone;
        break;
    }
}

// Without a TOP clause only cbTop is set, and the count and PERCENT fields keep the values they
// had. TOP 10 PERCENT ticks both boxes and puts the printed count, 10, into eTop.
void TacQueryPropsAccessForm::LoadTop() {
    const TSQLSubQueryTopRows* top = selectExtender_ != nullptr ? selectExtender_->Top.Get() : nullptr;
    cbTop = top != nullptr;
    if (top == nullptr) return;
    cbTopPercent = NodeAs<TSQLSubQueryTopPercent>(*top) != nullptr;
    if (top->RowCount) eTop = top->RowCount->GetSQLText(SQLContext()->DefaultPrinter());
}

void TacQueryPropsAccessForm::LoadInto() {
    const TacBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // A context without a provider counts as one that allows INTO.
    pIntoVisible = provider == nullptr || !provider->DenyIntoClause();
    if (!pIntoVisible) return;
    TSQLQualifiedName* into = selectExtender_ != nullptr ? selectExtender_->IntoTarget.Get() : nullptr;
    cbInto = into != nullptr;
    if (into != nullptr) eInto = into->GetSQLText(SQLContext()->DefaultPrinter());
}

TastPtr<TSQLExpressionItem> TacQueryPropsAccessForm::TopCount() const {
    return QueryPropsCountEntry(*SQLContext(), eTop, "TOP");
}

TastPtr<TSQLQualifiedName> TacQueryPropsAccessForm::IntoTarget() const {
    return QueryPropsNameEntry(*SQLContext(), eInto, "INTO");
}

// The parsed nodes are thrown away: the helpers are called for the exceptions they raise. An
// unticked box or a hidden INTO panel is not parsed, so leftover text there cannot block OK.
void TacQueryPropsAccessForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    if (cbTop) TopCount();
    if (pIntoVisible && cbInto) IntoTarget();
}

void TacQueryPropsAccessForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    TastPtr<TSQLExpressionItem> rowCount = cbTop ? TopCount() : nullptr;
    TastPtr<TSQLQualifiedName> into = pIntoVisible && cbInto ? IntoTarget() : nullptr;

    SaveSelectMode();
    // TOP and INTO live in the extender, so without one only the select mode is written.
    if (selectExtender_ == nullptr) return;
    if (cbTop)
        SaveTopClause(selectExtender_->Top, cbTopPercent, std::move(rowCount), *SQLContext());
    else
        selectExtender_->Top.Reset();
    // A hidden panel edits nothing: the target the query had stays.
    if (pIntoVisible) selectExtender_->IntoTarget.Reset(std::move(into));
}

// DISTINCTROW gets its node here, since the shared SaveSelectType has no value for it; the other
// three modes go through that function.
void TacQueryPropsAccessForm::SaveSelectMode() {
    if (selectExpression_ == nullptr) return;
    switch (SelectType) {
    case TSelectType::rbDistinctRow:
        selectExpression_->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinctRow>(*SQLContext()));
        return;
    case TSelectType::rbDistinct:
        return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbDistinct, *SQLContext());
    case TSelectType::rbAll: return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbAll, *SQLContext());
    case TSelectType::rbNone: return SaveSelectType(*selectExpression_, TQueryPropsSelectType::rbNone, *SQLContext());
    }
}

} // namespace velmar::access

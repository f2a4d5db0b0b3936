/*
 * Carries the select mode and the FIRST/SKIP clause between a union sub-query's SELECT and the
 * form's fields. LoadProperties must run first: it finds the SELECT and the field that holds the
 * clause and keeps plain pointers to both, which SaveProperties writes through, so the SELECT has
 * to outlive the form's use of it.
 */
#include "querybuilder/QueryPropsFirstSkipForm.h"

#include "querybuilder/QueryPropsCountEntry.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar {

namespace {

std::u16string EntryText(TacBaseSQLContext& context, const TastChild<TSQLExpressionItem>& count) {
    // A count that is not there shows as 0, the same text the fields start with.
    return count ? count->GetSQLText(context.DefaultPrinter()) : std::u16string(u"0");
}

} // namespace

bool TacQueryPropsFirstSkipForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsFirstSkipForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // A cast to a reference throws std::bad_cast for an object that Edits turns down.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    firstSkip_ = selectExpression_ != nullptr ? FirstSkipField(*selectExpression_) : nullptr;

    // With false, DISTINCTROW loads as rbNone.
    SelectType = LoadSelectType(selectExpression_, false);

    const TSQLSubQueryFirstSkipClause* clause = firstSkip_ != nullptr ? firstSkip_->Get() : nullptr;
    cbFirst = clause != nullptr;
    cbSkip = clause != nullptr && clause->SkipCount;
    if (clause == nullptr) return;
    eFirst = EntryText(*SQLContext(), clause->FirstCount);
    eSkip = EntryText(*SQLContext(), clause->SkipCount);
}

void TacQueryPropsFirstSkipForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    // SKIP depends on FIRST, so its entry is not checked while cbFirst is off, even if cbSkip is
    // on.
    if (!cbFirst) return;
    // The node is dropped; only the exception for a bad entry matters here.
    QueryPropsCountEntry(*SQLContext(), eFirst, "FIRST");
    if (cbSkip) QueryPropsCountEntry(*SQLContext(), eSkip, "SKIP");
}

void TacQueryPropsFirstSkipForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    if (firstSkip_ != nullptr) {
        if (cbFirst) {
            TastPtr<TSQLExpressionItem> first = QueryPropsCountEntry(*SQLContext(), eFirst, "FIRST");
            // A null skip clears SkipCount below when cbSkip is off.
            TastPtr<TSQLExpressionItem> skip = cbSkip ? QueryPropsCountEntry(*SQLContext(), eSkip, "SKIP") : nullptr;
            // A clause already there keeps its node and only gets new counts.
            if (!*firstSkip_) firstSkip_->Reset(NewNode<TSQLSubQueryFirstSkipClause>(*SQLContext()));
            (*firstSkip_)->FirstCount.Reset(std::move(first));
            (*firstSkip_)->SkipCount.Reset(std::move(skip));
        } else {
            // Removes the whole clause, its SKIP included.
            firstSkip_->Reset();
        }
    }
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
}

} // namespace velmar

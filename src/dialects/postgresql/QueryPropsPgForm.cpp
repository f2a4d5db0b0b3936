/*
 * Carries the select mode, the INTO clause, LIMIT and OFFSET between the syntax tree and the plain
 * fields a dialog edits. Loading looks up the tree nodes and keeps raw pointers to them, and
 * saving writes through those pointers, so a load must come first and the nodes must live until
 * the save. INTO hangs on the SELECT itself, while LIMIT and OFFSET hang on the statement of the
 * sub-query around it, so SELECTs with the same parent share them.
 */
#include "dialects/postgresql/QueryPropsPgForm.h"

#include "dialects/postgresql/PGSQLExtenders.h"
#include "querybuilder/QueryPropsNameEntry.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/StrToNumber.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/Limit.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <type_traits>

namespace velmar {

namespace {

// An unticked clause is removed and its count ignored. A ticked one is created only when absent:
// changing LIMIT 10 to 20 keeps the existing node and replaces its number.
template <class Clause>
void SaveCount(TastChild<Clause>& clause, bool ticked, std::int32_t count, TacBaseSQLContext& context) {
    if (!ticked) {
        clause.Reset();
        return;
    }
    if (!clause) clause.Reset(NewNode<Clause>(context));
    if constexpr (std::is_same_v<Clause, TSQLLimit>)
        clause->RowCount = count;
    else
        clause->Offset = count;
}

} // namespace

bool TacQueryPropsPgForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

void TacQueryPropsPgForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The reference cast throws std::bad_cast for an object that Edits turns down.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    intoExtender_ = selectExpression_ != nullptr
                        ? NodeAs<TPgSQLSubQuerySelectExpressionExtender>(selectExpression_->Extender.Get())
                        : nullptr;
    TacSubQuery* parent = unionSubQuery.ParentSubQuery();
    // Each link from the parent down to the extender may be null; the chain then ends in a null
    // limitExtender_, which loads as both boxes unticked.
    TSQLSubSelectStatement* stored = parent != nullptr ? parent->GetSubQueryExpression() : nullptr;
    limitExtender_ = stored != nullptr ? NodeAs<TPgSQLSubSelectStatementExtender>(stored->Extender.Get()) : nullptr;

    SelectType = LoadSelectType(selectExpression_, false);

    const TSQLLimit* limit = limitExtender_ != nullptr ? limitExtender_->LimitClause.Get() : nullptr;
    cbLimit = limit != nullptr;
    // The text is written only when the clause exists; otherwise the field keeps what it held.
    if (limit != nullptr) eLimit = IntToStr(limit->RowCount);
    const TSQLOffset* offset = limitExtender_ != nullptr ? limitExtender_->OffsetClause.Get() : nullptr;
    cbOffset = offset != nullptr;
    if (offset != nullptr) eOffset = IntToStr(offset->Offset);
    LoadInto();
}

void TacQueryPropsPgForm::LoadInto() {
    const TacBaseSyntaxProvider* syntax = SQLContext()->SyntaxProvider();
    // Without a syntax provider nothing denies INTO, so the panel is shown.
    pIntoVisible = syntax == nullptr || !syntax->DenyIntoClause();
    if (!pIntoVisible) return;
    TPgSQLSelectIntoClause* into = intoExtender_ != nullptr ? intoExtender_->IntoClause.Get() : nullptr;
    checkIntoClause = into != nullptr;
    checkTemporary = into != nullptr && into->Temporary;
    editTableName = into != nullptr && into->TableName ? into->TableName->GetSQLText(SQLContext()->DefaultPrinter())
                                                       : std::u16string();
}

void TacQueryPropsPgForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    ValidateSeparateClauses();
    // The parsed name is thrown away: the call is made for the exception it raises on a bad name,
    // and SaveInto parses the text again.
    if (pIntoVisible && checkIntoClause) QueryPropsNameEntry(*SQLContext(), editTableName, "INTO TABLE");
}

void TacQueryPropsPgForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    // The limits go before the select mode and INTO because a bad number throws here, before
    // either of those is touched.
    SaveLimitAndOffset();
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
    SaveInto();
}

void TacQueryPropsPgForm::SaveLimitAndOffset() {
    if (limitExtender_ == nullptr) return;
    // Both are converted before the query changes, so that a bad entry leaves it as it was.
    const std::int32_t rowCount = cbLimit ? NonNegativeEntry(eLimit, "LIMIT") : 0;
    // The text of an unticked box is never parsed, so "abc" left in a disabled field raises
    // nothing.
    const std::int32_t offset = cbOffset ? NonNegativeEntry(eOffset, "OFFSET") : 0;
    SaveCount(limitExtender_->LimitClause, cbLimit, rowCount, *SQLContext());
    SaveCount(limitExtender_->OffsetClause, cbOffset, offset, *SQLContext());
}

// A hidden panel edits nothing: the clause the query had stays.
void TacQueryPropsPgForm::SaveInto() {
    if (intoExtender_ == nullptr || !pIntoVisible) return;
    if (!checkIntoClause) {
        intoExtender_->IntoClause.Reset();
        return;
    }
    // The name is parsed before the new clause is built, so a refused name throws while the old
    // clause is still in place. On success the whole clause is replaced, not edited.
    TastPtr<TSQLQualifiedName> name = QueryPropsNameEntry(*SQLContext(), editTableName, "INTO TABLE");
    auto into = NewNode<TPgSQLSelectIntoClause>(*SQLContext());
    into->Temporary = checkTemporary;
    into->TableName.Reset(std::move(name));
    intoExtender_->IntoClause.Reset(std::move(into));
}

} // namespace velmar

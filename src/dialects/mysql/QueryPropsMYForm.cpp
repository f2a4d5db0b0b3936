/*
 * Copies the MySQL-specific parts of one SELECT from its syntax tree into the fields of a
 * properties form, and writes the edited fields back. Loading must come first: it looks up the
 * select expression, its MySQL extender and the GROUP BY extender, and saving writes through those
 * same members. Where one of them is null, the steps that depend on it are skipped in both
 * directions. Options, INTO, LIMIT and locking hang on the select extender, while WITH ROLLUP
 * hangs on the GROUP BY one.
 */
#include "dialects/mysql/QueryPropsMYForm.h"

#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLSelectIntoFile.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

using TOption = TMYSQLSelectOption;

// A string literal's entry: its inside without the quotes and with doubled quotes single again.
std::string Unquoted(const TastTokenString* text) {
    // A null token gives an empty entry. For example, the literal 'it''s' becomes it's.
    return text == nullptr ? std::string() : Utf16ToUtf8(UnquoteSQLString(text->Text()));
}

// A FIELDS or LINES option: the box shows whether it is there, the entry its text or, when absent, the
// given text.
void LoadString(const TastTokenString* text, bool& ticked, std::string& entry, const std::string& absent = {}) {
    ticked = text != nullptr;
    // An option present with an empty literal is ticked with an empty entry, so the box, not the
    // text, tells present from absent.
    entry = ticked ? Unquoted(text) : absent;
}

} // namespace

bool TacQueryPropsMYForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

// Looks for the MySQL provider directly, then behind an automatic provider that has already
// detected a dialect. The result is null for no provider, an undetected dialect or a dialect other
// than MySQL, so callers must test it.
TacMYSQLSyntaxProvider* TacQueryPropsMYForm::FindProvider(TacBaseSQLContext& context) {
    TacBaseSyntaxProvider* provider = context.SyntaxProvider();
    if (auto* mysql = dynamic_cast<TacMYSQLSyntaxProvider*>(provider)) return mysql;
    auto* automatic = dynamic_cast<TacAutoSyntaxProvider*>(provider);
    if (automatic == nullptr || !automatic->HasDetectedProvider()) return nullptr;
    return dynamic_cast<TacMYSQLSyntaxProvider*>(&automatic->GetActiveProvider());
}

void TacQueryPropsMYForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The cast to a reference throws std::bad_cast for another kind of object, so the form must be
    // given only objects that Edits accepts.
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    extender_ = selectExpression_ != nullptr
                    ? NodeAs<TMYSQLSubQuerySelectExpressionExtender>(selectExpression_->Extender.Get())
                    : nullptr;
    TSQLGroupByList* groupBy = unionSubQuery.SelectList().GroupByList();
    groupByExtender_ = groupBy != nullptr ? NodeAs<TMYSQLGroupByListExtender>(groupBy->Extender.Get()) : nullptr;
    const TacMYSQLSyntaxProvider* provider = FindProvider(*SQLContext());
    // The comparison is strict: 40000 leaves the flag false and 40001 sets it. Without a MySQL
    // provider the version is unknown and the flag is false too.
    calcFoundRowsEnabled_ = provider != nullptr && provider->ServerVersionNumber() > 40000;

    SelectType = LoadSelectType(selectExpression_, true);
    LoadOptions();
    LoadInto();
    cbGroupByWithRollup = groupByExtender_ != nullptr && groupByExtender_->WithRollup;
    LoadLimitClause(extender_ != nullptr ? extender_->LimitClause.Get() : nullptr);
    const TMYSQLLockMode lock = extender_ != nullptr ? extender_->LockMode : TMYSQLLockMode::None;
    cbLock = lock != TMYSQLLockMode::None;
    // With no lock the earlier LockType stays, which does not matter on saving because cbLock is
    // tested first.
    if (cbLock)
        LockType = lock == TMYSQLLockMode::LockInShareMode ? TLockType::rbLockInShareMode : TLockType::rbLockForUpdate;
}

void TacQueryPropsMYForm::LoadOptions() {
    if (extender_ == nullptr) return;
    cbHighPriority = extender_->HasOption(TOption::HighPriority);
    cbStraightJoin = extender_->HasOption(TOption::StraightJoin);
    cbSmallResult = extender_->HasOption(TOption::SmallResult);
    cbBigResult = extender_->HasOption(TOption::BigResult);
    cbBufferResult = extender_->HasOption(TOption::BufferResult);
    cbCalcFoundRows = extender_->HasOption(TOption::CalcFoundRows);
    // Two options of the tree share one box and one choice. If both are set, Cache wins here, and
    // the next save then clears NoCache.
    cbCacheOp = extender_->HasOption(TOption::Cache) || extender_->HasOption(TOption::NoCache);
    if (cbCacheOp) CacheType = extender_->HasOption(TOption::Cache) ? TCacheType::rbCache : TCacheType::rbNoCache;
}

void TacQueryPropsMYForm::LoadInto() {
    const TacBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    // Only a provider that denies the clause hides the page; having no provider at all shows it.
    tsSelectIntoShown = provider == nullptr || !provider->DenyIntoClause();
    if (!tsSelectIntoShown || extender_ == nullptr) return;
    TMYSQLSelectIntoFile* into = extender_->IntoClause.Get();
    cbInto = into != nullptr;
    if (!cbInto) return;
    if (const auto* outfile = NodeAs<TMYSQLSelectIntoOutfile>(into)) {
        IntoType = TIntoType::rbOutFile;
        LoadString(outfile->FieldsTerminatedBy.Get(), cbFTerminated, eFTerm);
        LoadString(outfile->FieldsEnclosedBy.Get(), cbFEnclosed, eFEnc);
        // The C++ literal is two backslashes, which inside a MySQL string stand for one, the
        // server's default escape character. The box stays unticked, so this text is not written
        // unless the user ticks it.
        LoadString(outfile->FieldsEscapedBy.Get(), cbFEscaped, eFEsc, "\\\\");
        LoadString(outfile->LinesStartingBy.Get(), cbRStarting, eRStart);
        LoadString(outfile->LinesTerminatedBy.Get(), cbRTerminated, eRTerm);
        cbFEnclosedOpt = outfile->Optionally;
    } else {
        IntoType = TIntoType::rbDumpFile;
    }
    // The file name belongs to the common base node, so both forms of the clause share this step.
    eFileName = Unquoted(into->FileName.Get());
}

void TacQueryPropsMYForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    ValidateLimitClause();
}

void TacQueryPropsMYForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    // The select type needs just the expression, so it is saved even when there is no extender.
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
    if (extender_ != nullptr) {
        SaveOptions();
        SaveInto();
        // An offset keeps either form it was read in.
        SaveLimitClause(extender_->LimitClause, *SQLContext(), OffsetFirst::Kept);
        extender_->LockMode = !cbLock                                  ? TMYSQLLockMode::None
                              : LockType == TLockType::rbLockForUpdate ? TMYSQLLockMode::ForUpdate
                                                                       : TMYSQLLockMode::LockInShareMode;
    }
    if (groupByExtender_ != nullptr) groupByExtender_->WithRollup = cbGroupByWithRollup;
}

void TacQueryPropsMYForm::SaveOptions() {
    extender_->SetOption(TOption::HighPriority, cbHighPriority);
    extender_->SetOption(TOption::BigResult, cbBigResult);
    extender_->SetOption(TOption::BufferResult, cbBufferResult);
    extender_->SetOption(TOption::StraightJoin, cbStraightJoin);
    extender_->SetOption(TOption::SmallResult, cbSmallResult);
    extender_->SetOption(TOption::CalcFoundRows, cbCalcFoundRows);
    // The two conditions exclude each other, so at most one cache option is set, and an unticked
    // box clears both.
    extender_->SetOption(TOption::Cache, cbCacheOp && CacheType == TCacheType::rbCache);
    extender_->SetOption(TOption::NoCache, cbCacheOp && CacheType == TCacheType::rbNoCache);
}

// Returns null for an unticked option, so the Reset that receives it leaves the option absent. A
// ticked box with an empty entry still yields an empty literal, matching what LoadString reads.
TastPtr<TastTokenString> TacQueryPropsMYForm::NewString(bool ticked, const std::string& entry) const {
    if (!ticked) return nullptr;
    return NewToken<TastTokenString>(*SQLContext(), QuoteSQLString(Utf8ToUtf16(entry)));
}

// Without the page, the clause the SELECT has is kept: the user could not see or change it.
void TacQueryPropsMYForm::SaveInto() {
    if (!tsSelectIntoShown) return;
    // The clause is rebuilt from the form rather than edited in place, which lets the user switch
    // between the two file kinds. Stopping after this reset is how an unticked box removes the
    // clause.
    extender_->IntoClause.Reset();
    if (!cbInto) return;
    TastPtr<TMYSQLSelectIntoFile> into;
    if (IntoType == TIntoType::rbOutFile) {
        TastPtr<TMYSQLSelectIntoOutfile> outfile = NewNode<TMYSQLSelectIntoOutfile>(*SQLContext());
        outfile->FieldsTerminatedBy.Reset(NewString(cbFTerminated, eFTerm));
        outfile->FieldsEnclosedBy.Reset(NewString(cbFEnclosed, eFEnc));
        outfile->FieldsEscapedBy.Reset(NewString(cbFEscaped, eFEsc));
        outfile->LinesStartingBy.Reset(NewString(cbRStarting, eRStart));
        outfile->LinesTerminatedBy.Reset(NewString(cbRTerminated, eRTerm));
        outfile->Optionally = cbFEnclosedOpt;
        // The move leaves outfile empty, so its own options must be filled in before this line.
        into = std::move(outfile);
    } else {
        into = NewNode<TMYSQLSelectIntoDumpFile>(*SQLContext());
    }
    // The name is passed as ticked because a clause always gets a file name literal, even an empty
    // one.
    into->FileName.Reset(NewString(true, eFileName));
    extender_->IntoClause.Reset(std::move(into));
}

} // namespace velmar

#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/LimitEntries.h"
#include "sql/QBPropertiesForm.h"
#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {

class TacMYSQLSyntaxProvider;
class TacQueryBuilderControlOwner;
class TastTokenString;
class TMYSQLGroupByListExtender;
class TMYSQLSubQuerySelectExpressionExtender;
class TSQLSubQuerySelectExpression;

// The model of the MySQL query-properties dialog for one SELECT of a union: its select mode, SELECT
// options, INTO OUTFILE / DUMPFILE, LIMIT and OFFSET, lock mode and WITH ROLLUP, edited in place in the MySQL
// extenders. The view shows the control fields below, keeps them up to date while the user edits and
// implements ShowModal; the enabling rules are the ...Enabled answers.
class TacQueryPropsMYForm : public TacQBPropertiesForm, public TacLimitEntries {
public:
    using TSelectType = TQueryPropsSelectType;
    enum class TCacheType { rbCache, rbNoCache };
    enum class TLockType { rbLockForUpdate, rbLockInShareMode };
    enum class TIntoType { rbOutFile, rbDumpFile };

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    // General.
    TSelectType SelectType = TSelectType::rbNone;
    bool cbGroupByWithRollup = false;
    bool cbLock = false;
    TLockType LockType = TLockType::rbLockForUpdate;

    // INTO Clause; the page is absent while the provider denies INTO.
    bool tsSelectIntoShown = true;
    bool cbInto = false;
    std::string eFileName = "filename.dat";
    TIntoType IntoType = TIntoType::rbOutFile;
    bool cbFTerminated = false;
    std::string eFTerm = "\\t";
    bool cbFEnclosed = false;
    std::string eFEnc;
    bool cbFEnclosedOpt = false;
    bool cbFEscaped = false;
    std::string eFEsc = "\\\\";
    bool cbRStarting = false;
    std::string eRStart;
    bool cbRTerminated = false;
    std::string eRTerm = "\\n";

    // Options.
    bool cbHighPriority = false;
    bool cbStraightJoin = false;
    bool cbBigResult = false;
    bool cbBufferResult = false;
    bool cbSmallResult = false;
    bool cbCalcFoundRows = false;
    bool cbCacheOp = false;
    TCacheType CacheType = TCacheType::rbCache;

    // SQL_CALC_FOUND_ROWS needs a MySQL server above 4.0.0 behind the context.
    bool cbCalcFoundRowsEnabled() const { return calcFoundRowsEnabled_; }
    bool eLimitEnabled() const { return cbLimit; }
    bool cbOffsetEnabled() const { return cbLimit; }
    bool eOffsetEnabled() const { return cbLimit && cbOffset; }
    bool LockTypeEnabled() const { return cbLock; }
    bool CacheTypeEnabled() const { return cbCacheOp; }
    bool IntoTypeEnabled() const { return cbInto; }
    bool eFileNameEnabled() const { return cbInto; }
    // The FIELDS and LINES boxes: only for OUTFILE.
    bool OutfileOptionsEnabled() const { return cbInto && IntoType == TIntoType::rbOutFile; }
    bool eFTermEnabled() const { return OutfileOptionsEnabled() && cbFTerminated; }
    bool eFEncEnabled() const { return OutfileOptionsEnabled() && cbFEnclosed; }
    bool cbFEnclosedOptEnabled() const { return eFEncEnabled(); }
    bool eFEscEnabled() const { return OutfileOptionsEnabled() && cbFEscaped; }
    bool eRStartEnabled() const { return OutfileOptionsEnabled() && cbRStarting; }
    bool eRTermEnabled() const { return OutfileOptionsEnabled() && cbRTerminated; }

    // The MySQL provider of the context: its own, or the one an automatic provider detected; null for none.
    static TacMYSQLSyntaxProvider* FindProvider(TacBaseSQLContext& context);

protected:
    void LoadProperties() override;
    void SaveProperties() override;
    // Raises EConvertError for a ticked LIMIT or OFFSET that is not a 32-bit integer or is negative.
    void ValidateProperties() override;

private:
    void LoadOptions();
    void LoadInto();
    void SaveOptions();
    void SaveInto();
    // A string literal holding the entry, or null when its box is not ticked.
    TastPtr<TastTokenString> NewString(bool ticked, const std::string& entry) const;

    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    TMYSQLSubQuerySelectExpressionExtender* extender_ = nullptr;
    TMYSQLGroupByListExtender* groupByExtender_ = nullptr;
    bool calcFoundRowsEnabled_ = false;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/QBPropertiesForm.h"

#include <string>

namespace velmar {
class TacQueryBuilderControlOwner;
class TacUnionSubQuery;
class TSQLSubQuerySelectExpression;
} // namespace velmar

namespace velmar::db2 {

class TDB2SubQuerySelectExpressionExtender;

// The model of the DB2 query-properties dialog: the select mode and the FETCH FIRST row limit of one SELECT (a
// union sub-query), the limit held in its DB2 extender. The view shows the control fields below, keeps them up to
// date while the user edits and implements ShowModal.
class TacQueryPropsDb2Form : public TacQBPropertiesForm {
public:
    using TSelectType = TQueryPropsSelectType;

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    bool cbFirst = false;
    std::u16string eFirst = u"0";

    bool eFirstEnabled() const { return cbFirst; }

    TacUnionSubQuery* UnionSubQuery = nullptr;
    TSQLSubQuerySelectExpression* SelectExpression = nullptr;
    // Null when the SELECT has no DB2 extender.
    TDB2SubQuerySelectExpressionExtender* Extender = nullptr;

protected:
    // A FETCH FIRST ROW ONLY without a count shows the one row it fetches.
    void LoadProperties() override;
    // With FETCH FIRST ticked, raises EConvertError for a count that is not an unsigned integer written in digits,
    // which is all the grammar reads there.
    void ValidateProperties() override;
    // The count is checked before the query changes, so that a bad one leaves the query as it was; a FETCH FIRST
    // clause the SELECT has keeps its node and gets the count as typed.
    void SaveProperties() override;
};

} // namespace velmar::db2

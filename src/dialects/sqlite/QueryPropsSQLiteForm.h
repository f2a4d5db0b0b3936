#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/LimitEntries.h"
#include "sql/QBPropertiesForm.h"

#include <string>

namespace velmar {

class TacQueryBuilderControlOwner;
class TSQLSubQuerySelectExpression;
class TSQLtSubSelectStatementExtender;

// The model of the SQLite query-properties dialog: the select mode of one SELECT (a union sub-query) and the
// LIMIT and OFFSET of the sub-query that contains it. The LIMIT sits in the SQLite extender of the containing
// sub-query's stored expression, so it belongs to the whole sub-query, not to one part of a union. The view
// shows the control fields below, keeps them up to date while the user edits and implements ShowModal.
class TacQueryPropsSQLiteForm : public TacQBPropertiesForm, public TacLimitEntries {
public:
    using TSelectType = TQueryPropsSelectType;

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;

    bool eLimitEnabled() const { return cbLimit; }
    bool cbOffsetEnabled() const { return cbLimit; }
    bool eOffsetEnabled() const { return cbLimit && cbOffset; }

protected:
    void LoadProperties() override;
    void SaveProperties() override;
    // Raises EConvertError for a ticked entry that is not a 32-bit integer or is negative.
    void ValidateProperties() override;

private:
    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    // Null when the containing sub-query has no stored expression with the SQLite extender.
    TSQLtSubSelectStatementExtender* limitExtender_ = nullptr;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/LimitEntries.h"
#include "sql/QBPropertiesForm.h"

#include <string>

namespace velmar {

class TacQueryBuilderControlOwner;
class TPgSQLSubQuerySelectExpressionExtender;
class TPgSQLSubSelectStatementExtender;
class TSQLSubQuerySelectExpression;

// The model of the PostgreSQL query-properties dialog: the select mode and the INTO [TEMPORARY] TABLE clause
// of one SELECT (a union sub-query), and the LIMIT and OFFSET of the sub-query that contains it. The view
// shows the control fields below, keeps them up to date while the user edits and implements ShowModal.
class TacQueryPropsPgForm : public TacQBPropertiesForm, public TacLimitEntries {
public:
    using TSelectType = TQueryPropsSelectType;

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    // False when the provider denies INTO: the panel is hidden and the query's INTO clause stays as it is.
    bool pIntoVisible = true;
    bool checkIntoClause = false;
    bool checkTemporary = false;
    std::u16string editTableName;

    bool eLimitEnabled() const { return cbLimit; }
    bool eOffsetEnabled() const { return cbOffset; }
    bool IntoControlsEnabled() const { return checkIntoClause; }

protected:
    void LoadProperties() override;
    // Raises EConvertError for a ticked LIMIT or OFFSET that is not a 32-bit integer or is negative, and
    // Exception "INTO TABLE: Invalid object name" for a ticked INTO whose name does not parse.
    void ValidateProperties() override;
    void SaveProperties() override;

private:
    void LoadInto();
    void SaveLimitAndOffset();
    void SaveInto();

    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    // Null when the SELECT or the containing sub-query's stored expression has no PostgreSQL extender.
    TPgSQLSubQuerySelectExpressionExtender* intoExtender_ = nullptr;
    TPgSQLSubSelectStatementExtender* limitExtender_ = nullptr;
};

} // namespace velmar

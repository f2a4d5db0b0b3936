#pragma once

#include "sql/QBPropertiesForm.h"

namespace velmar {
class TacQueryBuilderControlOwner;
class TSQLSubQuerySelectExpression;
} // namespace velmar

namespace velmar::oracle {

// The model of the Oracle query-properties dialog: the select mode of one SELECT (a union sub-query), none,
// DISTINCT, ALL or UNIQUE. The view shows the choice, keeps it up to date while the user edits and implements
// ShowModal.
class TacQueryPropsOracleForm : public TacQBPropertiesForm {
public:
    // The radio buttons, in their order.
    enum class TSelectType { rbNone, rbDistinct, rbAll, rbUnique };

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;

protected:
    // A mode of another dialect (DISTINCTROW) shows as none.
    void LoadProperties() override;
    // The SELECT gets a new mode node of the choice, or none; nothing else of it changes.
    void SaveProperties() override;

private:
    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
};

} // namespace velmar::oracle

#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/QBPropertiesForm.h"
#include "sql/tree/NodeBase.h"

#include <string>
#include <string_view>

namespace velmar {
class TacQueryBuilderControlOwner;
class TSQLExpressionItem;
class TSQLSubQuerySelectExpression;
} // namespace velmar

namespace velmar::sybase {

class TSybaseSubQuerySelectExpressionExtender;

// The query-properties form of the Sybase dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsSbForm = u"TacQueryPropsSbForm";

// The model of the Sybase query-properties dialog: the select mode and the row limit (FIRST, or TOP n
// [STARTING AT m]) of one SELECT (a union sub-query), held in its Sybase extender. The view shows the control
// fields below, keeps them up to date while the user edits and implements ShowModal.
class TacQueryPropsSbForm : public TacQBPropertiesForm {
public:
    using TSelectType = TQueryPropsSelectType;

    // The FETCH choices, in their order.
    enum TFetch { rbAllRecords, rbFirst, rbTop };

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    TFetch Fetch = rbAllRecords;
    std::u16string eTop = u"0";
    bool cbStartingAt = false;
    std::u16string eStartingAt = u"0";

    bool eTopEnabled() const { return Fetch == rbTop; }
    bool cbStartingAtEnabled() const { return Fetch == rbTop; }
    bool eStartingAtEnabled() const { return Fetch == rbTop && cbStartingAt; }

protected:
    void LoadProperties() override;
    // With TOP chosen, raises EConvertError for a count that is negative or does not parse as an expression, and
    // for a ticked STARTING AT that is not an unsigned integer written in digits.
    void ValidateProperties() override;
    // Both entries are read before the query changes, so that a bad one leaves the query as it was.
    void SaveProperties() override;

private:
    void LoadFetch();
    TastPtr<TSQLExpressionItem> TopCount() const;
    TastPtr<TSQLExpressionItem> StartingAt() const;
    void SaveFetch(TastPtr<TSQLExpressionItem> rowCount, TastPtr<TSQLExpressionItem> startingAt);

    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    // Null when the SELECT has no Sybase extender.
    TSybaseSubQuerySelectExpressionExtender* selectExtender_ = nullptr;
};

} // namespace velmar::sybase

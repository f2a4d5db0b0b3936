#pragma once

#include "sql/QBPropertiesForm.h"
#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {
class TacQueryBuilderControlOwner;
class TSQLExpressionItem;
class TSQLQualifiedName;
class TSQLSubQuerySelectExpression;
} // namespace velmar

namespace velmar::access {

class TAccessSubQuerySelectExpressionExtender;

// The model of the Access query-properties dialog: the select mode, TOP n [PERCENT] and the INTO target of one
// SELECT (a union sub-query). The view shows the control fields below, keeps them up to date while the user
// edits and implements ShowModal.
class TacQueryPropsAccessForm : public TacQBPropertiesForm {
public:
    // The radio buttons, in their order.
    enum class TSelectType { rbNone, rbDistinct, rbDistinctRow, rbAll };

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    bool cbTop = false;
    std::u16string eTop = u"0";
    bool cbTopPercent = false;
    // False when the provider denies INTO: the panel is hidden and the query's INTO target stays as it is.
    bool pIntoVisible = true;
    bool cbInto = false;
    std::u16string eInto;

    bool TopControlsEnabled() const { return cbTop; }
    bool eIntoEnabled() const { return cbInto; }

protected:
    void LoadProperties() override;
    // Raises EConvertError for a ticked TOP whose count is negative or does not parse as an expression, and
    // Exception "INTO: Invalid object name" for a ticked INTO whose name parses neither as written nor in
    // brackets.
    void ValidateProperties() override;
    // Every entry is read before the query changes, so that a bad one leaves the query as it was.
    void SaveProperties() override;

private:
    void LoadSelectMode();
    void LoadTop();
    void LoadInto();
    void SaveSelectMode();
    TastPtr<TSQLExpressionItem> TopCount() const;
    TastPtr<TSQLQualifiedName> IntoTarget() const;

    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    // Null when the SELECT has no Access extender.
    TAccessSubQuerySelectExpressionExtender* selectExtender_ = nullptr;
};

} // namespace velmar::access

#pragma once

#include "sql/QBPropertiesForm.h"
#include "sql/tree/ExpressionItem.h"

#include <string>

namespace velmar {

class TacLink;
class TacQueryBuilderControlOwner;

// The model of the "Link Properties" dialog: the two ends of one link, whether all rows of each end are kept
// and the join expression. The view shows the control fields below, passes every edit back and implements
// ShowModal; the link changes only when the dialog closes with OK and the expression parses.
class TacLinkPropsForm : public TacQBPropertiesForm {
public:
    // Whether the form edits the object: every link.
    static bool Edits(TacQueryBuilderControlOwner& object);

    std::u16string eLeftObj;
    std::u16string eRightObj;
    bool cbAllFromLeft = false;
    bool cbAllFromRight = false;
    bool cbAllFromLeftEnabled = true;
    bool cbAllFromRightEnabled = true;
    std::u16string eExpression;

    TacLink* Link() const { return link_; }

    // After the user ticked or cleared a box: the two exclude each other unless a full outer join can be
    // written.
    void cbAllFromLeftClick();
    void cbAllFromRightClick();

protected:
    void LoadProperties() override;
    void SaveProperties() override;
    // Parses the expression; one that does not parse raises with the entered text.
    void ValidateProperties() override;

private:
    void ShowEnds();
    bool CanSetOuterJoin() const;
    bool BothOuterAllowed() const;

    TacLink* link_ = nullptr;
    TSQLExpressionItem* loadedCondition_ = nullptr;
    TastPtr<TSQLExpressionItem> newCondition_;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/QBPropertiesForm.h"
#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {

class TacQueryBuilderControlOwner;
class TSQLExpressionItem;
class TSQLSubQueryFirstSkipClause;
class TSQLSubQuerySelectExpression;

// The model of the query-properties dialogs of the dialects that limit rows with FIRST n [SKIP m] before the
// select list: the select mode and that clause of one SELECT (a union sub-query). A dialect's form names the
// extender field that holds the clause. The view shows the control fields below, keeps them up to date while
// the user edits and implements ShowModal.
class TacQueryPropsFirstSkipForm : public TacQBPropertiesForm {
public:
    using TSelectType = TQueryPropsSelectType;

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    bool cbFirst = false;
    std::u16string eFirst = u"0";
    bool cbSkip = false;
    std::u16string eSkip = u"0";

    bool eFirstEnabled() const { return cbFirst; }
    bool cbSkipEnabled() const { return cbFirst; }
    bool eSkipEnabled() const { return cbFirst && cbSkip; }

protected:
    void LoadProperties() override;
    void ValidateProperties() override;
    // Both entries are read before the clause changes, so that a bad entry leaves the query as it was.
    void SaveProperties() override;

    // The extender field of the SELECT that holds its FIRST/SKIP clause; null when the SELECT has no extender
    // of the dialect.
    virtual TastChild<TSQLSubQueryFirstSkipClause>* FirstSkipField(TSQLSubQuerySelectExpression& select) const = 0;

private:
    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    TastChild<TSQLSubQueryFirstSkipClause>* firstSkip_ = nullptr;
};

} // namespace velmar

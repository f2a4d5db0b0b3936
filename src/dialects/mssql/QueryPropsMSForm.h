#pragma once

#include "querybuilder/QueryPropsSelectType.h"
#include "sql/QBPropertiesForm.h"
#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {
class TacQueryBuilderControlOwner;
class TSQLExpressionItem;
class TSQLQualifiedName;
class TSQLSubQuerySelectExpression;
} // namespace velmar

namespace velmar::mssql {

class TMSSQLGroupByListExtender;
class TMSSQLSubQuerySelectExpressionExtender;

// The model of the SQL Server query-properties dialog: the select mode, TOP n [PERCENT] [WITH TIES], the INTO
// target and GROUP BY ALL with WITH CUBE or WITH ROLLUP of one SELECT (a union sub-query). The view shows the
// control fields below, keeps them up to date while the user edits and implements ShowModal.
class TacQueryPropsMSForm : public TacQBPropertiesForm {
public:
    using TSelectType = TQueryPropsSelectType;

    // The items of cbGroupByWith, in their order.
    enum TGroupByWith { gwNone, gwCube, gwRollup };

    // Whether the form edits the object: every union sub-query.
    static bool Edits(TacQueryBuilderControlOwner& object);

    TSelectType SelectType = TSelectType::rbNone;
    bool cbTop = false;
    std::u16string eTop = u"0";
    bool cbTopPercent = false;
    bool cbTopWithTies = false;
    // False when the provider denies INTO: the panel is hidden and the query's INTO target stays as it is.
    bool pIntoVisible = true;
    bool cbInto = false;
    std::u16string eInto;
    bool cbGroupByAll = false;
    int cbGroupByWith = gwNone;

    bool TopControlsEnabled() const { return cbTop; }
    bool eIntoEnabled() const { return cbInto; }

protected:
    void LoadProperties() override;
    // Raises EConvertError for a ticked TOP whose count is negative or does not parse as an expression, and
    // Exception "INTO: Invalid object name" for a ticked INTO whose name does not parse, even in the dialect's
    // quotes.
    void ValidateProperties() override;
    // Every entry is read before the query changes, so that a bad one leaves the query as it was.
    void SaveProperties() override;

private:
    void LoadTop();
    void LoadInto();
    void LoadGroupBy();
    // The count a ticked TOP entry stands for; raises when it is negative or does not parse.
    TastPtr<TSQLExpressionItem> TopCount() const;
    // The target a ticked INTO entry names; raises when it does not parse.
    TastPtr<TSQLQualifiedName> IntoTarget() const;
    void SaveTop(TastPtr<TSQLExpressionItem> rowCount);

    TSQLSubQuerySelectExpression* selectExpression_ = nullptr;
    // Null when the SELECT has no SQL Server extender.
    TMSSQLSubQuerySelectExpressionExtender* selectExtender_ = nullptr;
    // Null when the sub-query's GROUP BY shell has no SQL Server extender.
    TMSSQLGroupByListExtender* groupByExtender_ = nullptr;
};

} // namespace velmar::mssql

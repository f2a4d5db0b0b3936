#pragma once

#include "querybuilder/QueryPropsFirstSkipForm.h"

#include <string_view>

namespace velmar {

// The query-properties form of the Firebird dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsFbForm = u"TacQueryPropsFbForm";

// The model of the Firebird query-properties dialog: the select mode and the FIRST/SKIP clause of one SELECT,
// held in its Firebird extender.
class TacQueryPropsFbForm : public TacQueryPropsFirstSkipForm {
protected:
    TastChild<TSQLSubQueryFirstSkipClause>* FirstSkipField(TSQLSubQuerySelectExpression& select) const override;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryPropsFirstSkipForm.h"

#include <string_view>

namespace velmar {

// The query-properties form of the InterBase dialect, for a union sub-query.
inline constexpr std::u16string_view kQueryPropsIbForm = u"TacQueryPropsIbForm";

// The model of the InterBase query-properties dialog: the select mode and the FIRST/SKIP clause of one SELECT,
// held in its InterBase extender. Firebird connections use it too.
class TacQueryPropsIbForm : public TacQueryPropsFirstSkipForm {
protected:
    TastChild<TSQLSubQueryFirstSkipClause>* FirstSkipField(TSQLSubQuerySelectExpression& select) const override;
};

} // namespace velmar

/*
 * Writes the keyword of a select mode, which Keyword() of the concrete kind supplies.
 */
#include "sql/tree/SubQuerySelectMode.h"

#include "sql/SQLBuilder.h"

namespace velmar {

void TSQLSubQuerySelectMode::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.RequestSpace(3);
    builder.AppendKeyword(Keyword());
}

} // namespace velmar

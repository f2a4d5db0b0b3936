/*
 * Writes the operand, then the index in square brackets, with a colon and the upper bound only
 * when there is one, as in a[1:2].
 */
#include "dialects/postgresql/PGSQLExpressionArraySelection.h"

#include "sql/SQLBuilder.h"

namespace velmar {

void TPGSQLExpressionArraySelection::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.AppendSymbol(u"[");
    BuildChildSQL(Index.Get(), builder, format, false);
    if (UpperBound) {
        builder.AppendSymbol(u":");
        BuildChildSQL(UpperBound.Get(), builder, format, false);
    }
    builder.AppendSymbol(u"]");
}

} // namespace velmar

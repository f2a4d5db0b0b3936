/*
 * Wraps the operator text of the base class in OPERATOR( ) and puts the schema and a dot before it
 * when one is set.
 */
#include "dialects/postgresql/PGSQLOperator.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Token.h"

namespace velmar {

void TPGSQLOperator::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Operator");
    builder.AppendSymbol(u"(");
    if (Schema) {
        BuildChildSQL(Schema.Get(), builder, format, false);
        builder.AppendSymbol(u".");
    }
    Inherited::DoBuildSQL(builder, format);
    builder.AppendSymbol(u")");
}

} // namespace velmar

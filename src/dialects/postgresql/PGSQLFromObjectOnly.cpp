/*
 * Writes the word ONLY and a space before the source text that the base class builds.
 */
#include "dialects/postgresql/PGSQLFromObjectOnly.h"

#include "sql/SQLBuilder.h"

namespace velmar {

void TPGSQLFromObjectOnly::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Only");
    builder.RequestSpace(3);
    Inherited::BuildSourceSQL(builder, format);
}

} // namespace velmar

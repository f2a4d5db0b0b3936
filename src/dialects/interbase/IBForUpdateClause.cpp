#include "dialects/interbase/IBForUpdateClause.h"

#include "sql/SQLBuilder.h"

namespace velmar {

// The keywords are passed in capitals, so that the builder's default case writes the clause in capitals.
void TIBSQLForUpdateClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"FOR");
    builder.RequestSpace(3);
    builder.AppendKeyword(u"UPDATE");
    if (GetCount() == 0) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"OF");
    builder.RequestSpace(3);
    BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
}

} // namespace velmar

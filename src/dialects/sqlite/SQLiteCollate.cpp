/*
 * Writes a COLLATE clause: the keyword, a requested space, then the collation name as a child
 * node.
 */
#include "dialects/sqlite/SQLiteCollate.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Token.h"

namespace velmar {

void TSQLiteCollate::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Collate");
    builder.RequestSpace(3);
    BuildChildSQL(CollationName.Get(), builder, format, false);
}

} // namespace velmar

/*
 * Turns the text of a name entry into an owned qualified-name node: the context does the parsing
 * and quoting, and a null result becomes an exception that names the clause.
 */
#include "querybuilder/QueryPropsNameEntry.h"

#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/language/QBMessages.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

TastPtr<TSQLQualifiedName> QueryPropsNameEntry(TacBaseSQLContext& context, const std::u16string& text,
                                               const char* clause) {
    TastNodeHandle name = context.ParseQualifiedNameQuoted(text);
    if (!name) throw Exception(std::string(clause) + ": " + QBMessageText(acQBBadObjectName));
    return NodeCast<TSQLQualifiedName>(std::move(name));
}

} // namespace velmar

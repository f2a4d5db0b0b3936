#pragma once

#include "sql/tree/NodeBase.h"

#include <string>

namespace velmar {

class TacBaseSQLContext;
class TSQLQualifiedName;

// The object a name entry of a query-properties dialog (an INTO target) stands for: the text read as a
// qualified name, or, when it does not read as one, within the dialect's quotes as one name. Raises Exception
// "<clause>: Invalid object name" when it reads neither way, an empty text included, so that the dialog keeps
// the clause instead of dropping it.
TastPtr<TSQLQualifiedName> QueryPropsNameEntry(TacBaseSQLContext& context, const std::u16string& text,
                                               const char* clause);

} // namespace velmar

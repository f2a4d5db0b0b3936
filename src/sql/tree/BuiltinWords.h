#pragma once

namespace velmar {

class TastNodeBase;

// Marks Builtin every name token of the freshly read tree that its dialect read as one of its own words: a lone
// bare column reference the server takes as a value word (CURRENT_DATE, USER, DEFAULT), a bare call of a listed
// built-in function or of a keyword form (ROLLUP, ANY), a bare type name of its own. A keyword the grammar reads
// as a plain name (DB2's B) is a column's name. Names elsewhere (tables,
// aliases, qualified columns) stay names. Only a read tree is marked: a column the query builder adds from the
// catalogue is a name whatever it is called.
void MarkBuiltinWords(TastNodeBase& root);

} // namespace velmar

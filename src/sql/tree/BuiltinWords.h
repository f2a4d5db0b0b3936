#pragma once

namespace velmar {

class TastNode;
class TastNodeBase;
class TastTokenIdentifier;

// The name's one part when it has no other and was written bare; null otherwise.
TastTokenIdentifier* LoneBarePart(TastNode* name);

// Marks Builtin every name token of the freshly read tree that was written bare where the server reads a word of
// its own or looks the word up itself: the name of every call (in FROM too) and every type read bare and alone (a built-in,
// a user routine or a keyword form such as ROLLUP or ANY alike), a lone bare column reference the server takes
// as a value word (CURRENT_DATE, USER, DEFAULT), the date part a date function takes first (DATEADD(dd, 1, d))
// and a pseudo-column after a qualifier (seq.NEXTVAL). A keyword the grammar reads as a plain name (DB2's B) is a
// column's name. The last two written in quotes keep them: bare they would be the server's words. Names elsewhere
// (tables, aliases, other qualified columns) stay names. Only a read tree is marked: a column the query builder
// adds from the catalogue is a name whatever it is called.
void MarkBuiltinWords(TastNodeBase& root);

} // namespace velmar

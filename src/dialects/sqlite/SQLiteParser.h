#pragma once

#include "sql/BaseParser.h"

namespace velmar {

// The SQLite parser: the engine on the SQLite grammar.
class SQLiteParser : public TacBaseParser {
public:
    explicit SQLiteParser(const TacBaseScanner& scanner);
    static const TacGrammar& SQLiteGrammar();
};

} // namespace velmar

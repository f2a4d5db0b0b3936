#pragma once

#include "sql/BaseParser.h"

namespace velmar {

// The SQL-92 parser: the engine on the SQL-92 grammar.
class SQL92Parser : public TacBaseParser {
public:
    explicit SQL92Parser(const TacBaseScanner& scanner);
    static const TacGrammar& SQL92Grammar();
};

} // namespace velmar

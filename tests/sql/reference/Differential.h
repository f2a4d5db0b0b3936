#pragma once

#include "sql/engine/BaseParser.h"
#include "sql/reference/EngineSwitches.h"
#include "sql/reference/ParseOutcome.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// The parser settings of one comparison.
struct ParserSettings {
    TacParseEntry Entry = TacParseEntry::SelectStatement;
    bool FullCondition = true;
    bool ConditionLeftOperand = false;
    int ServerVersionNumber = 0;
    bool DenyIntoClause = false;
    int NestingLimit = TacParserTuning::kDefaultNestingLimit;
    // The token-text lists by name; a list the grammar names and this leaves out is given empty.
    std::map<std::string, std::vector<std::u16string>, std::less<>> TextLists;

    std::string Describe() const;
};

// The outcome of a parser set up by the caller.
ParseOutcome Recognize(TacBaseParser& parser, TacParseEntry entry);
ParseOutcome RunEngine(const TacGrammar& grammar, const TacBaseScanner& scanner, const ParserSettings& settings,
                       const EngineConfiguration& configuration);
// nullopt when the text is too ambiguous for the reference.
std::optional<ParseOutcome> RunReference(const TacGrammar& grammar, const TacBaseScanner& scanner,
                                         const ParserSettings& settings);

// Every configuration of the engine against the reference: empty when all agree, else the first difference.
// The reference knows no nesting limit, so below the default limit, and where the reference gave up, the
// engine with every pruning is the measure; the configurations that keep every path are then left out, as
// they would take as long as the reference.
std::string CompareWithReference(const TacGrammar& grammar, const TacBaseScanner& scanner,
                                 const ParserSettings& settings);

} // namespace velmar::test

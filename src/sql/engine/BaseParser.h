#pragma once

#include "sql/engine/BaseScanner.h"
#include "sql/engine/Grammar.h"
#include "sql/engine/ParseRecords.h"
#include "sql/engine/ParserTuning.h"
#include "sql/engine/RecordView.h"
#include "sql/language/QBMessages.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class TacParserEngine;

// The recognizing engine shared by every dialect. It advances all live parse paths of a grammar together,
// in the path order of the generated-parser pattern (taken option before skipped, fewer repetitions first,
// alternatives in order), keeps the first path that reaches the end of the text and replays it into
// nested construct records. Way points live in a per-parse arena; nothing is shared between parsers.
class TacBaseParser {
public:
    TacBaseParser(const TacGrammar& grammar, const TacBaseScanner& scanner);
    virtual ~TacBaseParser();
    TacBaseParser(const TacBaseParser&) = delete;
    TacBaseParser& operator=(const TacBaseParser&) = delete;

    bool FullCondition = true;
    bool ConditionLeftOperand = false;
    int ServerVersionNumber = 0;
    bool DenyIntoClause = false;
    TacParserTuning Tuning;

    // Fills a token-text list that the grammar's guards name; a list the grammar does not name is ignored.
    // Every list the grammar names must be filled before Recognize, even if with no text.
    void SetTextList(std::string_view name, const std::vector<std::u16string>& texts);

    // Recognizes the entry's start production from the first token, then the end of the text. True when a
    // path reached the end; the first such path is the winner.
    bool Recognize(TacParseEntry entry);
    // As Recognize; without a complete path raises EacSQLError with the statement's message and the
    // unexpected token, both in the current language, or with the language's acQBNestingTooDeep line where
    // the nesting limit ended the parse.
    void RecognizeOrRaise(TacParseEntry entry, const TacQBMessage& statementMessage);
    bool NestingTooDeepAt() const;

    int GetUnexpectedTokenIndex() const;
    const TacToken& UnexpectedToken() const { return scanner_.GetToken(GetUnexpectedTokenIndex()); }
    int FurthestTokenIndex() const;

    // The winning path replayed into nested construct records; the view of the start production. The
    // records stay valid until the next replay or the end of the parser.
    TacRecordView BuildRecords();
    // The decisions of the winning path in order as "<Prod><Opt|Rep|Alt><n>=<decision>" separated by
    // blanks; the records are replayed along.
    std::string DecisionTrace();
    const TacParseRecords& Records() const;

    std::size_t PeakPaths() const;
    // The decisions and markers recorded on all paths: the way points a path would need without runs.
    std::size_t WayPointCount() const;
    // Production entries that matched the production's body (a remembered result spliced in is not one).
    std::size_t ProductionRuns() const;

    const TacGrammar& Grammar() const { return grammar_; }
    const TacBaseScanner& Scanner() const { return scanner_; }

private:
    const TacGrammar& grammar_;
    const TacBaseScanner& scanner_;
    std::unique_ptr<TacParserEngine> engine_;
};

} // namespace velmar

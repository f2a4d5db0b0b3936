#pragma once

#include "rtl/Unicode.h"
#include "sql/engine/Dialect.h"
#include "sql/reference/Differential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

enum class Mode { Both, FullOnly, CriteriaOnly };
// Whether an accepted case states its whole decision trace or a run of whole items in it.
enum class Trace { Piece, Whole };

// One text on one entry pair. Accepted texts name their decision trace or a piece of it; rejected texts name
// the text of the token the error points at.
struct GrammarCase {
    const char16_t* Text;
    bool Accepted;
    const char* Expect = ""; // decision trace (accepted) or unexpected token text (rejected)
    Mode Modes = Mode::Both;
    TacParseEntry Entry = TacParseEntry::SelectStatement;
    Trace Stated = Trace::Piece;
    // The parser's server-version number, which some grammars' guards test; -1 leaves the one the dialect sets.
    int ServerVersion = -1;
    // Whether the provider denies SELECT ... INTO, which a guard of the Access grammar tests.
    bool DenyIntoClause = false;
};

// The items of a decision trace, "<Construct>=<decision>" each.
inline std::vector<std::string> TraceItems(const std::string& trace) {
    std::vector<std::string> items;
    std::istringstream stream(trace);
    for (std::string item; stream >> item;) items.push_back(item);
    return items;
}

// A piece matches a contiguous run of whole items, so that "Alt1=1" does not match "Alt1=10".
inline bool TraceHasPiece(const std::string& trace, const std::string& piece) {
    const std::vector<std::string> items = TraceItems(trace);
    const std::vector<std::string> wanted = TraceItems(piece);
    return !wanted.empty() && std::search(items.begin(), items.end(), wanted.begin(), wanted.end()) != items.end();
}

// Runs a case in each mode it names: the engine with each of its prunings switched off and the plain
// reference engine must give the same winner or the same error (with every token-text list empty), and the
// dialect's parser the one the case states.
inline void CheckGrammarCase(const TacDialect& dialect, const GrammarCase& c) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    for (bool full : {true, false}) {
        if ((c.Modes == Mode::FullOnly && !full) || (c.Modes == Mode::CriteriaOnly && full)) continue;
        std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
        scanner->Tokenize(c.Text);
        // The stated outcome is that of the dialect's own parser, with the token-text lists the dialect gives it.
        std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
        parser->FullCondition = full;
        if (c.ServerVersion >= 0) parser->ServerVersionNumber = c.ServerVersion;
        parser->DenyIntoClause = c.DenyIntoClause;
        ParserSettings settings;
        settings.Entry = c.Entry;
        settings.FullCondition = full;
        settings.ServerVersionNumber = parser->ServerVersionNumber;
        settings.DenyIntoClause = c.DenyIntoClause;
        SCOPED_TRACE(settings.Describe());
        EXPECT_EQ(CompareWithReference(dialect.Grammar(), *scanner, settings), "");
        const ParseOutcome outcome = Recognize(*parser, c.Entry);
        ASSERT_EQ(outcome.Accepted, c.Accepted)
            << "error at " << Utf16ToUtf8(scanner->GetToken(outcome.ErrorIndex).Text);
        if (!c.Accepted)
            EXPECT_EQ(Utf16ToUtf8(scanner->GetToken(outcome.ErrorIndex).Text), c.Expect);
        else if (c.Stated == Trace::Whole)
            EXPECT_EQ(outcome.Trace, c.Expect);
        else
            EXPECT_TRUE(TraceHasPiece(outcome.Trace, c.Expect)) << c.Expect << "\n" << outcome.Trace;
    }
}

inline void CheckGrammarCases(const TacDialect& dialect, std::span<const GrammarCase> cases) {
    for (const GrammarCase& c : cases) CheckGrammarCase(dialect, c);
}

// Each case at each of the parser's server-version numbers.
inline void CheckGrammarCasesAtVersions(const TacDialect& dialect, std::span<const GrammarCase> cases,
                                        std::span<const int> versions) {
    for (int version : versions) {
        for (GrammarCase c : cases) {
            c.ServerVersion = version;
            CheckGrammarCase(dialect, c);
        }
    }
}

// The grammar file passed the build-time check and holds the stated number of productions.
inline void ExpectSoundGrammar(const TacDialect& dialect, std::size_t productions) {
    const TacGrammar& grammar = dialect.Grammar();
    EXPECT_EQ(grammar.Problems(), std::vector<std::string>{});
    EXPECT_EQ(grammar.Productions().size(), productions);
}

// For a grammar that reads neither the parser's version number nor ConditionLeftOperand: each condition is read with
// FullCondition off and one decision trace whatever the two flags say.
inline void ExpectVersionAndLeftOperandChangeNothing(const TacDialect& dialect,
                                                     std::initializer_list<const char16_t*> conditions,
                                                     int someVersion) {
    for (const char16_t* text : conditions) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        std::string trace;
        for (int version : {0, someVersion}) {
            for (bool leftOperand : {false, true}) {
                std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
                scanner->Tokenize(text);
                std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
                EXPECT_EQ(parser->ServerVersionNumber, 0);
                parser->ServerVersionNumber = version;
                parser->FullCondition = false;
                parser->ConditionLeftOperand = leftOperand;
                ASSERT_TRUE(parser->Recognize(TacParseEntry::SearchCondition));
                if (trace.empty()) trace = parser->DecisionTrace();
                EXPECT_EQ(parser->DecisionTrace(), trace);
            }
        }
    }
}

// The way points the dialect's parser makes to recognize a statement it must accept.
inline double RecognitionWayPoints(const TacDialect& dialect, const std::u16string& text) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    EXPECT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
    return static_cast<double>(parser->WayPointCount());
}

struct ScanCase {
    const char16_t* Text;
    std::vector<std::pair<int, std::u16string>> Tokens; // kinds and texts, the end token left out
};

inline void CheckScanCase(const TacDialect& dialect, const ScanCase& c) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(c.Text);
    ASSERT_EQ(scanner->GetTokenCount(), static_cast<int>(c.Tokens.size()) + 1);
    for (std::size_t i = 0; i < c.Tokens.size(); ++i) {
        EXPECT_EQ(scanner->GetToken(static_cast<int>(i)).Kind, c.Tokens[i].first) << i;
        EXPECT_EQ(scanner->GetToken(static_cast<int>(i)).Text, c.Tokens[i].second) << i;
    }
    EXPECT_EQ(scanner->GetToken(static_cast<int>(c.Tokens.size())).Kind, 0);
}

inline void CheckScanCases(const TacDialect& dialect, std::span<const ScanCase> cases) {
    for (const ScanCase& c : cases) CheckScanCase(dialect, c);
}

} // namespace velmar::test

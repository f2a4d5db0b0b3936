#pragma once

#include "rtl/Unicode.h"
#include "sql/Dialect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

enum class Mode { Both, FullOnly, CriteriaOnly };

// One text on one entry pair. Accepted texts may name a piece of their decision trace; rejected texts name
// the text of the token the error points at.
struct GrammarCase {
    const char16_t* Text;
    bool Accepted;
    const char* Expect = ""; // trace piece (accepted) or unexpected token text (rejected)
    Mode Modes = Mode::Both;
    TacParseEntry Entry = TacParseEntry::SelectStatement;
};

struct Outcome {
    bool Accepted;
    std::string Trace;
    int ErrorIndex;
    std::string ErrorText;
};

inline Outcome RunGrammarCase(const TacDialect& dialect, const GrammarCase& c, bool fullCondition, bool merge,
                              bool remember = true) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(c.Text);
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    parser->FullCondition = fullCondition;
    parser->MergeSameTokenIndex = merge;
    parser->RememberProductions = remember;
    Outcome o{parser->Recognize(c.Entry), {}, -1, {}};
    if (o.Accepted) {
        o.Trace = parser->DecisionTrace();
    } else {
        o.ErrorIndex = parser->GetUnexpectedTokenIndex();
        o.ErrorText = Utf16ToUtf8(parser->UnexpectedToken().Text);
    }
    return o;
}

// Runs a case in each mode it names, with and without the one-path-per-token-index rule and the remembered
// productions: every run must give the same winner or the same error.
inline void CheckGrammarCase(const TacDialect& dialect, const GrammarCase& c) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    for (bool full : {true, false}) {
        if ((c.Modes == Mode::FullOnly && !full) || (c.Modes == Mode::CriteriaOnly && full)) continue;
        SCOPED_TRACE(full ? "FullCondition" : "criteria cell");
        Outcome merged = RunGrammarCase(dialect, c, full, true);
        for (const Outcome& other :
             {RunGrammarCase(dialect, c, full, false), RunGrammarCase(dialect, c, full, true, false)}) {
            EXPECT_EQ(merged.Accepted, other.Accepted);
            EXPECT_EQ(merged.Trace, other.Trace);
            EXPECT_EQ(merged.ErrorIndex, other.ErrorIndex);
        }
        ASSERT_EQ(merged.Accepted, c.Accepted) << "error at " << merged.ErrorText;
        if (c.Accepted)
            EXPECT_NE(merged.Trace.find(c.Expect), std::string::npos) << c.Expect << "\n" << merged.Trace;
        else
            EXPECT_EQ(merged.ErrorText, c.Expect);
    }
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

} // namespace velmar::test

#pragma once

#include "DialectTrees.h"
#include "GrammarCase.h"
#include "RoundTrip.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/engine/BaseScanner.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/QualifiedName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// The context's printers a written text comes from: the plain one, the one quoting every name and the one quoting
// none. The last two change how a name is spelled by design (every name case-sensitive, or none), so their trees
// are compared without quotes and letter case, as the round trips compare them.
enum class ProbePrinter { Plain, EveryNameQuoted, NoNameQuoted };
inline constexpr ProbePrinter kProbePrinters[] = {ProbePrinter::Plain, ProbePrinter::EveryNameQuoted,
                                                  ProbePrinter::NoNameQuoted};

inline const char* ProbePrinterName(ProbePrinter printer) {
    switch (printer) {
    case ProbePrinter::Plain: return "plain";
    case ProbePrinter::EveryNameQuoted: return "every name quoted";
    case ProbePrinter::NoNameQuoted: return "no name quoted";
    }
    return "";
}

inline TSQLBuilderFast& PrinterOf(const TacBaseSQLContext& context, ProbePrinter printer) {
    switch (printer) {
    case ProbePrinter::Plain: break;
    case ProbePrinter::EveryNameQuoted: return context.QuotedPrinter();
    case ProbePrinter::NoNameQuoted: return context.UnquotedPrinter();
    }
    return context.DefaultPrinter();
}

// Texts a user writes a little differently from the one given: a blank taken out between two tokens or put in
// where there is none, and one word put in quotes (the dialect's and double quotes), which makes a name of a
// function, a collation or a keyword.
inline std::vector<std::u16string> ProbeMutants(TacBaseScanner& scanner, const std::u16string& text,
                                                const std::vector<std::u16string>& quotes) {
    std::vector<std::u16string> mutants{text};
    scanner.Tokenize(text);
    static const std::regex word("[A-Za-z_][A-Za-z0-9_$#]*");
    for (int i = 0; i + 1 < scanner.GetTokenCount(); ++i) {
        const TacToken& token = scanner.GetToken(i);
        const std::size_t begin = static_cast<std::size_t>(token.Pos);
        const std::size_t end = begin + token.Text.size();
        if (std::regex_match(Utf16ToUtf8(std::u16string(token.Text)), word))
            for (std::size_t q = 0; q + 1 < quotes.size(); q += 2)
                mutants.push_back(text.substr(0, begin) + quotes[q] + std::u16string(token.Text) + quotes[q + 1] +
                                  text.substr(end));
        if (i + 2 >= scanner.GetTokenCount()) continue;
        const std::size_t next = static_cast<std::size_t>(scanner.GetToken(i + 1).Pos);
        if (next == end)
            mutants.push_back(text.substr(0, end) + u" " + text.substr(end));
        else if (text.find_first_not_of(u" ", end) == next)
            mutants.push_back(text.substr(0, end) + text.substr(next));
    }
    return mutants;
}

// A mutant that the dialect reads but whose written text reads to another tree or not at all.
struct ProbeFailure {
    ProbePrinter Printer;
    std::string Text;
    std::string Written;
};

// A name as the server tells it from others: a quoted one as written, a bare one as the server folds it, and on a
// server that ignores the letter case of names, any in lower case without quotes.
inline IdentifierSpelling ServerSpelling(const TacBaseSyntaxProvider& provider) {
    return [&provider](const TastTokenIdentifier& name) {
        switch (provider.GetIdentCaseSens()) {
        case TacIdentCaseSensitivity::icsNonSensitive: return Utf16ToUtf8(WideLowerCase(name.Text()));
        case TacIdentCaseSensitivity::icsSensitiveUpperCase:
            return Utf16ToUtf8(name.CaseSensitive ? name.Text() : WideUpperCase(name.Text()));
        case TacIdentCaseSensitivity::icsSensitiveLowerCase:
            return Utf16ToUtf8(name.CaseSensitive ? name.Text() : WideLowerCase(name.Text()));
        }
        return std::string();
    };
}

// The one-part names of the calls that were quoted: the server reads such a call as one of a function of the
// user's, never as the built-in function of the same name.
inline void AddQuotedFunctionNames(const TastNodeBase& node, std::vector<std::string>& names) {
    if (const auto* call = NodeAs<TSQLExpressionFunction>(node); call && call->Name && call->Name->GetCount() == 1)
        if (const auto* name = NodeAs<TastTokenIdentifier>(call->Name->GetToken(0)); name && name->CaseSensitive)
            names.push_back(Utf16ToUtf8(name->Text()));
    TastNodeList children;
    node.GetChildren(children);
    for (const auto& child : children) AddQuotedFunctionNames(*child, names);
}

// Whether the two trees are the same to the server: the same shape with each name as the server tells it, and the
// same calls of functions of the user's.
template <class Trees>
bool SameToTheServer(const Trees& trees, const TastNodeBase& a, const TastNodeBase& b) {
    std::vector<std::string> namesA;
    std::vector<std::string> namesB;
    AddQuotedFunctionNames(a, namesA);
    AddQuotedFunctionNames(b, namesB);
    const IdentifierSpelling spelling = ServerSpelling(trees.Provider);
    return namesA == namesB &&
           ComparedShape(trees, NodeShape(a, spelling)) == ComparedShape(trees, NodeShape(b, spelling));
}

// Whether a name of the tree reads as itself only in quotes. The printer that quotes no name writes it bare all the
// same (the catalogue routines ask it for names as the server stores them), so such a tree is not read back from
// that printer's text.
inline bool HasNameNeedingQuotes(const TastNodeBase& node) {
    if (const auto* name = NodeAs<TastTokenIdentifier>(node))
        return !name->DoubleQuoted && name->NeedsQuotes(TacIdentQuotation::icIfNeed);
    TastNodeList children;
    node.GetChildren(children);
    return std::ranges::any_of(children, [](const auto& child) { return HasNameNeedingQuotes(*child); });
}

// Reads each text of the table and its mutants on their entries, writes every one the dialect reads through each
// printer and reads the written text again.
template <class Trees>
std::vector<ProbeFailure> ProbeReadBack(Trees& trees, std::span<const RoundTripText> texts) {
    auto read = [&](const RoundTripText& t, const std::u16string& text) -> TastNodeHandle {
        try {
            return trees.Parse(t.Entry, text, t.Criteria);
        } catch (const Exception&) {
            return {};
        }
    };
    std::unique_ptr<TacBaseScanner> scanner = trees.Provider.NewScanner(*trees.Provider.GetDialect());
    std::vector<std::u16string> quotes{trees.Provider.GetOpeningQuote(), trees.Provider.GetClosingQuote()};
    if (quotes[0] != u"\"") quotes.insert(quotes.end(), {u"\"", u"\""});
    std::vector<ProbeFailure> failures;
    for (const RoundTripText& t : texts) {
        for (const std::u16string& mutant : ProbeMutants(*scanner, t.Text, quotes)) {
            const TastNodeHandle first = read(t, mutant);
            if (!first) continue;
            auto& node = NodeCast<TastNode>(*first);
            const bool needsQuotes = HasNameNeedingQuotes(*first);
            for (const ProbePrinter printer : kProbePrinters) {
                if (printer == ProbePrinter::NoNameQuoted && needsQuotes) continue;
                const std::u16string written = node.GetSQLText(PrinterOf(trees.Context, printer));
                const TastNodeHandle second = read(t, written);
                const bool same =
                    second && (printer == ProbePrinter::Plain ? SameToTheServer(trees, *first, *second)
                                                              : WithoutLetterCase(ComparedShape(trees, *second)) ==
                                                                    WithoutLetterCase(ComparedShape(trees, *first)));
                if (!same) failures.push_back({printer, Utf16ToUtf8(mutant), Utf16ToUtf8(written)});
            }
        }
    }
    return failures;
}

// A call, a literal and a comparison for the dialects' grammar cases to stand beside: their mutants put names in
// quotes and blanks between tokens.
inline const RoundTripText kReadBackSeeds[] = {
    {u"SELECT COALESCE(a, 1), \"f\"(a), 68 + b FROM t WHERE a = 'x'"},
};

// The cases whose texts call nothing without arguments. The InterBase family writes a procedure without arguments
// without brackets, as the server finds it in its catalogue either way; read back, it is a table to the tree, so
// those texts are left to the round trips.
inline void AddCasesWithoutEmptyCalls(std::span<const GrammarCase> from, std::vector<GrammarCase>& cases) {
    for (const GrammarCase& c : from)
        if (std::u16string_view(c.Text).find(u"()") == std::u16string_view::npos) cases.push_back(c);
}

// Every text of the table and of the accepted grammar cases, and every mutant of them that the dialect reads, reads
// back to its own tree.
template <class Trees>
void ExpectReadBack(std::span<const RoundTripText> table, std::initializer_list<std::span<const GrammarCase>> cases) {
    std::vector<RoundTripText> texts(table.begin(), table.end());
    for (const std::span<const GrammarCase> accepted : cases) AddAcceptedTexts(texts, accepted);
    Trees trees;
    const std::vector<ProbeFailure> failures = ProbeReadBack(trees, std::span<const RoundTripText>(texts));
    for (const ProbePrinter printer : kProbePrinters) {
        int count = 0;
        for (const ProbeFailure& f : failures) count += f.Printer == printer;
        EXPECT_EQ(count, 0) << ProbePrinterName(printer);
    }
    for (const ProbeFailure& f : failures)
        ADD_FAILURE() << ProbePrinterName(f.Printer) << ": " << f.Text << "\n  written: " << f.Written;
}

// A text and what the plain printer and the one quoting every name write of it.
struct WrittenTexts {
    const char16_t* Text;
    const char16_t* Plain;
    const char16_t* EveryName;
};

template <class Trees>
void ExpectWrittenTexts(std::span<const WrittenTexts> cases) {
    Trees trees;
    for (const WrittenTexts& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Text));
        const TastNodeHandle statement = trees.Parse(TacParseEntry::SelectStatement, c.Text);
        ASSERT_TRUE(statement);
        auto& node = NodeCast<TastNode>(*statement);
        EXPECT_EQ(Utf16ToUtf8(node.GetSQLText(trees.Context.DefaultPrinter())), Utf16ToUtf8(c.Plain));
        EXPECT_EQ(Utf16ToUtf8(node.GetSQLText(trees.Context.QuotedPrinter())), Utf16ToUtf8(c.EveryName));
    }
}

} // namespace velmar::test

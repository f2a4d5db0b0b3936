#pragma once

#include "DialectTrees.h"
#include "RoundTrip.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/engine/Dialect.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace velmar::test {

// A text with a quoted name and the text its tree writes back.
struct QuotedNameCase {
    const char* Text;
    const char* Written;
};

// One line, as the round trip writes it. A quoted name that the server folds to itself is written bare and reads
// back unquoted: the same name, so the trees are compared without quotes and letter case; the servers judge the
// meaning.
inline const Layout kQuotedNamesLayout = {"one line", [](TSQLBuilder&) {}, false, Compare::ButLetterCase};

// Whether the text is a word that could be a keyword, not an operator.
inline bool IsWord(const std::string& text) { return std::regex_match(text, std::regex("[A-Za-z_][A-Za-z0-9_]*")); }

// Adds the dialect's keywords that the list lacks, in lower case.
inline void AddDialectKeywords(const TacDialect& dialect, std::vector<std::string>& keywords) {
    const TacTokenVocabulary& vocabulary = dialect.Vocabulary();
    for (const int kind : vocabulary.KeywordKinds()) {
        std::string word = vocabulary.NameOf(kind);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (IsWord(word) && std::ranges::find(keywords, word) == keywords.end()) keywords.push_back(word);
    }
}

// The name in the quotes, each closing quote inside doubled.
inline std::string QuotedName(const std::string& name, char open, char close) {
    std::string quoted(1, open);
    for (const char c : name) quoted += c == close ? std::string(2, c) : std::string(1, c);
    return quoted + close;
}

// The quoted name as a column, an alias, a table, a function and a table's alias, over a table t of a column a.
inline std::vector<std::string> KeywordProbeTexts(const std::string& quoted) {
    return {"SELECT " + quoted + " FROM t", "SELECT a AS " + quoted + " FROM t", "SELECT a FROM " + quoted,
            "SELECT " + quoted + "(a) FROM t", "SELECT " + quoted + ".a FROM t AS " + quoted};
}

struct KeywordProbeResult {
    int Texts = 0;
    // The texts the dialect reads; only they are written back.
    int Read = 0;
    // The texts whose written form stops reading, reads to another tree or means something else to the judge,
    // each with its written form.
    std::vector<std::string> Changed;
};

// Whether the server takes the written text as it takes the original.
using MeaningJudge = std::function<bool(const std::string& original, const std::string& written)>;

// The statement's tree, or null where the dialect does not read it.
template <class Trees>
TastNodeHandle ReadStatement(Trees& trees, const std::string& text) {
    try {
        return trees.Parse(TacParseEntry::SelectStatement, Utf8ToUtf16(text));
    } catch (const Exception&) {
        return {};
    }
}

// Each keyword quoted in each probe text, read, written back in one line and judged. A text the dialect does
// not read is left out: there is nothing to write.
template <class Trees>
KeywordProbeResult ProbeKeywords(Trees& trees, const std::vector<std::string>& keywords, char open, char close,
                                 const MeaningJudge& sameMeaning) {
    KeywordProbeResult result;
    auto read = [&](const std::string& text) { return ReadStatement(trees, text); };
    for (const std::string& keyword : keywords) {
        for (const std::string& text : KeywordProbeTexts(QuotedName(keyword, open, close))) {
            ++result.Texts;
            const TastNodeHandle tree = read(text);
            if (!tree) continue;
            ++result.Read;
            const std::string written = Utf16ToUtf8(WriteInLayout(kQuotedNamesLayout, *tree));
            const TastNodeHandle again = read(written);
            if (!again || Utf16ToUtf8(WriteInLayout(kQuotedNamesLayout, *again)) != written ||
                WithoutLetterCase(ComparedShape(trees, *again)) != WithoutLetterCase(ComparedShape(trees, *tree)) ||
                !sameMeaning(text, written))
                result.Changed.push_back(text + "  ->  " + written);
        }
    }
    return result;
}

// Expects no changed text, naming each one, and shows the counts.
inline void ExpectNoChangedText(const KeywordProbeResult& result, const std::string& dialect) {
    std::cout << dialect << " keyword probe: " << result.Changed.size() << " of " << result.Texts << " texts ("
              << result.Read << " read) change meaning or stop reading\n";
    std::string list;
    for (const std::string& changed : result.Changed) list += changed + "\n";
    EXPECT_TRUE(result.Changed.empty()) << list;
}

} // namespace velmar::test

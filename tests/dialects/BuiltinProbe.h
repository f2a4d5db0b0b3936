#pragma once

#include "KeywordProbe.h"
#include "ProviderLists.h"

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace velmar::test {

// The text in lower case.
inline std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The words of the probe texts' own frame: a probe text with one of them in the word's place reads as
// another statement.
inline bool IsProbeFrameWord(const std::string& word) {
    static const std::vector<std::string> frame = {"select", "from",  "as",       "cast", "group",
                                                   "by",     "where", "coalesce", "t",    "a"};
    return std::ranges::find(frame, word) != frame.end();
}

// The words a dialect may read as built-ins: the server's words the test knows, its keywords and the provider's
// built-in functions, each once, in lower case.
template <class Trees>
std::vector<std::string> BuiltinProbeWords(const Trees& trees, const std::vector<std::string>& serverWords = {}) {
    std::vector<std::string> words;
    auto add = [&](const std::string& text) {
        std::string word = Lower(text);
        if (IsWord(word) && !IsProbeFrameWord(word) && std::ranges::find(words, word) == words.end())
            words.push_back(std::move(word));
    };
    for (const std::string& word : serverWords) add(word);
    std::vector<std::string> keywords;
    AddDialectKeywords(*trees.Provider.GetDialect(), keywords);
    for (const std::string& word : keywords) add(word);
    for (const std::u16string& name : Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, trees.Provider))
        add(Utf16ToUtf8(name));
    return words;
}

struct BuiltinProbeText {
    enum Position { Value, Call, Type };
    std::string Text;
    Position Where = Value;
};

// The bare word where a dialect reads a built-in: a value, a call without and with arguments, a cast's type, a
// keyword form over a list (ROLLUP) and over a subquery (ANY), a value among a call's arguments (DEFAULT).
inline std::vector<BuiltinProbeText> BuiltinProbeTexts(const std::string& word) {
    using P = BuiltinProbeText::Position;
    return {{"SELECT " + word + " FROM t", P::Value},
            {"SELECT " + word + "() FROM t", P::Call},
            {"SELECT " + word + "(a) FROM t", P::Call},
            {"SELECT CAST(a AS " + word + ") FROM t", P::Type},
            {"SELECT a FROM t GROUP BY " + word + "(a)", P::Call},
            {"SELECT a FROM t WHERE a = " + word + "(SELECT a FROM t)", P::Call},
            {"SELECT coalesce(a, " + word + ") FROM t", P::Value}};
}

// The probe texts the dialect reads and what the context's quoting printer writes of them. A written text that
// stops reading or reads to another tree than the plain printer's text, letter case and quotes aside, is changed
// already; the others wait for the judge.
struct BuiltinProbeResult {
    int Texts = 0;
    int Read = 0;
    struct Text {
        std::string Word;
        BuiltinProbeText Original;
        std::string Written;
    };
    std::vector<Text> Written;
    std::vector<std::string> Changed;
};

template <class Trees>
BuiltinProbeResult ProbeBuiltins(Trees& trees, const std::vector<std::string>& words) {
    BuiltinProbeResult result;
    auto read = [&](const std::string& text) { return ReadStatement(trees, text); };
    auto shape = [&](const TastNodeHandle& node) {
        return node ? WithoutLetterCase(ComparedShape(trees, *node)) : std::string("no tree");
    };
    for (const std::string& word : words) {
        for (const BuiltinProbeText& text : BuiltinProbeTexts(word)) {
            ++result.Texts;
            const TastNodeHandle tree = read(text.Text);
            if (!tree) continue;
            ++result.Read;
            auto& node = NodeCast<TastNode>(*tree);
            const std::string written = Utf16ToUtf8(node.GetSQLText(trees.Context.QuotedPrinter()));
            if (shape(read(written)) == shape(read(Utf16ToUtf8(WriteInLayout(kLayouts[0], node)))))
                result.Written.push_back({word, text, written});
            else
                result.Changed.push_back(text.Text + "  ->  " + written);
        }
    }
    return result;
}

// Judges each written text against its original, one pair at a time.
inline void JudgeEach(BuiltinProbeResult& result, const MeaningJudge& sameMeaning) {
    for (const BuiltinProbeResult::Text& t : result.Written)
        if (!sameMeaning(t.Original.Text, t.Written)) result.Changed.push_back(t.Original.Text + "  ->  " + t.Written);
}

// The texts for a judge that answers many in one run: each original, then what was written of it.
inline std::vector<std::u16string> JudgedTexts(const BuiltinProbeResult& result) {
    std::vector<std::u16string> texts;
    for (const BuiltinProbeResult::Text& t : result.Written) {
        texts.push_back(Utf8ToUtf16(t.Original.Text));
        texts.push_back(Utf8ToUtf16(t.Written));
    }
    return texts;
}

// The judge's answers to JudgedTexts: a pair changes where the judge takes the original (takes says which answers
// those are) and answers the written text otherwise.
inline void JudgeAnswers(BuiltinProbeResult& result, const std::vector<std::string>& answers,
                         const std::function<bool(const std::string&)>& takes) {
    ASSERT_EQ(answers.size(), 2 * result.Written.size());
    for (std::size_t i = 0; i < result.Written.size(); ++i)
        if (takes(answers[2 * i]) && answers[2 * i] != answers[2 * i + 1])
            result.Changed.push_back(result.Written[i].Original.Text + "  ->  " + result.Written[i].Written + "  (" +
                                     answers[2 * i] + " / " + answers[2 * i + 1] + ")");
}

// Where no judge runs: a keyword of the dialect stays bare where the probe calls it or names a type by it, and as
// a value where the dialect reads no plain name in it (one it does read so is a column's name); a built-in
// function of the provider's list stays bare where it is called.
template <class Trees>
void JudgeBareWords(Trees& trees, BuiltinProbeResult& result) {
    std::vector<std::string> keywords;
    AddDialectKeywords(*trees.Provider.GetDialect(), keywords);
    std::vector<std::string> functions;
    for (const std::u16string& name : Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, trees.Provider))
        functions.push_back(Lower(Utf16ToUtf8(name)));
    const std::string open = Utf16ToUtf8(trees.Provider.GetOpeningQuote());
    const std::string close = Utf16ToUtf8(trees.Provider.GetClosingQuote());
    for (const BuiltinProbeResult::Text& t : result.Written) {
        const bool keyword = std::ranges::find(keywords, t.Word) != keywords.end();
        const bool builtin = t.Original.Where == BuiltinProbeText::Call
                                 ? keyword || std::ranges::find(functions, t.Word) != functions.end()
                                 : keyword && (t.Original.Where == BuiltinProbeText::Type ||
                                               !trees.Context.IsPlainIdentifier(Utf8ToUtf16(t.Word)));
        if (builtin && Lower(t.Written).find(open + t.Word + close) != std::string::npos)
            result.Changed.push_back(t.Original.Text + "  ->  " + t.Written);
    }
}

// Expects no changed text, naming each one, and shows the counts under the judge's name.
inline void ExpectNoChangedBuiltin(const BuiltinProbeResult& result, const std::string& dialect,
                                   const std::string& judge) {
    std::cout << dialect << " built-in probe, judged by " << judge << ": " << result.Changed.size() << " of "
              << result.Texts << " texts (" << result.Read << " read) change meaning or stop reading\n";
    std::string list;
    for (const std::string& changed : result.Changed) list += changed + "\n";
    EXPECT_TRUE(result.Changed.empty()) << list;
}

} // namespace velmar::test

#pragma once

#include "KeywordProbe.h"
#include "ProviderLists.h"
#include "ReadBackProbe.h"

#include "rtl/Unicode.h"
#include "sql/engine/KeywordText.h"
#include "sql/engine/StandardSQLNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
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

// Names of functions no provider lists, from real-world SQL of several servers and one of a user's own: the
// server looks a bare call's name up itself, so the probe calls them too.
inline const std::vector<std::string>& UnlistedFunctionNames() {
    static const std::vector<std::string> names = {
        "add_months",    "char_to_uuid", "decode",     "gen_id",       "identity_val_local",
        "json_arrayagg", "json_object",  "json_query", "json_value",   "lead",
        "list",          "lpad",         "nvl",        "nz",           "row_number",
        "standard_hash", "substr",       "to_char",    "uuid_to_char", "velmar_total"};
    return names;
}

// Value words of the servers, which a dialect may read as names: each of them is a column's name to some server
// and a value to another.
inline const std::vector<std::string>& ServerValueWords() {
    static const std::vector<std::string> words = {
        "current_date", "current_time", "current_timestamp", "current_user", "false", "localtime", "localtimestamp",
        "null",         "session_user", "sysdate",           "systimestamp", "true",  "unknown",   "user"};
    return words;
}

// The words a dialect may read as built-ins: the server's words the test knows, its keywords, the provider's own
// words and built-in functions, the servers' value words and functions no list holds, each once, in lower case.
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
    for (const std::string_view word : trees.Provider.OwnWords()) add(std::string(word));
    for (const std::u16string& name : Listed(&TacBaseSyntaxProvider::GetBuiltinFunctionNames, trees.Provider))
        add(Utf16ToUtf8(name));
    for (const std::string& word : ServerValueWords()) add(word);
    for (const std::string& name : UnlistedFunctionNames()) add(name);
    return words;
}

struct BuiltinProbeText {
    enum Position { Value, Call, Type };
    std::string Text;
    Position Where = Value;
};

// The bare word where a dialect reads a built-in: a value, a call without and with arguments, a cast's type, a
// keyword form over a list (ROLLUP) and over a subquery (ANY), a value and a call among a call's arguments
// (DEFAULT), and a value and a call in a criterion.
inline std::vector<BuiltinProbeText> BuiltinProbeTexts(const std::string& word) {
    using P = BuiltinProbeText::Position;
    return {{"SELECT " + word + " FROM t", P::Value},
            {"SELECT " + word + "() FROM t", P::Call},
            {"SELECT " + word + "(a) FROM t", P::Call},
            {"SELECT CAST(a AS " + word + ") FROM t", P::Type},
            {"SELECT a FROM t GROUP BY " + word + "(a)", P::Call},
            {"SELECT a FROM t WHERE a = " + word + "(SELECT a FROM t)", P::Call},
            {"SELECT coalesce(a, " + word + ") FROM t", P::Value},
            {"SELECT coalesce(a, " + word + "(a)) FROM t", P::Call},
            {"SELECT a FROM t WHERE a = " + word, P::Value},
            {"SELECT a FROM t WHERE " + word + "(a) = a", P::Call}};
}

// The probe texts the dialect reads and what each of the context's printers writes of them. A written text that
// stops reading or reads to another tree than the round trip's text, letter case and quotes aside, is changed
// already; the others wait for the judge, each distinct text once with the printers that wrote it.
struct BuiltinProbeResult {
    int Texts = 0;
    int Read = 0;
    struct Text {
        std::string Word;
        BuiltinProbeText Original;
        std::string Written;
        std::vector<std::string> Printers;
    };
    std::vector<Text> Written;
    std::vector<std::string> Changed;
    // The changed texts of each printer, by its name.
    std::map<std::string, int> ChangedBy;

    void Change(const Text& text, const std::string& why = {}) {
        std::string printers;
        for (const std::string& printer : text.Printers) {
            ++ChangedBy[printer];
            printers += (printers.empty() ? "" : ", ") + printer;
        }
        Changed.push_back(text.Original.Text + "  ->  " + text.Written + "  [" + printers + "]" +
                          (why.empty() ? "" : "  (" + why + ")"));
    }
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
            const std::string expected = shape(read(Utf16ToUtf8(WriteInLayout(kLayouts[0], node))));
            std::vector<BuiltinProbeResult::Text> texts;
            for (const ProbePrinter printer : kProbePrinters) {
                const std::string written = Utf16ToUtf8(node.GetSQLText(PrinterOf(trees.Context, printer)));
                auto same = std::ranges::find(texts, written, &BuiltinProbeResult::Text::Written);
                if (same == texts.end()) {
                    texts.push_back(BuiltinProbeResult::Text{word, text, written, {}});
                    same = std::prev(texts.end());
                }
                same->Printers.emplace_back(ProbePrinterName(printer));
            }
            for (BuiltinProbeResult::Text& t : texts) {
                if (shape(read(t.Written)) == expected)
                    result.Written.push_back(std::move(t));
                else
                    result.Change(t);
            }
        }
    }
    return result;
}

// Judges each written text against its original, one pair at a time.
inline void JudgeEach(BuiltinProbeResult& result, const MeaningJudge& sameMeaning) {
    for (const BuiltinProbeResult::Text& t : result.Written)
        if (!sameMeaning(t.Original.Text, t.Written)) result.Change(t);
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
            result.Change(result.Written[i], answers[2 * i] + " / " + answers[2 * i + 1]);
}

// Where no judge runs: whatever the word, it stays bare where the probe calls it or names a type by it; as a value
// it stays bare where it is a value word of the standard, and where the server reads it as its own word unless it
// is a keyword the dialect reads as a plain name (a column's name).
template <class Trees>
void JudgeBareWords(Trees& trees, BuiltinProbeResult& result) {
    const std::string open = Utf16ToUtf8(trees.Provider.GetOpeningQuote());
    const std::string close = Utf16ToUtf8(trees.Provider.GetClosingQuote());
    const TacDialect& dialect = *trees.Provider.GetDialect();
    for (const BuiltinProbeResult::Text& t : result.Written) {
        const std::u16string word = Utf8ToUtf16(t.Word);
        const bool builtin =
            t.Original.Where != BuiltinProbeText::Value || IsKeywordOfList(StandardValueWords(), word) ||
            (trees.Provider.IsOwnWord(word) && !(dialect.IsKeyword(word) && trees.Context.IsPlainIdentifier(word)));
        if (builtin && Lower(t.Written).find(open + t.Word + close) != std::string::npos) result.Change(t);
    }
}

// Expects no changed text, naming each one, and shows the counts under the judge's name, in all and by printer.
inline void ExpectNoChangedBuiltin(const BuiltinProbeResult& result, const std::string& dialect,
                                   const std::string& judge) {
    std::cout << dialect << " built-in probe, judged by " << judge << ": " << result.Changed.size() << " of "
              << result.Texts << " texts (" << result.Read << " read) change meaning or stop reading";
    for (const ProbePrinter printer : kProbePrinters) {
        const auto found = result.ChangedBy.find(ProbePrinterName(printer));
        std::cout << "; " << ProbePrinterName(printer) << ": " << (found == result.ChangedBy.end() ? 0 : found->second);
    }
    std::cout << "\n";
    std::string list;
    for (const std::string& changed : result.Changed) list += changed + "\n";
    EXPECT_TRUE(result.Changed.empty()) << list;
}

} // namespace velmar::test

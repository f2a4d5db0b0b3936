#include "sql/ToyDialect.h"

#include "sql/engine/Grammar.h"
#include "sql/engine/RecordView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmar::test {
namespace {

using Kind = TacGrammarLabel::Kind;

const TacGrammarLabel* Find(const TacProduction& production, std::string_view name) {
    const auto at = std::ranges::find_if(production.Labels, [&](const TacGrammarLabel& l) { return l.Name == name; });
    return at == production.Labels.end() ? nullptr : &*at;
}

const char* const kLabelled =
    "Start = A:Word [ Pair:First ]:Opening { ',' Pair:Next }:More ( :Bee B | :Sea C ):Ending ;"
    " Pair = '(' identifier:Name ')' ;";

// An element's label is its position in the record that holds it, a construct's its number, a branch's its
// decision; the tokens are not looked up.
TEST(GrammarLabelsTest, NameWhatTheRecordsHold) {
    const std::vector<TacProduction> rules = TacGrammar::RulesOf(std::string(kLabelled) + " Other = unknown_token ;");
    ASSERT_EQ(rules.size(), 3u);
    struct Expected {
        const char* Name;
        Kind LabelKind;
        int Value;
    };
    for (const Expected& e :
         {Expected{"Word", Kind::Item, 0}, Expected{"First", Kind::Item, 0}, Expected{"Opening", Kind::Construct, 1},
          Expected{"Next", Kind::Item, 1}, Expected{"More", Kind::Construct, 2}, Expected{"Bee", Kind::Branch, 0},
          Expected{"Sea", Kind::Branch, 1}, Expected{"Ending", Kind::Construct, 3}}) {
        const TacGrammarLabel* label = Find(rules[0], e.Name);
        ASSERT_NE(label, nullptr) << e.Name;
        EXPECT_EQ(label->LabelKind, e.LabelKind) << e.Name;
        EXPECT_EQ(label->Value, e.Value) << e.Name;
    }
    ASSERT_NE(Find(rules[1], "Name"), nullptr);
    EXPECT_EQ(Find(rules[1], "Name")->Value, 1);
    EXPECT_EQ(rules[0].ConstructCount, 3);
}

// A builder reads by label what it read by number, and the labels change no decision of the parse.
TEST(GrammarLabelsTest, ReadingByLabelIsReadingByNumber) {
    const std::string plain = "Start = A [ Pair ] { ',' Pair } ( B | C ) ; Pair = '(' identifier ')' ;";
    ToyParse labelled(kLabelled, u"a (p), (q), (r) c");
    ToyParse unlabelled(plain, u"a (p), (q), (r) c");
    ASSERT_TRUE(labelled.Accepted);
    ASSERT_TRUE(unlabelled.Accepted);
    EXPECT_EQ(labelled.Parser->DecisionTrace(), unlabelled.Parser->DecisionTrace());

    const TacProduction& start = labelled.Grammar->Productions()[0];
    auto item = [&](const char* name) { return TacItemLabel{static_cast<std::size_t>(Find(start, name)->Value)}; };
    auto construct = [&](const char* name) { return TacConstructLabel{Find(start, name)->Value}; };
    const TacRecordView view = labelled.Parser->BuildRecords();
    EXPECT_EQ(view.Text(item("Word")), u"a");
    ASSERT_TRUE(view.Taken(construct("Opening")));
    EXPECT_EQ(view.Construct(construct("Opening")).Sub(item("First")).Text(1), u"p");
    ASSERT_EQ(view.Rounds(construct("More")), 2);
    EXPECT_EQ(view.Round(construct("More"), 2).Sub(item("Next")).Text(1), u"r");
    EXPECT_EQ(view.Branch(construct("Ending")), Find(start, "Sea")->Value);
    EXPECT_TRUE(view.Construct(construct("Opening")).Taken());
}

TEST(GrammarLabelsTest, OneNameStandsForOneThing) {
    // The same name twice for the same position is one label.
    EXPECT_NO_THROW(TacGrammar::RulesOf("Start = A [ B C:Same ]:Front [ D C:Same ]:Back ;"));
    const char* broken[] = {
        "Start = A:Same B:Same ;", // two positions
        "Start = [ A ]:Same ( :Same B | C ) ;", // a construct and a branch
        "Start = A:lower ;", // names are written in mixed case
        "Start = [ :Opening A ] ;", // only a branch of alternatives takes a name at its start
        "Start = A: ;", // a colon without a name
    };
    for (const char* text : broken) EXPECT_THROW(TacGrammar::RulesOf(text), EacGrammarError) << text;
}

} // namespace
} // namespace velmar::test

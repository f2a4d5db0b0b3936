#include "ToyDialect.h"
#include "sql/reference/Differential.h"
#include "sql/reference/RandomComparison.h"

#include <gtest/gtest.h>

#include <random>

namespace velmar::test {
namespace {

// Grammars whose texts can be read in exponentially many ways, where the prunings do the most work, with
// texts that draw the paths apart and together again.
struct AmbiguousGrammar {
    const char* Name;
    const char* Rules;
    std::vector<std::u16string> Texts;
};

const AmbiguousGrammar kAmbiguousGrammars[] = {
    {"ThreeWaysEachRound", "Start = { ( A | A | A ) } ( B | nothing ) ;", {u"a a a a a a a a a b", u"a a a a c"}},
    {"OptionsBeforeTheirToken", "Start = { [ A ] [ A ] A } [ B ] ;", {u"a a a a a a a b", u"a a a a b b"}},
    {"ListsOfPairs",
     "Start = { Item } [ ',' ] ; Item = ( A | A B | Pair ) ; Pair = A [ B ] ;",
     {u"a b a b a a b a ,", u"a b b"}},
    {"CommasInsideAndBetween",
     "Start = List [ ',' ] ; List = Item { ',' Item } ; Item = ( A | A ',' A ) ;",
     {u"a, a, a, a, a, a,", u"a, , a"}},
    {"NestedBrackets",
     "Start = { ( '(' A ')' | '(' B ')' | '(' Start ')' | A ) } ;",
     {u"((a)(b)) a ((a))", u"((a)(c))", u"(()"}},
    {"FlagsAndConditions",
     "Start = { <FullCondition=False> Inner } [ C (if not FullCondition) ] ; "
     "Inner = ( B (if not FullCondition) | B C | C | D (if ConditionLeftOperand) ) ;",
     {u"b c b c c", u"b b c d"}},
    {"ProductionRetriedUnderOtherFlags",
     "Start = ( Inner D | <FullCondition=False> Inner ) ; Inner = ( B (if not FullCondition) | C ) ;",
     {u"b", u"c d", u"b d"}},
    {"OnePathClosedToTheOnlyBranchAnotherTakes",
     "Start = [ A ] ( A (unless second: C) | D ) C ;",
     {u"a a c", u"a c", u"a d c"}},
    {"VersionsAndInto",
     "Start = { ( A (if version > 8) | A B (if version <= 8) | B | E (unless DenyIntoClause) ) } ;",
     {u"a b a b e", u"a a e"}},
    {"NegativeLookAhead",
     "Start = { ( One (unless second: C) | A C | Two (unless next: B) | B [ C ] ) } ; One = A [ C ] ; Two = B ;",
     {u"a c a c b c b", u"a a c b"}},
    {"WordsTheGuardsTest",
     "Start = { ( identifier (unless next text: 'ärger') | Name | identifier '(' ')' ) } ; Name = identifier ;",
     {u"Ärger b ärger(), c", u"ÄRGER ( )"}},
    {"WordsOfAListTheParserIsGiven",
     "Start = { ( identifier (unless next text: 'lt', list Operators) | Name | identifier identifier ) } ; "
     "Name = identifier ;",
     {u"LT eq b ne", u"\u00c9GAL \u00e9gal lt"}},
    {"WrittenLookAheadSets",
     "Start = { ( Pair (only if next: A) | A | B ) } [ Tail (if next: C, D) ] ; Pair = ( A B | B A ) ; "
     "Tail = ( C | D ) ;",
     {u"a b b a a c", u"b a d d"}},
    {"BranchesThatBeginWithProductions",
     "Start = { ( Pre B C | Pre B D | Item | One C | One D ) } [ Name X ] ; Pre = [ A ] ; "
     "Item = ( Name '(' ')' | Name ) ; Name = identifier [ ',' identifier ] ; "
     "One = ( identifier (unless next text: 'zz') | E (if not FullCondition) ) ;",
     {u"b d a b c g() h, k zz c g x", u"g h(), zz d e c", u"a b e c"}},
    // Operands that pass a chain of productions, each beginning with the next one or with the one branch the
    // next token opens, some of them only without FullCondition, one setting it again.
    {"PrecedenceChains",
     "Start = Sum { ',' Sum } ; Sum = Term { D Term } ; Term = Unary { E Unary } ; "
     "Unary = ( F Unary | Primary | nothing (if not FullCondition) ) ; "
     "Primary = ( A | '(' Grouped ')' | '(' B ')' | Name '(' ')' | Name ) ; Grouped = <FullCondition=True> Sum ; "
     "Name = identifier ;",
     {u"((a d b) e f a), f f g, h() d (b)", u"((a d (b)) e", u"a, , (f) e, (a e) d"}},
    // Predicates that all begin with the same operand, whose chain drops tokens by kind and by text before its
    // first token: the later predicates find it remembered, also inside the items of a long list.
    {"PredicatesSharingTheirOperand",
     "Start = Cond { ',' Cond } ; Cond = ( Cmp | Pair | Like ) ; Cmp = Operand [ D Operand ] ; "
     "Pair = '(' Operand ',' Operand ')' C ; Like = Operand E Operand ; "
     "Operand = ( B Operand (if not FullCondition) | Test (unless next text: 'zz') ) ; "
     "Test = ( C (if not FullCondition) | Primary (unless next: A) ) ; "
     "Primary = ( A | identifier | '(' Start ')' | Name '(' ')' ) ; Name = identifier ;",
     {u"((g d b)), (g, h) c, g e k, h() d ((g))", u"((g e (h))) d zz, (g", u"b b g e c, ((g, h)) e k", u"g e a",
      u"(g, a) c", u"g e h, g d h, g e h, g d h, g() e h, g d h, g e h, g d h, g e h, g d h, (g) e h, (g) d h"}},
    // Bracketed operands whose inner text a later predicate reads again right after its own bracket: the first
    // reading remembers what it leaves there, at every level of nesting.
    {"BracketsReadAgainAfterTheirToken",
     "Start = Cond { ',' Cond } ; Cond = ( Sum | Sum D Sum | '(' Start ',' Start ')' C ) ; "
     "Sum = Primary { E Primary } ; Primary = ( A | '(' Start ')' | '(' B ')' | identifier ) ;",
     {u"(((a)))", u"((a, a) c), ((a)) d a", u"((a, (a)) c", u"(((a e a, b)) c)", u"((a) e (b), g) c", u"((((a, "}},
    // A bracket that opens an operand or a query whose own brackets nest: the query's reading of each level is
    // ruled out by what the query's reading of the level inside it left, before it takes its bracket.
    {"BracketsThatMayOpenAQuery",
     "Start = Sum { ',' Sum } ; Sum = Primary { E Primary } ; Primary = ( '(' Sum ')' | A | identifier | '(' Query ')' "
     ") ; Query = Queries [ D ] ; Queries = ( Select | '(' Queries ')' ) ; Select = B Sum ;",
     {u"((((a))))", u"(((b a)))", u"((b (a)) e a)", u"(((a e (b a))) d)", u"((((", u"((b a) d), ((a)", u"(((b",
      u"((((a e b"}},
    // Arguments of nested calls read as an operand and then as a condition that begins with it: the condition
    // takes up the operand's remembered ends, wins where the operand's own reading cannot go on and is not tried
    // where it could not go on either.
    {"ArgumentsReadAgainAsConditions",
     "Start = Arg ; Arg = ( Sum X | Cond ) ; Cond = Sum [ D Sum ] ; Sum = Primary { C Primary } ; "
     "Primary = ( identifier | Name '(' Arg ')' ) ; Name = identifier ;",
     {u"g(h(k))", u"g(h(k) x) x", u"g(h(k c k) d k)", u"g(h(k d k) x) d k", u"g(h(k) e)", u"g(h(k c"}},
    // The same operand as the argument of nested calls: a single path passes the look at the text of a name
    // that no name of the text answers in one step, down to the call; where a name answers, step by step.
    {"CallsInPredicatesSharingTheirOperand",
     kToyPredicateCallRules,
     {u"g(h(k e zz) d k) e g(h)", u"g(g(g(h))) c zz", u"zz(g(zz e h) c h)", u"g(h(k e k) d b k) e", u"b g(h) d",
      u"g(h x k) x k d k x zz", u"d g(d h) x k"}},
    // Later predicates that go on after the operand an earlier one read at their token, or right after their bracket,
    // only before a word or a comma; one of them reaches it only while FullCondition closes its way without it, which
    // without FullCondition reads what the operand fails on. The operand's remembered readings leave them out before
    // they are entered, at every level of nesting.
    {"PredicatesRuledOutByTheirOperand",
     "Start = Cond { ',' Cond } ; Cond = ( Cmp | Pair | Like ) ; Cmp = Operand [ D Operand ] ; "
     "Pair = '(' Operand ',' Operand ')' C ; Like = ( nothing (if not FullCondition) | Operand ) [ F ] E Operand ; "
     "Operand = ( B Operand (if not FullCondition) | Primary { X Primary } ) ; "
     "Primary = ( A | F E E | identifier | '(' Start ')' | Name '(' Cond ')' ) ; Name = identifier ;",
     {u"((g)), (g, h) c, g e k, g f e h, ((g x h)) d g", u"g(h(k(a))) e g(h)", u"((g, (h)) c) f e a", u"e a, f e g",
      u"(((g)) x (a, b", u"g(h(k f e) d", u"((a, a) c e a)", u"g(h(k x a) f e k) x g", u"f e a, f e e d (f e a)"}},
    // Later predicates that go on after the operand an earlier one reads only before a word or a comma that the rest of
    // the text may not hold, where the earlier predicate reads less of the text or more, inside brackets as well.
    {"PredicatesWhoseWordTheTextLacks",
     "Start = Cond { ',' Cond } ; Cond = ( Short | Pair | Long ) ; Short = ( Sum X (if not FullCondition) | Sum D ) ; "
     "Pair = '(' Sum ',' Sum ')' ; Long = Sum E Sum ; Sum = Primary { C Primary } ; "
     "Primary = ( A | identifier | '(' Sum ')' ) ;",
     {u"a c a d, ((a)) d", u"a c a c a d, a c (a", u"((a c a)) e a, a d", u"a d, (a, a), a e a", u"((a)) x",
      u"(a, (a c a x"}},
    // Qualified names whose qualifier rounds die before a bracket or a comma, and options whose body dies after its
    // first token, where the option may be skipped and where it may not.
    {"RoundsAndOptionsThatDieAfterTheirFirstToken",
     "Start = { Item ',' } Item ; Item = ( Name '(' [ Start ] ')' | Name | X [ A B ] C ) ; "
     "Name = { identifier D } identifier ;",
     {u"g d h(k, x a b c), g(h d k d l), x c", u"g d (h", u"x a c", u"g d h d (k)", u"x a b c, g(x c)",
      u"g(h(k d l d m), x a"}},
};

class EngineDifferentialTest : public ::testing::TestWithParam<AmbiguousGrammar> {};

TEST_P(EngineDifferentialTest, AgreesWithTheReference) {
    const AmbiguousGrammar& g = GetParam();
    TacGrammar grammar("%entry Expression = Start ;\n" + std::string(g.Rules), ToyScanner::Vocabulary());
    ASSERT_TRUE(grammar.Problems().empty()) << grammar.Problems().front();
    for (const std::u16string& text : g.Texts) {
        ToyScanner scanner;
        scanner.Tokenize(text);
        for (bool full : {true, false}) {
            ParserSettings settings;
            settings.Entry = TacParseEntry::Expression;
            settings.FullCondition = full;
            for (const std::string& name : grammar.TextListNames())
                settings.TextLists[name] = {u"eq", u"NE", u"\u00e9gal"};
            EXPECT_EQ(CompareWithReference(grammar, scanner, settings), "");
        }
    }
    std::mt19937 random(20260);
    const ChoiceSource choose = [&](unsigned bound) { return static_cast<unsigned>(random() % bound); };
    for (int input = 0; input < 300; ++input) ASSERT_EQ(CompareOnRandomInput(grammar, choose, 6), "") << input;
    // And with a nesting limit the texts reach, where the engine with every pruning is the measure.
    for (int input = 0; input < 300; ++input) ASSERT_EQ(CompareOnRandomInput(grammar, choose, 6, true), "") << input;
}

INSTANTIATE_TEST_SUITE_P(Grammars, EngineDifferentialTest, ::testing::ValuesIn(kAmbiguousGrammars),
                         [](const auto& param) { return std::string(param.param.Name); });

} // namespace
} // namespace velmar::test

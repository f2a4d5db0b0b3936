#include "ToyDialect.h"
#include "rtl/Unicode.h"
#include "support/RaisedBy.h"
#include "support/RecordDump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

struct RecordCase {
    const char* Name;
    const char* Rules;
    const char16_t* Text;
    const char* Records;
};

// Which items belong to which option, branch and round, with the path order deciding between readings.
const RecordCase kRecordCases[] = {
    {"OptionTaken", "Start = A [ B C ] D ;", u"a b c d", "Start(a #1=1[b c] d)"},
    {"SkippedOptionHoldsNothing", "Start = A [ B C ] D ;", u"a d", "Start(a #1=0[] d)"},
    {"RoundsHoldTheirOwnItems", "Start = { A B } C ;", u"a b a b c", "Start(#1=2[{a b} {a b}] c)"},
    {"NoRoundsHoldNothing", "Start = { A B } C ;", u"c", "Start(#1=0[] c)"},
    {"BranchHoldsItsItems", "Start = ( A | B C | nothing ) D ;", u"b c d", "Start(#1=1[b c] d)"},
    {"EmptyBranchKeepsItsNumber", "Start = ( A | B C | nothing ) D ;", u"d", "Start(#1=2[] d)"},
    {"ConstructsNestAsTheRuleNests", "Start = ( [ A ] B | C ) { D } ;", u"a b d d",
     "Start(#1=0[#2=1[a] b] #3=2[{d} {d}])"},
    {"OptionInsideARound", "Start = { A [ B ] } ;", u"a b a a b", "Start(#1=3[{a #2=1[b]} {a #2=0[]} {a #2=1[b]}])"},
    {"RepetitionInsideARound", "Start = { A { B } } ;", u"a b b a", "Start(#1=2[{a #2=2[{b} {b}]} {a #2=0[]}])"},
    {"FirstRepetitionTakesTheRounds", "Start = { A } { A } ;", u"a a", "Start(#1=2[{a} {a}] #2=0[])"},
    {"SubProductionsInBranchesAndRounds", "Start = Item { ',' Item } ; Item = ( '(' Start ')' | A ) ;", u"(a, a), a",
     "Start(Item(#1=0[( Start(Item(#1=1[a]) #1=1[{, Item(#1=1[a])}]) )]) #1=1[{, Item(#1=1[a])}])"},
    {"EarlierAlternativeWinsItsItems", "Start = ( One | Two ) ; One = A B ; Two = A B ;", u"a b",
     "Start(#1=0[One(a b)])"},
};

class RecordShapeTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordShapeTest, ItemsBelongToTheirConstruct) {
    const RecordCase& c = GetParam();
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "one path per token index" : "every path kept");
        ToyParse parse(c.Rules, c.Text, merge);
        ASSERT_TRUE(parse.Grammar->Problems().empty()) << parse.Grammar->Problems().front();
        ASSERT_TRUE(parse.Accepted);
        EXPECT_EQ(DumpRecords(parse.Parser->BuildRecords()), c.Records);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, RecordShapeTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// A builder's reading of one production: the option, the rounds, the branch, tokens by position.
TEST(RecordViewTest, ReadsConstructsByNumber) {
    const char* rules = "Start = A [ Pair ] { ',' Pair } ( B | C ) ; Pair = '(' identifier ')' ;";
    ToyParse parse(rules, u"a (p), (q), (r) c");
    ASSERT_TRUE(parse.Accepted);
    TacRecordView start = parse.Parser->BuildRecords();
    EXPECT_EQ(start.ProductionName(), "Start");
    EXPECT_EQ(start.Text(0), u"a");
    EXPECT_EQ(start.Token(0).Pos, 0);

    ASSERT_TRUE(start.Taken(1));
    TacRecordView first = start.Construct(1).Sub(0);
    EXPECT_EQ(first.ProductionName(), "Pair");
    EXPECT_EQ(first.Text(1), u"p");
    EXPECT_EQ(first[1].TokenIndex(), 2);

    ASSERT_EQ(start.Rounds(2), 2);
    EXPECT_EQ(start.Round(2, 1).Text(0), u",");
    EXPECT_EQ(start.Round(2, 1).Sub(1).Text(1), u"q");
    EXPECT_EQ(start.Round(2, 2).Sub(1).Text(1), u"r");

    EXPECT_EQ(start.Branch(3), 1);
    EXPECT_EQ(start.Construct(3).Text(0), u"c");

    ToyParse bare(rules, u"a b");
    ASSERT_TRUE(bare.Accepted);
    TacRecordView plain = bare.Parser->BuildRecords();
    EXPECT_FALSE(plain.Taken(1));
    EXPECT_EQ(plain.Rounds(2), 0);
    EXPECT_TRUE(plain.Construct(2).Empty());
    EXPECT_EQ(plain.Branch(3), 0);
    // One item per element of the rule, whatever the path took.
    EXPECT_EQ(plain.Size(), 4u);
    EXPECT_EQ(plain.Sub(3).Text(0), u"b");
}

TEST(RecordViewTest, AlternativesNotPassedHaveNoBranch) {
    ToyParse parse("Start = ( A ( B | C ) | D ) ;", u"d");
    ASSERT_TRUE(parse.Accepted);
    TacRecordView branch = parse.Parser->BuildRecords().Construct(1);
    EXPECT_EQ(branch.Decision(), 1);
    EXPECT_EQ(branch.Branch(2), -1);
}

TEST(RecordViewTest, ReadingTheWrongSortOfItemRaises) {
    ToyParse parse("Start = A Pair ; Pair = '(' identifier ')' ;", u"a (p)");
    ASSERT_TRUE(parse.Accepted);
    TacRecordView start = parse.Parser->BuildRecords();
    EXPECT_EQ(RaisedBy<EInvalidOperation>([&] { start.Sub(0); }), "The item is a token, not a record");
    EXPECT_EQ(RaisedBy<EInvalidOperation>([&] { start.Text(1); }), "The item is a record, not a token");
    EXPECT_EQ(RaisedBy<EListError>([&] { start.Text(2); }), "Record item index out of bounds (2)");
    EXPECT_EQ(RaisedBy<EListError>([&] { start.Round(1, 1); }), "Repetition 1 has no round 1");
}

// A precedence level hands its operand through only when nothing but constructs passed without items stands
// beside it: an operator, a second operand or a construct holding the operand make it do its own work.
TEST(RecordViewTest, SoleProductionStandsAloneBesideEmptyConstructs) {
    struct SoleCase {
        const char* Rules;
        const char16_t* Text;
        bool Sole;
    };
    const SoleCase cases[] = {
        {"Start = Item { ',' Item } ; Item = A ;", u"a", true},
        {"Start = Item { ',' Item } ; Item = A ;", u"a, a", false},
        {"Start = [ B ] Item [ C ] ; Item = A ;", u"a", true},
        {"Start = [ B ] Item [ C ] ; Item = A ;", u"a c", false},
        {"Start = ( nothing | B ) Item ; Item = A ;", u"a", true},
        {"Start = ( Item | B ) ; Item = A ;", u"a", false},
        {"Start = B Item ; Item = A ;", u"b a", false},
        {"Start = [ B ] C ;", u"c", false},
    };
    for (const SoleCase& c : cases) {
        SCOPED_TRACE(std::string(c.Rules) + " on " + Utf16ToUtf8(c.Text));
        ToyParse parse(c.Rules, c.Text);
        ASSERT_TRUE(parse.Accepted);
        const TacRecordView sole = parse.Parser->BuildRecords().SoleProduction();
        EXPECT_EQ(sole.ProductionName(), c.Sole ? "Item" : "");
    }
}

// A production marked %passthrough leaves no record where it holds one sub-production alone, also where
// that stands in a branch; the decisions, and so the trace, stay as they are, and without the switch every
// record is made.
TEST(PassThroughTest, SoleSubProductionTakesTheLevelsPlace) {
    // Alternatives begin the level, with options and repetitions after them and inside the branch.
    constexpr const char* kBranchLevel =
        "%passthrough Level ; Start = Level ; Level = ( B Item | Item [ D ] ) { C } ; Item = A ;";
    // Three levels one above the other, each with a construct of its own after the operand.
    constexpr const char* kChain = "%passthrough Or And Not ; Start = Or ; Or = And { B And } ; "
                                   "And = Not { C Not } ; Not = Item [ D ] ; Item = A ;";
    // The start production passes its operand on too, after the levels above it.
    constexpr const char* kStartLevel =
        "%passthrough Start Level ; Start = ( Level | B ) [ C ] ; Level = Item [ D ] ; Item = A ;";
    struct PassCase {
        const char* Rules;
        const char16_t* Text;
        const char* Passed;
        const char* Kept;
    };
    const PassCase cases[] = {
        {"%passthrough Sum Product ; Start = Sum ; Sum = Product { B Product } ; Product = Item { C Item } ; "
         "Item = A ;",
         u"a", "Start(Item(a))", "Start(Sum(Product(Item(a) #1=0[]) #1=0[]))"},
        {"%passthrough Sum Product ; Start = Sum ; Sum = Product { B Product } ; Product = Item { C Item } ; "
         "Item = A ;",
         u"a c a b a", "Start(Sum(Product(Item(a) #1=1[{c Item(a)}]) #1=1[{b Item(a)}]))",
         "Start(Sum(Product(Item(a) #1=1[{c Item(a)}]) #1=1[{b Product(Item(a) #1=0[])}]))"},
        {"%passthrough Level ; Start = Level ; Level = ( B Level | Item ) ; Item = A ;", u"b b a",
         "Start(Level(#1=0[b Level(#1=0[b Item(a)])]))", "Start(Level(#1=0[b Level(#1=0[b Level(#1=1[Item(a)])])]))"},
        {"%passthrough Start ; Start = Item [ B ] ; Item = A ;", u"a", "Item(a)", "Start(Item(a) #1=0[])"},
        {"%passthrough Start ; Start = Item [ B ] ; Item = A ;", u"a b", "Start(Item(a) #1=1[b])",
         "Start(Item(a) #1=1[b])"},
        {kBranchLevel, u"a", "Start(Item(a))", "Start(Level(#1=1[Item(a) #2=0[]] #3=0[]))"},
        {kBranchLevel, u"a c", "Start(Level(#1=1[Item(a) #2=0[]] #3=1[{c}]))",
         "Start(Level(#1=1[Item(a) #2=0[]] #3=1[{c}]))"},
        {kBranchLevel, u"a d c", "Start(Level(#1=1[Item(a) #2=1[d]] #3=1[{c}]))",
         "Start(Level(#1=1[Item(a) #2=1[d]] #3=1[{c}]))"},
        {kBranchLevel, u"b a", "Start(Level(#1=0[b Item(a)] #3=0[]))", "Start(Level(#1=0[b Item(a)] #3=0[]))"},
        {kChain, u"a", "Start(Item(a))", "Start(Or(And(Not(Item(a) #1=0[]) #1=0[]) #1=0[]))"},
        {kChain, u"a d", "Start(Not(Item(a) #1=1[d]))", "Start(Or(And(Not(Item(a) #1=1[d]) #1=0[]) #1=0[]))"},
        {kChain, u"a c a", "Start(And(Item(a) #1=1[{c Item(a)}]))",
         "Start(Or(And(Not(Item(a) #1=0[]) #1=1[{c Not(Item(a) #1=0[])}]) #1=0[]))"},
        {kChain, u"a d b a", "Start(Or(Not(Item(a) #1=1[d]) #1=1[{b Item(a)}]))",
         "Start(Or(And(Not(Item(a) #1=1[d]) #1=0[]) #1=1[{b And(Not(Item(a) #1=0[]) #1=0[])}]))"},
        {kStartLevel, u"a", "Item(a)", "Start(#1=0[Level(Item(a) #1=0[])] #2=0[])"},
        {kStartLevel, u"a c", "Start(#1=0[Item(a)] #2=1[c])", "Start(#1=0[Level(Item(a) #1=0[])] #2=1[c])"},
        {kStartLevel, u"a d c", "Start(#1=0[Level(Item(a) #1=1[d])] #2=1[c])",
         "Start(#1=0[Level(Item(a) #1=1[d])] #2=1[c])"},
    };
    for (const PassCase& c : cases) {
        SCOPED_TRACE(std::string(c.Rules) + " on " + Utf16ToUtf8(c.Text));
        ToyParse parse(c.Rules, c.Text);
        ASSERT_TRUE(parse.Grammar->Problems().empty()) << parse.Grammar->Problems().front();
        ASSERT_TRUE(parse.Accepted);
        EXPECT_EQ(DumpRecords(parse.Parser->BuildRecords()), c.Passed);
        const std::string trace = parse.Parser->DecisionTrace();
        parse.Parser->Tuning.PassThrough = false;
        EXPECT_EQ(DumpRecords(parse.Parser->BuildRecords()), c.Kept);
        EXPECT_EQ(parse.Parser->DecisionTrace(), trace);
    }
}

// Copies of a production's records made for a repeat leave out the same levels as a replay step by step.
TEST(PassThroughTest, RepeatedRunsPassTheSameLevels) {
    struct RunCase {
        const char* Rules;
        std::vector<std::u16string> Items; // the list repeats them in turn
        const char* Passed; // a piece of the records where the level is left out
    };
    const RunCase cases[] = {
        {"%passthrough Sum ; Start = Sum { ',' Sum } ; Sum = Item { B Item } ; Item = ( A | '(' Start ')' ) ;",
         {u"a b a", u"(a, a)", u"a"},
         "Start(Item(#1=0[a]) #1="},
        {"%passthrough Sum ; Start = Sum { ',' Sum } ; Sum = ( D Item | Item [ C ] ) { B Item } ; "
         "Item = ( A | '(' Start ')' ) ;",
         {u"a b a", u"(a, a c)", u"d a", u"a c b a", u"a"},
         "Start(Item(#1=0[a]) #1="},
        // Operands that take turns between two forms, in nestings whose inner runs close inside the outer ones.
        {"%passthrough Sum ; Start = Sum { ',' Sum } ; Sum = Item { B Item } ; Item = ( A | D | '(' Start ')' ) ;",
         {u"a b d", u"(d b a, (a b d b a))", u"d b (a, d)"},
         "Start(Item(#1=0[a]) #1="},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.Rules);
        std::u16string text = u"a";
        for (std::size_t i = 0; i < 200; ++i) text += u", " + c.Items[i % c.Items.size()];
        ToyParse parse(c.Rules, text);
        ASSERT_TRUE(parse.Accepted);
        const auto [stepByStep, copied] = StepByStepAndCopied(*parse.Parser);
        EXPECT_EQ(copied, stepByStep);
        EXPECT_NE(stepByStep.find(c.Passed), std::string::npos);
    }
}

// Levels of a nesting put in as copies of the step from one level to the next, and their ends as copies of an end
// replayed before, hold the records of a replay step by step: where the levels take turns between two productions,
// where an inner level is a copy of a whole run and the level holds a second nesting after it, where a level in the
// middle or the innermost one reads otherwise, and where levels end otherwise.
TEST(PassThroughTest, CopiedLevelsOfNestingsHoldTheSameRecords) {
    struct NestCase {
        const char* Rules;
        std::u16string Text;
    };
    const auto nested = [](const std::u16string& open, const std::u16string& inner, const std::u16string& close,
                           int depth) {
        std::u16string text = inner;
        for (int level = 0; level < depth; ++level) text = open + text + close;
        return text;
    };
    const char* pairs = "Start = Pair { ',' Pair } ; Pair = ( A | '(' Pair [ Pair ] ')' ) ;";
    const char* turns = "%passthrough Sum ; Start = Sum { ',' Sum } ; Sum = Item { B Item } ; "
                        "Item = ( A | '(' Start ')' | D '(' Sum ')' ) ;";
    const NestCase cases[] = {
        {pairs, nested(u"(", u"a", u")", 12)},
        {pairs, u"a, a, " + nested(u"(", u"a", u")", 12)},
        // Each inner level is a whole run copied, then a second nesting follows it at the same depth.
        {pairs, u"a, a, " + nested(u"(", u"(a)", u" (a a))", 10)},
        {pairs, u"a, a, " + nested(u"(", u"a", u" a)", 12) + u", " + nested(u"(", u"a a", u")", 12)},
        {pairs, nested(u"(", nested(u"(", u"a", u" a)", 5), u")", 6)},
        {turns, nested(u"(d (", u"a", u"))", 12)},
        {turns, nested(u"(d (", u"a b a", u") b a)", 12)},
        {turns, nested(u"(", nested(u"(a b ", u"a", u")", 5), u", a)", 6)},
        {turns, nested(u"(a, ", nested(u"(", u"a", u")", 5), u")", 8)},
    };
    for (const NestCase& c : cases) {
        SCOPED_TRACE(std::string(c.Rules) + " on " + Utf16ToUtf8(c.Text));
        ToyParse parse(c.Rules, c.Text);
        ASSERT_TRUE(parse.Grammar->Problems().empty()) << parse.Grammar->Problems().front();
        ASSERT_TRUE(parse.Accepted);
        const auto [stepByStep, copied] = StepByStepAndCopied(*parse.Parser);
        EXPECT_EQ(copied, stepByStep);
    }
}

TEST(RecordViewTest, RecordsOfParsersAliveTogetherStayApart) {
    // Records reuse the memory of parsers finished before them on the thread, never of a live one.
    const char* rules = "Start = { A [ B ] } ;";
    ToyParse first(rules, u"a b a");
    ASSERT_TRUE(first.Accepted);
    TacRecordView records = first.Parser->BuildRecords();
    const std::string before = DumpRecords(records);
    {
        ToyParse second(rules, u"a a a b a b a");
        ASSERT_TRUE(second.Accepted);
        EXPECT_EQ(DumpRecords(second.Parser->BuildRecords()),
                  "Start(#1=5[{a #2=0[]} {a #2=0[]} {a #2=1[b]} {a #2=1[b]} {a #2=0[]}])");
        EXPECT_EQ(second.Parser->DecisionTrace(),
                  "StartRep1=1 StartOpt2=0 StartRep1=1 StartOpt2=0 StartRep1=1 StartOpt2=1 StartRep1=1 StartOpt2=1 "
                  "StartRep1=1 StartOpt2=0 StartRep1=0");
    }
    EXPECT_EQ(DumpRecords(records), before);
    ToyParse third(rules, u"a");
    ASSERT_TRUE(third.Accepted);
    EXPECT_EQ(DumpRecords(third.Parser->BuildRecords()), "Start(#1=1[{a #2=0[]}])");
    EXPECT_EQ(DumpRecords(records), before);
}

// Every token and every record is stored once however the records nest: twice the text, at most twice
// the memory, for long lists as for deep nesting.
TEST(RecordViewTest, RecordsGrowLinearlyWithTheText) {
    const char* rules = "Start = Item { ',' Item } ; Item = ( '(' Start ')' | A ) ;";
    struct Shape {
        const char* Name;
        std::u16string (*Make)(int);
    };
    const Shape shapes[] = {
        {"list",
         [](int n) {
             std::u16string text = u"a";
             for (int i = 1; i < n; ++i) text += u", a";
             return text;
         }},
        {"nesting",
         [](int n) {
             const auto depth = static_cast<std::size_t>(n);
             return std::u16string(depth, u'(') + u"a, a" + std::u16string(depth, u')');
         }},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.Name);
        auto bytes = [&](int n) {
            ToyParse parse(rules, shape.Make(n));
            EXPECT_TRUE(parse.Accepted);
            parse.Parser->BuildRecords();
            return parse.Parser->Records().Bytes();
        };
        EXPECT_LE(bytes(400), 2 * bytes(200));
    }
}

TEST(RecordViewTest, NoRecordsWithoutAWinner) {
    ToyParse parse("Start = A ;", u"b");
    ASSERT_FALSE(parse.Accepted);
    EXPECT_EQ(RaisedBy<EInvalidOperation>([&] { parse.Parser->BuildRecords(); }), "No complete parse to replay");
}

} // namespace
} // namespace velmar::test

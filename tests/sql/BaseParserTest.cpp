#include "ToyDialect.h"
#include "rtl/Unicode.h"
#include "sql/SQLError.h"
#include "sql/engine/Dialect.h"
#include "sql/language/LanguageManager.h"
#include "sql/reference/Differential.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace velmar::test {
namespace {

struct SetupFlags {
    bool FullCondition = true;
    bool ConditionLeftOperand = false;
    int Version = 0;
    bool DenyInto = false;
    int NestingLimit = TacParserTuning::kDefaultNestingLimit;
};

struct EngineCase {
    const char* Name;
    const char* Rules;
    const char16_t* Text;
    bool Accepted;
    const char* TraceOrError; // the decision trace, or the index of the unexpected token
    SetupFlags Flags = {};
};

// A bracket around an operand or around a query, which may stand in brackets again.
constexpr const char* kQueryInBracketsRules =
    "Start = Primary ; Primary = ( '(' A ')' | A | '(' Query ')' ) ; Query = Queries ; "
    "Queries = ( B | '(' Queries ')' ) ;";

// An operand chain whose levels end in more than one option or repetition.
constexpr const char* kClimbRules =
    "Start = Sum ; Sum = Prod { C Prod } [ D ] ; Prod = Atom { X Atom } { E } ; Atom = ( A | '(' Sum ')' ) ;";

// A later branch that goes on after the operand an earlier branch may read only before E, while the earlier branch
// reads no more than one token under FullCondition.
constexpr const char* kWordAfterOperandRules =
    "Start = Cond { ',' Cond } ; Cond = ( Short | Long ) ; Short = ( Sum X (if not FullCondition) | A B ) ; "
    "Long = Sum E A ; Sum = A { C A } ;";

// Calls whose first argument may also be a condition, which needs a D after its operand.
constexpr const char* kCallArgumentRules = "Start = Expr ; Expr = Name [ '(' Args ')' ] ; Args = ( Expr | Cond ) ; "
                                           "Cond = Expr D Expr ; Name = identifier ;";

// Each shape's path order, the winner rule and the guard kinds, on small grammars.
const EngineCase kEngineCases[] = {
    {"TakenOptionBeforeSkipped", "Start = Lead [ A ] ; Lead = ( A | nothing ) ;", u"a", true, "LeadAlt1=1 StartOpt1=1"},
    {"LastConstructDecides", "Start = [ A ] ( A | nothing ) ;", u"a", true, "StartOpt1=0 StartAlt2=0"},
    {"LastConstructDecidesBetweenOptions", "Start = [ A ] [ A ] ;", u"a", true, "StartOpt1=0 StartOpt2=1"},
    {"FewerRoundsFirst", "Start = { A } { A } ;", u"a a", true, "StartRep1=1 StartRep1=1 StartRep1=0 StartRep2=0"},
    {"EarlierAlternativeWins", "Start = ( One | Two ) ; One = A B ; Two = A B ;", u"a b", true, "StartAlt1=0"},
    {"EmptyAlternativeNumbered", "Start = ( nothing | B ) A ;", u"a", true, "StartAlt1=0"},
    {"NestedConstructsNumberedAsTheyOpen", "Start = ( [ A ] B | C ) { D } ;", u"a b d", true,
     "StartAlt1=0 StartOpt2=1 StartRep3=1 StartRep3=0"},
    {"FirstTokenFits", "Start = A B C ;", u"x", false, "0"},
    {"WrongTokenInside", "Start = A B C ;", u"a b d", false, "2"},
    {"ExtraTokenAtEnd", "Start = A B C ;", u"a b c d", false, "3"},
    {"TextEndsEarly", "Start = A B C ;", u"a b", false, "2"},
    {"EmptyText", "Start = A ;", u"", false, "0"},
    {"FurthestPathNamesTheError", "Start = ( A B C | A D ) ;", u"a b x", false, "2"},
    {"ConditionFalseHidesBranch", "Start = ( A (if not FullCondition) | B ) ;", u"a", false, "0"},
    {"ConditionTrueOpensBranch", "Start = ( A (if not FullCondition) | B ) ;", u"a", true, "StartAlt1=0", {false}},
    {"LeftOperandCondition", "Start = ( A (if ConditionLeftOperand) | B ) ;", u"a", true, "StartAlt1=0", {false, true}},
    {"LeftOperandConditionOff", "Start = ( A (if ConditionLeftOperand) | B ) ;", u"a", false, "0"},
    {"VersionTooLow", "Start = A [ B (if version > 8) ] ;", u"a b", false, "1", {true, false, 8}},
    {"VersionHighEnough", "Start = A [ B (if version > 8) ] ;", u"a b", true, "StartOpt1=1", {true, false, 9}},
    {"VersionAtMost", "Start = A [ B (if version <= 8) ] ;", u"a b", false, "1", {true, false, 9}},
    {"DenyIntoClause", "Start = A [ B (unless DenyIntoClause) ] ;", u"a b", false, "1", {true, false, 0, true}},
    {"IntoClauseAllowed", "Start = A [ B (unless DenyIntoClause) ] ;", u"a b", true, "StartOpt1=1"},
    {"NextButOneDrop", "Start = ( One (unless second: C) | A C ) ; One = A C ;", u"a c", true, "StartAlt1=1"},
    {"NextDrop", "Start = ( One (unless next: A) | A ) ; One = A ;", u"a", true, "StartAlt1=1"},
    // Token texts compare ASCII letters without case and every other character as written.
    {"TextTestAsciiWithoutCase", "Start = ( identifier (unless next text: 'like') | Name ) ; Name = identifier ;",
     u"LiKe", true, "StartAlt1=1"},
    {"TextTestNonAsciiSameSpelling", "Start = ( identifier (unless next text: 'ärger') | Name ) ; Name = identifier ;",
     u"ärger", true, "StartAlt1=1"},
    {"TextTestNonAsciiLetterKeepsCase",
     "Start = ( identifier (unless next text: 'ärger') | Name ) ; Name = identifier ;", u"ÄRGER", true, "StartAlt1=0"},
    {"TextTestOtherWord", "Start = ( identifier (unless next text: 'ärger') | Name ) ; Name = identifier ;", u"ARGER",
     true, "StartAlt1=0"},
    {"TextTestSharpSIsNoDoubleS", "Start = ( identifier (unless next text: 'strasse') | Name ) ; Name = identifier ;",
     u"STRAßE", true, "StartAlt1=0"},
    {"TextTestKelvinSignIsNoK", "Start = ( identifier (unless next text: 'like') | Name ) ; Name = identifier ;",
     u"LI\u212aE", true, "StartAlt1=0"},
    {"TextTestLongSIsNoS", "Start = ( identifier (unless next text: 'size') | Name ) ; Name = identifier ;",
     u"\u017fize", true, "StartAlt1=0"},
    {"TextTestDottedCapitalIIsNoI", "Start = ( identifier (unless next text: 'like') | Name ) ; Name = identifier ;",
     u"L\u0130KE", true, "StartAlt1=0"},
    {"TextTestDotlessIIsNoI", "Start = ( identifier (unless next text: 'like') | Name ) ; Name = identifier ;",
     u"l\u0131ke", true, "StartAlt1=0"},
    {"TextTestFullwidthLettersAreNoAscii",
     "Start = ( identifier (unless next text: 'like') | Name ) ; Name = identifier ;", u"\uff2c\uff29\uff2b\uff25",
     true, "StartAlt1=0"},
    {"FlagRestoredAfterElement",
     "Start = <FullCondition=False> Inner Inner ; Inner = ( B (if not FullCondition) | C ) ;", u"b b", false, "1"},
    {"FlagHoldsInsideElement", "Start = <FullCondition=False> Inner Inner ; Inner = ( B (if not FullCondition) | C ) ;",
     u"b c", true, "InnerAlt1=0 InnerAlt1=1"},
    {"NextButOneTokenPicksTheBranch", "Start = ( '(' A ')' | '(' B ')' ) ;", u"(b)", true, "StartAlt1=1"},
    {"NextButOneTokenFitsNoBranch", "Start = ( '(' A ')' | '(' B ')' ) ;", u"(c)", false, "1"},
    {"TokenOfAClosedBranchCountsForTheError", "Start = ( D (only if next: '(') | '(' A | '(' B ) ;", u"(c", false, "1"},
    {"BranchThatMayEndAfterItsToken", "Start = ( '(' [ A ] | '(' B ) ;", u"(", true, "StartAlt1=0 StartOpt2=0"},
    {"NestingLimitInsideAClosedBranch",
     "Start = ( '(' Deep | '(' A ) ; Deep = Deeper ; Deeper = B ;",
     u"(a",
     false,
     "1",
     {true, false, 0, false, 1}},
    // A branch that begins with a production is closed by the token after its first one like a branch that
    // begins with a token, as long as it would take that first token and stay off the nesting limit.
    {"FirstTokenAfterANullableProduction", "Start = ( Pre B C | Pre B D ) ; Pre = [ A ] ;", u"b d", true,
     "StartAlt1=1 PreOpt1=0"},
    {"BranchThatMayTakeNothing", "Start = ( [ A B ] | A C | A D ) A D ;", u"a d", true, "StartAlt1=0 StartOpt2=0"},
    {"ProductionThatEndsAfterItsFirstToken",
     "Start = Item { B Item } ; Item = ( Name '(' ')' | Name ) ; Name = identifier [ ',' identifier ] ;",
     u"g() b h b k", true,
     "ItemAlt1=0 NameOpt1=0 StartRep1=1 ItemAlt1=1 NameOpt1=0 StartRep1=1 ItemAlt1=1 NameOpt1=0 StartRep1=0"},
    {"TextGuardBeforeTheFirstToken", "Start = ( One C | One D ) ; One = ( identifier (unless next text: 'zz') | B ) ;",
     u"zz e", false, "0"},
    {"ConditionBeforeTheFirstToken", "Start = ( One C | One D ) ; One = ( identifier (if not FullCondition) | B ) ;",
     u"g e", false, "0"},
    {"ProductionOfAClosedBranchAtTheNestingLimit",
     "Start = A ( Deep C | Deep D | A X E ) ; Deep = Deeper ; Deeper = A Leaf ; Leaf = B ;",
     u"a a x e",
     false,
     "2",
     {true, false, 0, false, 2}},
    {"ConditionBesideACallAtTheNestingLimit",
     kCallArgumentRules,
     u"g(h(k(m(n))))",
     true,
     "ExprOpt1=1 ArgsAlt1=0 ExprOpt1=1 ArgsAlt1=0 ExprOpt1=1 ArgsAlt1=0 ExprOpt1=1 ArgsAlt1=0 ExprOpt1=0",
     {true, false, 0, false, 5}},
    {"ConditionBesideACallPastTheNestingLimit",
     kCallArgumentRules,
     u"g(h(k(m(n))))",
     false,
     "8",
     {true, false, 0, false, 4}},
    // The last name is entered together by the paths that took both qualifiers, one of them and none; the path that
    // took none stands on the comma, which no name begins, and the exits leave it out. The name's level opens at g,
    // where the path after one qualifier begins it, whether the path on the comma came along or not, so the word b
    // after both qualifiers lies a level below the name's, past the limit of two.
    {"PathThatCannotBeginAProductionDoesNotMoveItsLevel",
     "Start = [ [ ( Name | nothing ) ',' ] ( Name | nothing ) ',' ] Name ; Name = ( identifier | Word ) ; "
     "Word = ( A | B ) ;",
     u", g , b",
     false,
     "3",
     {true, false, 0, false, 2}},
    {"OptionThatEndsAfterItsFirstToken", "Start = [ Name ] B ; Name = identifier [ ',' identifier ] ;", u"g b", true,
     "StartOpt1=1 NameOpt1=0"},
    {"RoundThatEndsAfterItsFirstToken", "Start = { Name } B ; Name = identifier [ ',' identifier ] ;", u"g h, k b",
     true, "StartRep1=1 NameOpt1=0 StartRep1=1 NameOpt1=1 StartRep1=0"},
    // A qualified name's qualifier round would take the name and die before the bracket; an option whose body dies
    // so where nothing but its body could go on still counts the token it would take for the error.
    {"QualifierRoundBeforeABracket", "Start = Name '(' ')' ; Name = { identifier D } identifier ;", u"g()", true,
     "NameRep1=0"},
    {"OptionThatDiesAfterItsFirstTokenAndCannotBeSkipped", "Start = X [ A B ] C ;", u"x a c", false, "2"},
    {"OptionAtTheNestingLimit",
     "Start = A [ Deep C ] A X ; Deep = A Leaf ; Leaf = B ;",
     u"a a x",
     false,
     "2",
     {true, false, 0, false, 2}},
    {"RoundAtTheNestingLimit",
     "Start = A { Deep C } A X ; Deep = A Leaf ; Leaf = B ;",
     u"a a x",
     false,
     "2",
     {true, false, 0, false, 2}},
    // A condition that reads again the operand read before it opens a level for the production after the operand:
    // at the nesting limit the parse ends there, though no condition could go on.
    {"OperandReadAgainAtTheNestingLimit",
     "Start = Arg ; Arg = ( Sum | Cond ) ; Cond = Sum Tail ; Tail = ( D Sum | E ) ; Sum = Primary C identifier ; "
     "Primary = ( identifier | Name '(' Arg ')' ) ; Name = identifier ;",
     u"g(k c k) c k",
     false,
     "5",
     {true, false, 0, false, 2}},
    {"RepeatedOperandReadAgainAtTheNestingLimit",
     "Start = Arg ; Arg = ( Sum | Cond ) ; Cond = Sum Tail ; Tail = ( D Sum | E ) ; Sum = Primary { C identifier } ; "
     "Primary = ( identifier | Name '(' Arg ')' ) ; Name = identifier ;",
     u"g(k c k)",
     false,
     "3",
     {true, false, 0, false, 2}},
    {"CallReadTwoWays", kToyCallRules, u"g(g(h))", true, "ExprAlt1=0 ExprAlt1=0 ExprAlt1=2"},
    {"CastReadThreeWays", kToyCastRules, u"c(c(h a t) a t)", true, "ExprAlt1=0 ExprAlt1=0 ExprAlt1=3"},
    {"CastReadAsCall", kToyCastRules, u"c(c(h))", true, "ExprAlt1=1 NameAlt1=1 ExprAlt1=1 NameAlt1=1 ExprAlt1=3"},
    {"WindowedCallInsideCast", kToyCastRules, u"c(g(h) x () a t)", true, "ExprAlt1=0 ExprAlt1=2 NameAlt1=0 ExprAlt1=3"},
    {"CastFailsInside", kToyCastRules, u"c(c(h a t) a)", false, "9"},
    {"FailedProductionReachesTheLimitDeeperDown",
     "Start = ( A B Deep X | Mid | A B B D ) ; Mid = A Inner ; Inner = B Deep ; Deep = B Leaf ; Leaf = C ;",
     u"a b b d",
     false,
     "3",
     {true, false, 0, false, 3}},
    {"RememberedProductionReachesTheLimitDeeperDown",
     "Start = ( A B Deep X | A B Deep E | Mid | A B B C ) ; Mid = A Inner ; Inner = B Deep ; Deep = B Leaf ; "
     "Leaf = C ;",
     u"a b b c",
     false,
     "3",
     {true, false, 0, false, 3}},
    {"RememberedProductionCountsTheFailuresInside",
     "Start = ( A B Fail X | A B Pass X | A B Pass E | Mid ) ; Mid = A Inner ; Inner = B Pass ; "
     "Pass = ( Fail | Ok ) ; Ok = B C ; Fail = B Leaf ; Leaf = C D ;",
     u"a b b c",
     false,
     "3",
     {true, false, 0, false, 3}},
    {"RememberedProductionKeepsItsFlags",
     "Start = ( <FullCondition=False> Inner D | <FullCondition=False> Inner F | Inner E ) ; "
     "Inner = ( B (if not FullCondition) | C ) ;",
     u"b e", false, "1"},
    // An operand read before kinds that came together before takes the decisions read then; the kinds two
    // tokens on, the words the guards test and the nesting limit still decide.
    {"RepeatedOperandDecidedByTheKindTwoOn",
     "Start = { Term B ( C | D ) } ; Term = Atom ( nothing (unless second: C) | nothing ) ; Atom = ( A | E ) ;",
     u"a b c a b d a b c a b d a b c a b d", true,
     "StartRep1=1 AtomAlt1=0 TermAlt1=1 StartAlt2=0 StartRep1=1 AtomAlt1=0 TermAlt1=0 StartAlt2=1 StartRep1=1 "
     "AtomAlt1=0 TermAlt1=1 StartAlt2=0 StartRep1=1 AtomAlt1=0 TermAlt1=0 StartAlt2=1 StartRep1=1 AtomAlt1=0 "
     "TermAlt1=1 StartAlt2=0 StartRep1=1 AtomAlt1=0 TermAlt1=0 StartAlt2=1 StartRep1=0"},
    {"RepeatedSumsOfOtherLengths", "Start = { Sum ',' } ; Sum = Term { X Term } ; Term = ( A | B ) ;",
     u"a x b, a x b, a x b, a x b x a, a x b, a x b x a, a x b x a,", true,
     "StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=0 StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=0 "
     "StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=0 StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=1 "
     "TermAlt1=0 SumRep1=0 StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=0 StartRep1=1 TermAlt1=0 SumRep1=1 "
     "TermAlt1=1 SumRep1=1 TermAlt1=0 SumRep1=0 StartRep1=1 TermAlt1=0 SumRep1=1 TermAlt1=1 SumRep1=1 TermAlt1=0 "
     "SumRep1=0 StartRep1=0"},
    {"RepeatedOperandDecidedByItsWord",
     "Start = { Term ',' } ; Term = ( identifier (unless next text: 'zz') | Name ) ; Name = identifier ;",
     u"g, g, zz, g, zz, g, zz,", true,
     "StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=1 StartRep1=1 TermAlt1=0 StartRep1=1 "
     "TermAlt1=1 StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=1 StartRep1=0"},
    // The word turns up only after the operand's decisions could have been kept for tokens of its kind.
    {"RepeatedOperandDecidedByALateWord",
     "Start = { Term ',' } ; Term = ( identifier (unless next text: 'zz') | Name ) ; Name = identifier ;",
     u"g, g, g, g, g, zz, g,", true,
     "StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=0 StartRep1=1 TermAlt1=0 StartRep1=1 "
     "TermAlt1=0 StartRep1=1 TermAlt1=1 StartRep1=1 TermAlt1=0 StartRep1=0"},
    // Each item leaves two paths, one before the C it may take and one after it; only the last C is left out.
    {"RepeatedItemLeavingTwoPaths", "Start = { Term } [ C ] ; Term = A [ C ] ;", u"a c a c a c a c a c a", true,
     "StartRep1=1 TermOpt1=1 StartRep1=1 TermOpt1=1 StartRep1=1 TermOpt1=1 StartRep1=1 TermOpt1=1 StartRep1=1 "
     "TermOpt1=1 StartRep1=1 TermOpt1=0 StartRep1=0 StartOpt2=0"},
    {"RepeatedOperandAtTheNestingLimit",
     "Start = { Item } ; Item = ( '(' { Item } ')' | Term ) ; Term = Atom ; Atom = ( A | B ) ;",
     u"a a a (a a a (a a (a a)))",
     false,
     "11",
     {true, false, 0, false, 4}},
    // The query's reading of the outer bracket is ruled out by the failure its reading of the inner one left, one
    // level short of the limit; read again a level deeper, it reaches the limit.
    {"BracketOfAQueryRuledOutAtTheNestingLimit",
     "Start = ( A B Primary X | A Mid ) ; Mid = B Primary ; Primary = ( '(' Primary ')' | A | '(' Query ')' ) ; "
     "Query = Queries ; Queries = ( B Deep | '(' Queries ')' ) ; Deep = C More ; More = C Last ; Last = D E ;",
     u"a b ((b c c d y",
     false,
     "7",
     {true, false, 0, false, 7}},
    // A query may stand in any number of brackets: the query's reading of a bracket is left out by the token after the
    // run of brackets, and takes the whole run all the same, as far as the error token and the nesting limit go.
    {"QueryInARunOfBrackets", kQueryInBracketsRules, u"(((b)))", true,
     "PrimaryAlt1=2 QueriesAlt1=1 QueriesAlt1=1 QueriesAlt1=0"},
    {"RunOfBracketsBeforeNoQuery", kQueryInBracketsRules, u"(((c", false, "3"},
    {"OperandInARunOfBrackets",
     "Start = Primary ; Primary = ( '(' Primary ')' | A | '(' Query ')' ) ; Query = Queries ; "
     "Queries = ( B | '(' Queries ')' ) ;",
     u"((((a))))", true, "PrimaryAlt1=0 PrimaryAlt1=0 PrimaryAlt1=0 PrimaryAlt1=0 PrimaryAlt1=1"},
    // The bracket is read at two depths: the levels the query's reading of the run would open count for the first
    // reading's failure, which the second reading, one level deeper, cannot take over at the limit.
    {"RunOfBracketsReadAgainAtTheNestingLimit",
     "Start = ( A B Primary X | A Mid | A B '(' '(' '(' C D ) ; Mid = B Primary ; "
     "Primary = ( '(' A ')' | A | '(' Query ')' ) ; Query = Queries ; Queries = ( B | '(' Queries ')' ) ;",
     u"a b (((c e",
     false,
     "5",
     {true, false, 0, false, 5}},
    // After the operand in the brackets, each level leaves the rests of the productions its descent passed through,
    // two options or repetitions each, in one step where the next token can begin none of them; where it can begin
    // one, or can follow none, the rests are left one by one.
    {"ClimbOutOfEveryRestAtOnce", kClimbRules, u"((a))", true,
     "AtomAlt1=1 AtomAlt1=1 AtomAlt1=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0 ProdRep1=0 ProdRep2=0 SumRep1=0 "
     "SumOpt2=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0"},
    {"ClimbIntoARestOnTheWay", kClimbRules, u"((a x a) e) c a d", true,
     "AtomAlt1=1 AtomAlt1=1 AtomAlt1=0 ProdRep1=1 AtomAlt1=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0 ProdRep1=0 "
     "ProdRep2=1 ProdRep2=0 SumRep1=0 SumOpt2=0 ProdRep1=0 ProdRep2=0 SumRep1=1 AtomAlt1=0 ProdRep1=0 ProdRep2=0 "
     "SumRep1=0 SumOpt2=1"},
    // The token after the bracket may go on with a rest of the chain or follow the chain: the rest is entered.
    {"ClimbPastARestThatMayTakeTheToken",
     "Start = Sum [ E ] ; Sum = Prod { C Prod } [ D ] ; Prod = Atom { X Atom } { E } ; Atom = ( A | '(' Sum ')' ) ;",
     u"(a) e e", true,
     "AtomAlt1=1 AtomAlt1=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0 ProdRep1=0 ProdRep2=1 ProdRep2=0 SumRep1=0 "
     "SumOpt2=0 StartOpt1=1"},
    {"ClimbBeforeATokenNoRestTakes", kClimbRules, u"((a) b", false, "4"},
    {"ClimbAtTheNestingLimit", kClimbRules, u"((a))", false, "2", {true, false, 0, false, 2}},
    {"ClimbJustBelowTheNestingLimit",
     kClimbRules,
     u"((a))",
     true,
     "AtomAlt1=1 AtomAlt1=1 AtomAlt1=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0 ProdRep1=0 ProdRep2=0 SumRep1=0 "
     "SumOpt2=0 ProdRep1=0 ProdRep2=0 SumRep1=0 SumOpt2=0",
     {true, false, 0, false, 3}},
    // Without an E in the text the later branch could not go on, but it takes the furthest token: the error names
    // the token it would have died at.
    {"LaterBranchWithoutItsWordTakesTheFurthestToken", kWordAfterOperandRules, u"a b, a c a c a ,", false, "8"},
    {"LaterBranchBeforeItsWord", kWordAfterOperandRules, u"a b, a c a e a, a b", true,
     "CondAlt1=0 ShortAlt1=1 StartRep1=1 CondAlt1=1 SumRep1=1 SumRep1=0 StartRep1=1 CondAlt1=0 ShortAlt1=1 "
     "StartRep1=0"},
    {"AmbiguousListsStayLinear", "Start = { ( A | A | A ) } ( B | nothing ) ;", u"a a a a a a a a b", true,
     "StartRep1=1 StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=1 "
     "StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=1 StartAlt2=0 StartRep1=0 StartAlt3=0"},
    // Items that repeat the decisions of the one before, beside others, bracketed and with a skipped option
    // whose record all its occurrences share: the records copied for a repeat must be those replayed.
    {"RepeatedItemsInTheRecords",
     "Start = { Item } ; Item = ( '(' { Item } ')' | Term ) ; Term = Atom [ C ] ; Atom = ( A | B ) ;",
     u"a a a c b b a (a a c) (a a c) (a a c) a", true,
     "StartRep1=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=0 StartRep1=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=0 "
     "StartRep1=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=1 StartRep1=1 ItemAlt1=1 AtomAlt1=1 TermOpt1=0 "
     "StartRep1=1 ItemAlt1=1 AtomAlt1=1 TermOpt1=0 StartRep1=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=0 "
     "StartRep1=1 ItemAlt1=0 ItemRep2=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=0 ItemRep2=1 ItemAlt1=1 AtomAlt1=0 "
     "TermOpt1=1 ItemRep2=0 StartRep1=1 ItemAlt1=0 ItemRep2=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=0 ItemRep2=1 "
     "ItemAlt1=1 AtomAlt1=0 TermOpt1=1 ItemRep2=0 StartRep1=1 ItemAlt1=0 ItemRep2=1 ItemAlt1=1 AtomAlt1=0 "
     "TermOpt1=0 ItemRep2=1 ItemAlt1=1 AtomAlt1=0 TermOpt1=1 ItemRep2=0 StartRep1=1 ItemAlt1=1 AtomAlt1=0 "
     "TermOpt1=0 StartRep1=0"},
};

class EngineTest : public ::testing::TestWithParam<EngineCase> {};

// The stated outcome is the engine's; the reference and the engine with each pruning switched off must agree.
TEST_P(EngineTest, PathOrderGuardsAndErrorToken) {
    const EngineCase& c = GetParam();
    auto grammar =
        std::make_unique<TacGrammar>("%entry Expression = Start ;\n" + std::string(c.Rules), ToyScanner::Vocabulary());
    ASSERT_TRUE(grammar->Problems().empty()) << grammar->Problems().front();
    ToyScanner scanner;
    scanner.Tokenize(c.Text);
    ParserSettings settings;
    settings.Entry = TacParseEntry::Expression;
    settings.FullCondition = c.Flags.FullCondition;
    settings.ConditionLeftOperand = c.Flags.ConditionLeftOperand;
    settings.ServerVersionNumber = c.Flags.Version;
    settings.DenyIntoClause = c.Flags.DenyInto;
    settings.NestingLimit = c.Flags.NestingLimit;
    const ParseOutcome outcome = RunEngine(*grammar, scanner, settings, EngineConfigurations().front());
    ASSERT_EQ(outcome.Accepted, c.Accepted);
    if (outcome.Accepted)
        EXPECT_EQ(outcome.Trace, c.TraceOrError);
    else
        EXPECT_EQ(outcome.ErrorIndex, std::stoi(c.TraceOrError));
    EXPECT_EQ(CompareWithReference(*grammar, scanner, settings), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, EngineTest, ::testing::ValuesIn(kEngineCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Token-text lists that the dialect gives the parser at run time, such as the provider's comparison
// operators: the plain-operand branch is not tried at a token whose text is one of them.
struct TextListCase {
    const char* Name;
    std::vector<std::u16string> Operators;
    const char16_t* Text;
    const char* Trace;
};

const TextListCase kTextListCases[] = {
    {"TextOfTheListSkipsTheBranch", {u"eq", u"ne"}, u"ne", "StartAlt1=2"},
    {"ListComparesAsciiWithoutCase", {u"eq", u"ne"}, u"NE", "StartAlt1=2"},
    {"ListKeepsNonAsciiExact", {u"\u00e9gal"}, u"\u00c9GAL", "StartAlt1=0"},
    {"OtherTextTakesTheBranch", {u"eq", u"ne"}, u"name", "StartAlt1=0"},
    {"WrittenTextBesideTheList", {u"eq"}, u"lt", "StartAlt1=2"},
    {"EmptyListDropsNothing", {}, u"eq", "StartAlt1=0"},
};

constexpr const char* kTextListGrammar =
    "%entry Expression = Start ;\n"
    "Start = ( identifier (unless next text: 'lt', list ComparisonOperators) | integer | Operator ) ;\n"
    "Operator = identifier ;";

void FillComparisonOperators(TacBaseParser& parser, std::vector<std::u16string> operators) {
    parser.SetTextList("ComparisonOperators", std::move(operators));
    parser.SetTextList("NotNamedByTheGrammar", {u"eq"});
}

class TextListTest : public ::testing::TestWithParam<TextListCase> {};

TEST_P(TextListTest, ListFromTheParserConfiguration) {
    const TextListCase& c = GetParam();
    TacGrammar grammar(kTextListGrammar, ToyScanner::Vocabulary());
    ASSERT_TRUE(grammar.Problems().empty()) << grammar.Problems().front();
    ToyScanner scanner;
    scanner.Tokenize(c.Text);
    TacBaseParser parser(grammar, scanner);
    FillComparisonOperators(parser, c.Operators);
    ASSERT_TRUE(parser.Recognize(TacParseEntry::Expression));
    EXPECT_EQ(parser.DecisionTrace(), c.Trace);
    ParserSettings settings;
    settings.Entry = TacParseEntry::Expression;
    settings.TextLists["ComparisonOperators"] = c.Operators;
    EXPECT_EQ(CompareWithReference(grammar, scanner, settings), "");
}

INSTANTIATE_TEST_SUITE_P(Lists, TextListTest, ::testing::ValuesIn(kTextListCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(TextListTest, ListNobodyFilledStopsTheParse) {
    TacGrammar grammar(kTextListGrammar, ToyScanner::Vocabulary());
    ToyScanner scanner;
    scanner.Tokenize(u"name");
    TacBaseParser parser(grammar, scanner);
    try {
        parser.Recognize(TacParseEntry::Expression);
        FAIL() << "parsed without the list";
    } catch (const EInvalidOperation& e) {
        EXPECT_NE(std::string(e.what()).find("ComparisonOperators"), std::string::npos) << e.what();
    }
}

TEST(TextListTest, DialectConfigurationFillsTheList) {
    static const TacDialect toy("toy", 99, kTextListGrammar, &ToyScanner::Vocabulary,
                                &TacDialect::MakeScanner<ToyScanner>,
                                [](TacBaseParser& parser) { FillComparisonOperators(parser, {u"eq"}); });
    for (auto [text, trace] : {std::pair{u"eq", "StartAlt1=2"}, std::pair{u"ne", "StartAlt1=0"}}) {
        std::unique_ptr<TacBaseScanner> scanner = toy.CreateScanner();
        scanner->Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = toy.CreateParser(*scanner);
        ASSERT_TRUE(parser->Recognize(TacParseEntry::Expression));
        EXPECT_EQ(parser->DecisionTrace(), trace);
    }
}

// Parsers made one after the other on a thread share what they keep between parses: each reads the list it was
// given, also where the last one was given another (a text beginning with a letter none of the last list's did).
TEST(TextListTest, NextParserReadsTheListItWasGiven) {
    TacGrammar grammar(kTextListGrammar, ToyScanner::Vocabulary());
    const std::tuple<std::vector<std::u16string>, const char16_t*, const char*> steps[] = {
        {{u"eq"}, u"ne", "StartAlt1=0"},
        {{u"ne"}, u"ne", "StartAlt1=2"},
        {{u"ne"}, u"eq", "StartAlt1=0"},
        {{u"eq"}, u"eq", "StartAlt1=2"},
    };
    for (const auto& [operators, text, trace] : steps) {
        ToyScanner scanner;
        scanner.Tokenize(text);
        TacBaseParser parser(grammar, scanner);
        FillComparisonOperators(parser, operators);
        ASSERT_TRUE(parser.Recognize(TacParseEntry::Expression));
        EXPECT_EQ(parser.DecisionTrace(), trace) << Utf16ToUtf8(text);
    }
}

// A path keeps its decisions a byte each, with room for a few at a time: a branch number beyond a byte and a
// run longer than that room must come back whole, before and after the long one.
TEST(EngineTest, BranchNumbersBeyondAByteSurviveTheRunsOfDecisions) {
    for (const int branch : {254, 255, 300}) {
        std::string branches;
        for (int k = 0; k < branch; ++k) branches += "C | ";
        ToyParse parse("Start = { D } ( " + branches + "A ) { D } ;", u"d d d d d d d d d d d d a d d");
        ASSERT_TRUE(parse.Accepted) << branch;
        std::string trace;
        for (int k = 0; k < 12; ++k) trace += "StartRep1=1 ";
        trace += "StartRep1=0 StartAlt2=" + std::to_string(branch) + " StartRep3=1 StartRep3=1 StartRep3=0";
        EXPECT_EQ(parse.Parser->DecisionTrace(), trace) << branch;
        EXPECT_EQ(TacRecordView(parse.Parser->Records()).Construct(2).Decision(), branch);
    }
}

TEST(EngineTest, OnePathPerTokenIndexBoundsTheLists) {
    // Every round of the repetition can be read three ways; without merging the paths triple each round.
    std::u16string text;
    for (int i = 0; i < 9; ++i) text += u"a ";
    ToyParse merged("Start = { ( A | A | A ) } ;", text, true);
    ToyParse unmerged("Start = { ( A | A | A ) } ;", text, false);
    ASSERT_TRUE(merged.Accepted);
    ASSERT_TRUE(unmerged.Accepted);
    EXPECT_EQ(merged.Parser->DecisionTrace(), unmerged.Parser->DecisionTrace());
    EXPECT_LE(merged.Parser->PeakPaths(), static_cast<std::size_t>(merged.Scanner.GetTokenCount()));
    EXPECT_GT(unmerged.Parser->PeakPaths(), 1000u);
}

// Both predicates read the operand before a D or an E (or an X); where the text holds none from the operand on, the
// later one is not entered, also where nothing else rules it out: after a plain operand, and after a call, whose name
// the text always follows with a bracket. An E before the operand does not keep it open.
// In a text with more tokens a production may begin with than the nesting limit has levels, such a branch is left out
// only beside an earlier branch that reads the same operand at the same token, which would reach the limit first;
// beside one that reads another production there, it is entered.
TEST(EngineTest, BranchWhoseWordTheTextLacksIsNotEntered) {
    const std::string operand = "Start = Cond { ',' Cond } ; Cond = ( Short | Long ) ; Short = Sum D A ; "
                                "Long = Sum E A ; Sum = A { C A } ;";
    const std::string call = "Start = Cond { ',' Cond } ; Cond = ( Short | Long ) ; Short = Call D A ; "
                             "Long = Call ( E | X ) A ; Call = Name '(' ')' ; Name = identifier ;";
    const std::string callArgument = kCallArgumentRules;
    const std::string otherCallArgument = "Start = Expr ; Expr = Call ; Call = Name [ '(' Args ')' ] ; "
                                          "Args = ( Call | Cond ) ; Cond = Expr D Expr ; Name = identifier ;";
    struct Case {
        const std::string& Rules;
        const char16_t* Text;
        bool Long; // the nesting limit is a few levels past the five the text opens
        bool Closes;
    };
    const Case cases[] = {
        {operand, u"a c a d a, a d a", false, true},        {operand, u"a c a d a, a e a", false, false},
        {operand, u"a e a, a c a d a", false, true},        {call, u"g() d a, h() d a", false, true},
        {call, u"g() d a, h() x a", false, false},          {callArgument, u"g(h(k(m(n))))", true, true},
        {otherCallArgument, u"g(h(k(m(n))))", true, false},
    };
    for (const Case& c : cases) {
        TacGrammar grammar("%entry Expression = Start ;\n" + c.Rules, ToyScanner::Vocabulary());
        ToyScanner scanner;
        scanner.Tokenize(c.Text);
        std::size_t runs[2] = {};
        std::string traces[2];
        for (const bool close : {false, true}) {
            TacBaseParser parser(grammar, scanner);
            if (c.Long) parser.Tuning.NestingLimit = 8;
            parser.Tuning.RuleOutBranches = false;
            parser.Tuning.CloseRereadingBranches = false;
            parser.Tuning.CloseUnfollowedBranches = close;
            ASSERT_TRUE(parser.Recognize(TacParseEntry::Expression));
            runs[close ? 1 : 0] = parser.ProductionRuns();
            traces[close ? 1 : 0] = parser.DecisionTrace();
        }
        EXPECT_EQ(traces[1], traces[0]);
        EXPECT_EQ(runs[1] < runs[0], c.Closes) << c.Rules << " " << Utf16ToUtf8(c.Text);
    }
}

TEST(EngineTest, ParsesOnOneThreadKeepNothingOfEachOther) {
    // Parsers and scanners on a thread hand their tables on to the next ones; a production that failed at
    // a token index in one parse must not fail there in the next.
    const std::string rules = "Start = Item { ',' Item } ; Item = ( '(' Start ')' | A ) ;";
    const std::u16string good = u"(a, (a, (a)), a)";
    const std::string trace = ToyParse(rules, good).Parser->DecisionTrace();
    {
        ToyParse failing(rules, u"(b, (b, (b)), b) " + std::u16string(2000, u'b'));
        EXPECT_FALSE(failing.Accepted);
        ToyParse alongside(rules, good);
        ASSERT_TRUE(alongside.Accepted);
        EXPECT_EQ(alongside.Parser->DecisionTrace(), trace);
    }
    ToyParse after(rules, good);
    ASSERT_TRUE(after.Accepted);
    EXPECT_EQ(after.Parser->DecisionTrace(), trace);
    EXPECT_EQ(after.Scanner.GetTokenCount(), 14);
}

// A long list's way points fill more than one chunk. The winner's trace reads back whole, also where the next parse
// takes over the chunks and tables kept on the thread, and after a long statement that failed in them.
TEST(EngineTest, WayPointsFillMoreThanOneChunk) {
    const std::string rules = "Start = Item { ',' Item } ; Item = ( A | A B ) ;";
    constexpr int kItems = 700000;
    std::u16string text = u"a";
    std::string trace = "ItemAlt1=0";
    for (int i = 1; i < kItems; ++i) {
        const bool pair = i % 3 == 0;
        text += pair ? u", a b" : u", a";
        trace += pair ? " StartRep1=1 ItemAlt1=1" : " StartRep1=1 ItemAlt1=0";
    }
    trace += " StartRep1=0";
    const auto expectTrace = [&](int run) {
        ToyParse parse(rules, text);
        ASSERT_TRUE(parse.Accepted);
        const std::string got = parse.Parser->DecisionTrace();
        const auto [differs, expected] = std::ranges::mismatch(got, trace);
        EXPECT_TRUE(differs == got.end() && expected == trace.end())
            << "run " << run << " differs at " << differs - got.begin() << " of " << trace.size();
    };
    expectTrace(0);
    expectTrace(1);
    {
        // A last item of b alone, which no item begins with: the parse ends at the token after the last comma.
        ToyParse failing(rules, text + u", b");
        EXPECT_FALSE(failing.Accepted);
        EXPECT_EQ(failing.Parser->GetUnexpectedTokenIndex(), failing.Scanner.GetTokenCount() - 2);
    }
    expectTrace(2);
}

TEST(EngineTest, DeepNestingIsASyntaxErrorNotACrash) {
    const std::string rules = "Start = Nest ; Nest = ( '(' Nest ')' | A ) ;";
    std::u16string deep(20000, u'(');
    deep += u"a";
    deep += std::u16string(20000, u')');
    ToyParse parse(rules, deep);
    EXPECT_FALSE(parse.Accepted);
    int index = parse.Parser->GetUnexpectedTokenIndex();
    EXPECT_GT(index, 0);
    EXPECT_LT(index, 20000);
    EXPECT_EQ(parse.Scanner.GetToken(index).Text, u"(");

    std::u16string shallow = std::u16string(100, u'(') + u"a" + std::u16string(100, u')');
    EXPECT_TRUE(ToyParse(rules, shallow).Accepted);
}

TEST(EngineTest, RaisedErrorNamesTokenLineAndColumn) {
    ToyParse parse("Start = A B ;", u"a\n  c");
    try {
        parse.Parser->RecognizeOrRaise(TacParseEntry::Expression, acQBBadSelectStatement);
        FAIL() << "no error";
    } catch (const EacSQLError& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid SELECT statement.\r\n Unexpected token \"c\" at line 2, pos 3");
        EXPECT_EQ(e.TokenText, u"c");
        EXPECT_EQ(e.Line, 2);
        EXPECT_EQ(e.Col, 3);
        EXPECT_EQ(e.Pos, 4);
    }
}

// One of the built-in languages made current with the syntax error's texts translated; afterwards no
// language is current again and the texts are gone.
class TranslatedSyntaxErrorTest : public ::testing::Test {
protected:
    static constexpr int kFrench = 11;
    static constexpr const char16_t* kSection = u"Query Builder";
    void SetUp() override {
        TacQBLanguageSourceBase& french = GetLanguageManager().Source(kFrench);
        ASSERT_EQ(french.Name(), u"French");
        french.WriteWideString(kSection, acQBBadSelectStatement.Key, u"Instruction SELECT invalide.");
        french.WriteWideString(kSection, acQBBadFromObjectExpression.Key, u"Objet FROM invalide");
        // The arguments in another order than the English text has them.
        french.WriteWideString(kSection, acQBUnexpectedTokenAt.Key,
                               u"Ligne %1:d, colonne %2:d : symbole \u00ab %0:s \u00bb inattendu");
        french.WriteWideString(kSection, acQBNestingTooDeep.Key, u"Imbrication trop profonde \u00e0 %s.");
        GetLanguageManager().SetCurrentIndex(kFrench);
    }
    void TearDown() override {
        GetLanguageManager().SetCurrentIndex(-1);
        TacQBLanguageSourceBase& french = GetLanguageManager().Source(kFrench);
        for (const TacQBMessage& message :
             {acQBBadSelectStatement, acQBBadFromObjectExpression, acQBUnexpectedTokenAt, acQBNestingTooDeep})
            french.DeleteKey(kSection, message.Key);
    }
    static std::string ErrorText(const TacQBMessage& statementMessage) {
        ToyParse parse("Start = A B ;", u"a\n  c");
        try {
            parse.Parser->RecognizeOrRaise(TacParseEntry::Expression, statementMessage);
        } catch (const EacSQLError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(TranslatedSyntaxErrorTest, MessageComesFromTheCurrentLanguage) {
    EXPECT_EQ(ErrorText(acQBBadSelectStatement),
              "Instruction SELECT invalide.\r\nLigne 2, colonne 3 : symbole \u00ab c \u00bb inattendu");
    EXPECT_EQ(ErrorText(acQBBadFromObjectExpression),
              "Objet FROM invalide\r\nLigne 2, colonne 3 : symbole \u00ab c \u00bb inattendu");
    GetLanguageManager().SetCurrentIndex(-1);
    EXPECT_EQ(ErrorText(acQBBadFromObjectExpression),
              "Invalid FROM object expression\r\n Unexpected token \"c\" at line 2, pos 3");
}

TEST_F(TranslatedSyntaxErrorTest, NestingLimitNamesItsTokenInTheCurrentLanguage) {
    ToyParse parse("Start = Nest ; Nest = ( '(' Nest ')' | A ) ;",
                   std::u16string(TacParserTuning::kDefaultNestingLimit + 10, u'(') + u"a");
    try {
        parse.Parser->RecognizeOrRaise(TacParseEntry::Expression, acQBBadSelectStatement);
        FAIL() << "no error";
    } catch (const EacSQLError& e) {
        EXPECT_EQ(std::string(e.what()), "Instruction SELECT invalide.\r\nImbrication trop profonde \u00e0 (.");
        EXPECT_EQ(e.TokenText, u"(");
        // The first bracket shares the outermost level, and columns count from 1.
        EXPECT_EQ(e.Col, TacParserTuning::kDefaultNestingLimit + 1);
    }
}

TEST(EngineTest, ErrorWithoutToken) {
    EacSQLError e("Syntax provider is not specified");
    EXPECT_EQ(std::string(e.what()), "Syntax provider is not specified");
    EXPECT_EQ(e.Pos, -1);
    EXPECT_EQ(e.Col, -1);
    EXPECT_EQ(e.Line, 0);
}

struct CheckCase {
    const char* Name;
    const char* Grammar;
    const char* Problem; // a part of one of the problems; empty for a sound grammar
};

const CheckCase kCheckCases[] = {
    {"Sound", "%productions 2\n%constructs 2\nStart = A [ Tail (if next: B, C) ] ; Tail = ( B | C ) ;", ""},
    {"UndefinedProduction", "Start = A Missing ;", "production Missing used in Start is not defined"},
    {"EmptyMatchingRepetition", "Start = { [ A ] } B ;", "the body of StartRep1 can match nothing"},
    {"RepetitionOfNullableProduction", "Start = { Maybe } B ; Maybe = ( A | nothing ) ;",
     "the body of StartRep1 can match nothing"},
    {"ProductionCount", "%productions 2\nStart = A ;", "states 2 productions but defines 1"},
    {"ConstructCount", "%constructs 3\nStart = [ A ] ;", "states 3 constructs but has 1"},
    {"SetCount", "%set pair 3 = A B ;\nStart = A ;", "set pair states 3 kinds but holds 2"},
    {"GuardMissesAKind", "Start = ( One (if next: A) | C ) ; One = ( A | B ) ;", "the rules also admit B"},
    {"GuardAdmitsTooMuch", "Start = [ A (if next: A, B) ] C ;", "the rules never begin with B"},
    {"GuardWhereTheEndFollows", "Start = A [ B ] (empty if next: C) ;", "the end of the production can follow"},
    {"LanguageChangingGuardIsMarked", "Start = ( One (only if next: A) | C ) ; One = ( A | B ) ;", ""},
    {"EndTokenInARule", "Start = A { EOF } ;", "the end of the text cannot be named"},
    {"EndTokenInAGuard", "Start = A [ B ] (empty if next: EOF) ;", "the end of the text cannot be named"},
    {"UnreachedProduction", "Start = A ; Lonely = B ;", "production Lonely is reached from no entry pair"},
    {"DirectLeftRecursion", "Start = ( Start A | B ) ;", "production Start is left-recursive: Start -> Start"},
    {"IndirectLeftRecursion", "Start = One A ; One = [ B ] Two ; Two = ( Start | C ) ;",
     "production Start is left-recursive: Start -> One -> Two -> Start"},
    {"LeftRecursionBehindANullableProduction", "Start = Maybe Inner ; Maybe = [ B ] ; Inner = ( Start A | C ) ;",
     "production Start is left-recursive: Start -> Inner -> Start"},
    {"LeftRecursionInsideARepetition", "Start = A Loop ; Loop = { Loop B } C ;",
     "production Loop is left-recursive: Loop -> Loop"},
    {"RecursionAfterATokenIsSound", "Start = ( A Start | B ) ;", ""},
    {"ProductionConstructCount", "%constructs Start 2\nStart = [ A ] ;", "states 2 constructs in Start but it has 1"},
    {"ProductionConstructCountHolds", "%constructs Start 2\nStart = [ A ] ( B | C ) ;", ""},
    {"ConstructCountOfUndefinedProduction", "%constructs Other 1\nStart = A ;", "undefined production Other"},
    {"SetOfFirstKindsSound", "%set starters 2 first Start = C A ;\nStart = ( A | C ) ;", ""},
    {"SetLacksAFirstKind", "%set starters 1 first Start = A ;\nStart = ( A | C ) ;",
     "set starters lacks C, which Start can begin with"},
    {"SetHoldsAnExtraKind", "%set starters 3 first Start = A B C ;\nStart = ( A | C ) ;",
     "set starters holds B, which Start never begins with"},
    {"SetOfUndefinedProduction", "%set starters 1 first Other = A ;\nStart = A ;", "undefined production Other"},
    {"EveryKeywordUsed", "%keywords used all\nStart = A B C D E F X ;", ""},
    {"KeywordNoRuleUses", "%keywords used all\nStart = A B C [ D (unless next: X) ] E F ;", "no rule uses X"},
    {"KeywordsUsedButTheNamedOnes", "%keywords used all but X ;\nStart = A B C D E F ;", ""},
    {"KeywordNamedUnusedIsUsed", "%keywords used all but X ;\nStart = A B C D E F X ;",
     "states that no rule uses X, but a rule does"},
    {"KeywordOutsideTheNamedOnesUnused", "%keywords used all but X ;\nStart = A B C D E ;", "no rule uses F"},
    {"PassThroughThroughABranch", "%passthrough Start ;\nStart = ( B Start | Item ) ; Item = A ;", ""},
    {"PassThroughOfBranchBeforeOptions", "%passthrough Start ;\nStart = ( B | Item [ D ] ) [ C ] { E } ; Item = A ;",
     ""},
    {"PassThroughOfBranchBeforeAToken", "%passthrough Start ;\nStart = ( B | Item ) C ; Item = A ;",
     "Start is marked to pass through but never holds one production alone"},
    {"PassThroughOfBranchWithATokenBeside", "%passthrough Start ;\nStart = ( B | Item C ) [ D ] ; Item = A ;",
     "Start is marked to pass through but never holds one production alone"},
    {"PassThroughOfUndefinedProduction", "%passthrough Other ;\nStart = A ;",
     "the undefined production Other is marked to pass through"},
    {"PassThroughWithATokenBeside", "%passthrough Start ;\nStart = B Item ; Item = A ;",
     "Start is marked to pass through but never holds one production alone"},
    {"PassThroughOfTwoProductions", "%passthrough Start ;\nStart = Item Item ; Item = A ;",
     "Start is marked to pass through but never holds one production alone"},
    {"UsedKeywordCountHolds", "%keywords used 2\nStart = A B A ;", ""},
    {"UsedKeywordCountDiffers", "%keywords used 3\nStart = A B ;", "rules use 3 keywords, but they use 2"},
    {"EntryOnUndefinedProduction", "%entry Identifier = Name ;\nStart = A ;", "undefined production Name"},
};

class GrammarCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(GrammarCheckTest, ReportsFaults) {
    const CheckCase& c = GetParam();
    TacGrammar grammar(std::string("%entry Expression = Start ;\n") + c.Grammar, ToyScanner::Vocabulary());
    if (std::string(c.Problem).empty()) {
        EXPECT_TRUE(grammar.Problems().empty()) << grammar.Problems().front();
        return;
    }
    ASSERT_FALSE(grammar.Problems().empty());
    EXPECT_TRUE(std::ranges::any_of(grammar.Problems(), [&](const std::string& p) {
        return p.find(c.Problem) != std::string::npos;
    })) << grammar.Problems().front();
}

INSTANTIATE_TEST_SUITE_P(Grammars, GrammarCheckTest, ::testing::ValuesIn(kCheckCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(GrammarCheckTest, ParserRefusesAFaultyGrammar) {
    TacGrammar grammar("%entry Expression = Start ;\nStart = Missing ;", ToyScanner::Vocabulary());
    ToyScanner scanner;
    scanner.Tokenize(u"a");
    EXPECT_THROW(TacBaseParser(grammar, scanner), EInvalidOperation);
}

TEST(GrammarCheckTest, NotationErrorsNameTheLine) {
    const char* broken[] = {"Start = a",
                            "Start = A zz ;",
                            "Start = [ ] ;",
                            "Start = ( A | ) ;",
                            "Start = A (if next: A) B ;",
                            "start = A ;",
                            "Start = A ; Start = B ;",
                            "Start = ( identifier (unless next text: list) | B ) ;"};
    for (const char* text : broken) EXPECT_THROW(TacGrammar(text, ToyScanner::Vocabulary()), EacGrammarError) << text;
}

} // namespace
} // namespace velmar::test

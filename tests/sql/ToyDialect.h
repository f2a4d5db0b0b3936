#pragma once

#include "sql/engine/BaseParser.h"
#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

#include <memory>
#include <string>

namespace velmar::test {

// A small dialect for grammar tests: the words a to f and x are keywords (A to F and X in rules), anything
// else of letters is an identifier, '(' ')' ',' are punctuation, '/' and '-' unknown.
enum ToyKind {
    toyEOF = 0,
    toyInteger = 1,
    toyReal = 2,
    toyIdent = 3,
    toyLParen = 4,
    toyRParen = 5,
    toyComma = 6,
    toyA = 10,
    toyB,
    toyC,
    toyD,
    toyE,
    toyF,
    toyX,
    toyUnknown = 17
};

class ToyScanner : public TacScannerKit {
public:
    ToyScanner() : TacScannerKit(Keywords(), Kinds()) { InitSharedStartStates<ToyScanner>(); }

    static const TacKeywordTable& Keywords() {
        static const TacKeyword entries[] = {{u"a", toyA}, {u"b", toyB}, {u"c", toyC}, {u"d", toyD},
                                             {u"e", toyE}, {u"f", toyF}, {u"x", toyX}};
        static const TacKeywordTable table(entries);
        return table;
    }
    static const TacTokenVocabulary& Vocabulary() {
        static const TacTokenVocabulary vocabulary(Keywords(),
                                                   {{"integer", toyInteger},
                                                    {"identifier", toyIdent},
                                                    {"'('", toyLParen},
                                                    {"')'", toyRParen},
                                                    {"','", toyComma}},
                                                   toyUnknown);
        return vocabulary;
    }

protected:
    static TacLiteralKinds Kinds() {
        TacLiteralKinds kinds;
        kinds.Identifier = toyIdent;
        kinds.Unknown = toyUnknown;
        return kinds;
    }
    void InitStartStates(TacStartStates& states) override {
        InitCommonStates(states, 1);
        for (char16_t c = u'0'; c <= u'9'; ++c) states.StartTable.SetState(c, 2);
        states.StartTable.SetWholeToken(u'(', 3, toyLParen);
        states.StartTable.SetWholeToken(u')', 3, toyRParen);
        states.StartTable.SetWholeToken(u',', 3, toyComma);
        states.StartTable.SetState(u'/', 0);
        states.StartTable.SetState(u'-', 0);
    }
    void ReadStartState(std::uint16_t state, TacTokenDraft& token) override {
        if (state == 2)
            ReadNumber(token.Text[0], token);
        else if (state == 3)
            token.Kind = token.Text[0] == u'(' ? toyLParen : token.Text[0] == u')' ? toyRParen : toyComma;
        else
            ReadIdentifier(token);
    }
};

// Readings that share their inner text, as the dialects have them: a function call read both as a plain call
// and as a call with a window after it (X), and a cast (C) read as a cast, as a call of a function named like
// the keyword and as that call with a window: two and three readings at every level of nesting.
inline constexpr const char* kToyCallRules =
    "Start = Expr ; Expr = ( Call | Windowed | identifier ) ; Call = identifier '(' Expr ')' ; "
    "Windowed = Call X '(' ')' ;";
inline constexpr const char* kToyCastRules =
    "Start = Expr ; Expr = ( Cast | Call | Windowed | identifier ) ; Cast = C '(' Expr A identifier ')' ; "
    "Call = Name '(' Expr ')' ; Windowed = Call X '(' ')' ; Name = ( identifier | C ) ;";
// Two predicates that begin with the same operand, whose chain looks at the text of a name before it reaches
// the call; one of them goes on after its operand both in its branch and after it.
inline constexpr const char* kToyPredicateCallRules =
    "Start = Cond ; Cond = ( Cmp | Like ) ; Cmp = ( D Operand (if not FullCondition) | Operand [ D Operand ] ) "
    "{ X Operand } ; Like = Operand E Operand ; "
    "Operand = ( B Operand (if not FullCondition) | Test (unless next text: 'zz') ) ; Test = Primary { C Primary } ; "
    "Primary = ( identifier | Name '(' Cond ')' ) ; Name = identifier ;";

// A grammar with its Expression entry on the production Start, and one parse of a text on it.
struct ToyParse {
    std::unique_ptr<TacGrammar> Grammar;
    ToyScanner Scanner;
    std::unique_ptr<TacBaseParser> Parser;
    bool Accepted = false;

    ToyParse(const std::string& rules, const std::u16string& text, bool merge = true)
        : Grammar(std::make_unique<TacGrammar>("%entry Expression = Start ;\n" + rules, ToyScanner::Vocabulary())) {
        Scanner.Tokenize(text);
        Parser = std::make_unique<TacBaseParser>(*Grammar, Scanner);
        Parser->Tuning.MergeSameTokenIndex = merge;
        Accepted = Parser->Recognize(TacParseEntry::Expression);
    }
};

} // namespace velmar::test

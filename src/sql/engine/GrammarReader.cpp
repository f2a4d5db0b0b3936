/*
 * Turns the text of a grammar file into the tables of a TacGrammar by recursive descent with one
 * token of lookahead. Advance cuts the text into tokens and keeps the current one in kind_, value_
 * and tokenLine_, and the Read methods consume from there, each leaving the first token behind
 * what it read. Directives fill the grammar's stated totals, sets, entries and marks; a production
 * is built through ReadSequence and ReadElement, which call each other for nested brackets, and is
 * then added to the grammar. A named set must stand above its uses, while productions may be used
 * before they are defined, since a use is kept by name. The first syntax fault throws and ends the
 * read.
 */
#include "sql/engine/Grammar.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <cctype>

namespace velmar {

// Reads the grammar notation: productions "Name = rule ;", [ ] options, { } repetitions, ( | ) alternatives,
// guards in parentheses behind what they guard, and the directives %grammar, %productions, %constructs
// (the grammar's total, or one production's), %set (with the production whose first set it is, if any),
// %keywords used (all, all but a list of keywords no rule may use, or how many), %entry and %passthrough (the productions whose record the replay leaves
// out where it would hold one sub-production alone). '#' starts a comment. A label ':Name' behind an element or a
// construct names it, and one at the start of a branch of alternatives names the branch (see GrammarLabel.h); a
// name stands for one thing in its production, and labels are no constructs: they change no number.
class TacGrammarReader {
public:
    // The text is held as a view, so it must outlive the reader. The grammar is filled in place,
    // and what was read before a fault stays in it.
    TacGrammarReader(TacGrammar& grammar, std::string_view text, TacGrammar::Tokens tokens)
        : G_(grammar), text_(text), tokens_(tokens) {}

    // The first Advance loads the token that the loop tests; without it kind_ would still be End
    // and nothing would be read. Whatever is not a directive must be a production, so a stray ';'
    // behind a directive that takes none, as in "%productions 12 ;", fails in ReadProduction with
    // "name expected".
    void Read() {
        Advance();
        while (kind_ != Lex::End) {
            if (kind_ == Lex::Directive)
                ReadDirective();
            else
                ReadProduction();
        }
    }

private:
    enum class Lex { End, Word, Quoted, Number, Symbol, Directive, SetRef };

    // Reports the line of the current token. A method that has already advanced past the token at
    // fault must put tokenLine_ back first, as ReadLabel does.
    [[noreturn]] void Fail(const std::string& message) const {
        throw EacGrammarError("line " + std::to_string(tokenLine_) + ": " + message);
    }

    // Moves to the next token, overwriting value_, so callers copy what they need before calling
    // it. At the end of the text it yields End again on every further call.
    void Advance() {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                if (text_[pos_] == '\n') ++line_;
                ++pos_;
            }
            // The comment loop stops at the newline and leaves it to the blank loop above, which
            // counts it; swallowing it here would put later line numbers off by one.
            if (pos_ < text_.size() && text_[pos_] == '#') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
                continue;
            }
            break;
        }
        // Set only after blanks and comments are passed, so that a message names the line the
        // token stands on and not the one where the previous token ended.
        tokenLine_ = line_;
        if (pos_ >= text_.size()) {
            kind_ = Lex::End;
            value_.clear();
            return;
        }
        char c = text_[pos_];
        std::size_t start = pos_;
        // A keyword may hold '-' (END-EXEC) and '$' (Firebird's RDB$DB_KEY).
        auto isWordChar = [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-' || ch == '$';
        };
        // The value keeps its quotes: '(' in the file gives a Quoted token of three characters,
        // which IsSymbol cannot take for the notation's own bracket. As the quoted text is taken
        // whole, a '#' or '%' within it has no special meaning. A pair of quotes with nothing
        // between them is refused too.
        if (c == '\'') {
            std::size_t close = text_.find('\'', pos_ + 1);
            if (close == std::string_view::npos || close == pos_ + 1) Fail("unclosed quote");
            pos_ = close + 1;
            kind_ = Lex::Quoted;
            value_ = std::string(text_.substr(start, pos_ - start));
        } else if (c == '%' || c == '@') {
            // The sign is left out of the value: "%set" gives a Directive "set" and "@Names" a
            // SetRef "Names".
            ++pos_;
            while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
            kind_ = c == '%' ? Lex::Directive : Lex::SetRef;
            value_ = std::string(text_.substr(start + 1, pos_ - start - 1));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            kind_ = Lex::Number;
            value_ = std::string(text_.substr(start, pos_ - start));
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
            kind_ = Lex::Word;
            value_ = std::string(text_.substr(start, pos_ - start));
        } else {
            // Any other character is a symbol by itself, so ">=" arrives as two tokens, '>' and
            // then '='.
            ++pos_;
            kind_ = Lex::Symbol;
            value_ = std::string(1, c);
        }
    }

    bool IsSymbol(char c) const { return kind_ == Lex::Symbol && value_[0] == c; }
    bool IsWord(std::string_view w) const { return kind_ == Lex::Word && value_ == w; }

    // Checks before it advances, so a failure is reported at the token found in place of the
    // expected one.
    void ExpectSymbol(char c) {
        if (!IsSymbol(c)) Fail(std::string("'") + c + "' expected, found \"" + value_ + "\"");
        Advance();
    }

    void ExpectWord(std::string_view w) {
        if (!IsWord(w)) Fail("\"" + std::string(w) + "\" expected, found \"" + value_ + "\"");
        Advance();
    }

    // Takes unsigned digits only, since a '-' in front of them is a symbol of its own.
    int ReadNumber() {
        if (kind_ != Lex::Number) Fail("number expected");
        int n = std::stoi(value_);
        Advance();
        return n;
    }

    // Accepts a name in any case; where the case matters the caller tests it with
    // IsProductionName. After the call tokenLine_ belongs to the next token, which is why callers
    // that need the name's line save it beforehand.
    std::string ReadWord() {
        if (kind_ != Lex::Word) Fail("name expected");
        std::string w = value_;
        Advance();
        return w;
    }

    // The case of a word alone tells productions from tokens: "SelectList" is a production, while
    // "SELECT", "END-EXEC" and a single letter "A" are tokens. The word must not be empty; those
    // Advance makes never are.
    static bool IsProductionName(std::string_view w) {
        return std::isupper(static_cast<unsigned char>(w[0])) &&
               std::any_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    }

    // Gives the vocabulary's number for a token name, quotes included. With Tokens::Unread each
    // name becomes 0 without a lookup, so rules can be read without a vocabulary. An unknown name
    // ends the read, but naming the end of the text is only noted in problems_, and reading goes
    // on.
    int TokenKind(const std::string& name) const {
        if (tokens_ == TacGrammar::Tokens::Unread) return 0;
        int kind = G_.vocabulary_.Find(name);
        if (kind < 0) Fail("unknown token " + name);
        // The engine ends every parse with its own end-of-text check; a rule that waits for the end token
        // would match it forever.
        if (kind == 0)
            G_.problems_.push_back("line " + std::to_string(tokenLine_) +
                                   ": the end of the text cannot be named in a grammar");
        return kind;
    }

    // Token names and @sets, separated by blanks or commas, up to the given closing symbol.
    TacKindSet ReadKindList(char closing) {
        // Sized by the vocabulary's count of kinds. The closing symbol is consumed here, so
        // callers must not expect it again. At the end of the text the loop does not hang: End
        // fits no case and fails.
        TacKindSet set(G_.vocabulary_.KindCount());
        while (!IsSymbol(closing)) {
            if (kind_ == Lex::SetRef) {
                // Only sets already added are found. A set is added after its own list is read, so
                // it can refer to those above it but not to itself.
                auto it = std::find_if(G_.sets_.begin(), G_.sets_.end(),
                                       [&](const TacGrammar::NamedSet& s) { return s.Name == value_; });
                if (it == G_.sets_.end()) Fail("unknown set @" + value_);
                set.AddAll(it->Kinds);
            } else if (kind_ == Lex::Word || kind_ == Lex::Quoted) {
                set.Add(TokenKind(value_));
            } else if (!IsSymbol(',')) {
                Fail("token name expected, found \"" + value_ + "\"");
            }
            Advance();
        }
        Advance();
        return set;
    }

    // Directives do not all end alike. %set, %entry, %passthrough and "%keywords used all but ..."
    // run to a ';', while %grammar, %productions, %constructs and the other forms of %keywords end
    // with their last word or number. The stated totals are only stored here, not compared with
    // what is read.
    void ReadDirective() {
        std::string name = value_;
        Advance();
        if (name == "grammar") {
            G_.name_ = ReadWord();
        } else if (name == "productions") {
            G_.statedProductions_ = ReadNumber();
        } else if (name == "constructs") {
            // A word before the number makes it one production's total: "%constructs 40" states
            // the grammar's, "%constructs SelectList 3" that of SelectList. The line is saved
            // first because reading the name and number moves tokenLine_ on.
            if (kind_ == Lex::Word) {
                int line = tokenLine_;
                std::string production = ReadWord();
                G_.statedProductionConstructs_.push_back({production, ReadNumber(), line});
            } else {
                G_.statedConstructs_ = ReadNumber();
            }
        } else if (name == "keywords") {
            G_.keywordsLine_ = tokenLine_;
            ExpectWord("used");
            if (IsWord("all")) {
                Advance();
                G_.statedKeywordsUsed_ = TacGrammar::kAllKeywordsUsed;
                if (IsWord("but")) {
                    Advance();
                    G_.statedUnusedKeywords_ = ReadKindList(';');
                }
            } else {
                G_.statedKeywordsUsed_ = ReadNumber();
            }
        } else if (name == "set") {
            TacGrammar::NamedSet set{ReadWord(), 0, {}, tokenLine_, {}};
            set.StatedCount = ReadNumber();
            if (IsWord("first")) {
                Advance();
                set.FirstOf = ReadWord();
            }
            ExpectSymbol('=');
            set.Kinds = ReadKindList(';');
            G_.sets_.push_back(std::move(set));
        } else if (name == "entry") {
            std::string entry = ReadWord();
            // The names are tried in the order of the enum, so the index found is also the place
            // in entryNames_. Reaching kParseEntryCount means that no entry has this name.
            int index = 0;
            while (index < kParseEntryCount && ParseEntryName(static_cast<TacParseEntry>(index)) != entry) ++index;
            if (index == kParseEntryCount) Fail("unknown entry pair " + entry);
            ExpectSymbol('=');
            G_.entryNames_[static_cast<std::size_t>(index)] = ReadWord();
            ExpectSymbol(';');
        } else if (name == "passthrough") {
            while (!IsSymbol(';')) {
                const int line = tokenLine_;
                G_.passThroughMarks_.push_back({ReadWord(), line});
            }
            Advance();
        } else {
            Fail("unknown directive %" + name);
        }
    }

    // Builds the production locally and adds it only once it is read to its ';', so a fault inside
    // a rule leaves no half-read production in the grammar.
    void ReadProduction() {
        TacProduction production;
        production.Line = tokenLine_;
        production.Name = ReadWord();
        if (!IsProductionName(production.Name)) Fail("production names are written in mixed case: " + production.Name);
        if (G_.productionIndex_.count(production.Name)) Fail("production " + production.Name + " is defined twice");
        ExpectSymbol('=');
        // ReadLabel and NameConstruct reach the production through this pointer. It points at the
        // local object, so it holds only until this method returns, and the next production sets
        // it anew. The counter restarts with it, as constructs are numbered within their
        // production.
        production_ = &production;
        counter_ = 0;
        TacBranch body = ReadSequence();
        // ReadSequence also stops at '|' and at closing brackets, so a '|' outside parentheses is
        // caught here: top-level choices must be written as "( A | B )".
        if (!IsSymbol(';')) Fail("';' expected at the end of " + production.Name + ", found \"" + value_ + "\"");
        Advance();
        if (HasBranchGuard(body.Guard)) Fail("a guard stands behind the whole rule of " + production.Name);
        production.Body = std::move(body.Items);
        production.ConstructCount = counter_;
        // The index is the size of the list before the push, so this line must stay ahead of
        // push_back.
        G_.productionIndex_.emplace(production.Name, static_cast<int>(G_.productions_.size()));
        G_.productions_.push_back(std::move(production));
    }

    // Has to test every guard that ReadBranchGuard can set. ReadProduction keeps only the items of
    // the body, so a guard not listed here would vanish without a message.
    static bool HasBranchGuard(const TacGuard& g) {
        return g.IfNotFullCondition || g.IfConditionLeftOperand || g.UnlessDenyIntoClause ||
               g.Version != TacGuard::VersionTest::None || g.HasDropNext || g.HasDropSecond || g.IfNextTouches ||
               !g.DropNextText.empty() || !g.DropNextTextLists.empty() || g.HasWrittenKeep;
    }

    // A '(' opens either a guard or alternatives, and the word behind it decides. It is looked up
    // in the raw text at pos_, so the current token stays '(' for whichever reader comes next. The
    // blank in each word belongs to the test: "(if next" is a guard, "(if_x" is not.
    bool AtGuard() {
        if (!IsSymbol('(')) return false;
        std::size_t p = pos_;
        while (p < text_.size() && std::isspace(static_cast<unsigned char>(text_[p]))) ++p;
        for (std::string_view w : {"if ", "unless ", "empty ", "only "})
            if (text_.substr(p, w.size()) == w) return true;
        return false;
    }

    // One branch: elements, then the guards written behind it.
    TacBranch ReadSequence() {
        TacBranch branch;
        // Set once a branch guard is read. Further branch guards may follow, but no element and no
        // (empty if next: ...), which belongs to the element right before it.
        bool guarded = false;
        for (;;) {
            if (AtGuard()) {
                Advance();
                if (IsWord("empty")) {
                    Advance();
                    ExpectWord("if");
                    ExpectWord("next");
                    ExpectSymbol(':');
                    if (branch.Items.empty() || guarded ||
                        (branch.Items.back().ElementType != TacGrammarElement::Type::Option &&
                         branch.Items.back().ElementType != TacGrammarElement::Type::Repetition))
                        Fail("(empty if next: ...) must follow an option or a repetition");
                    TacGrammarElement& element = branch.Items.back();
                    if (element.HasWrittenSkip) Fail("two (empty if next: ...) guards on one construct");
                    element.HasWrittenSkip = true;
                    element.WrittenSkip = ReadKindList(')');
                } else {
                    ReadBranchGuard(branch.Guard);
                    guarded = true;
                }
                continue;
            }
            // The closing symbol is left for the caller, which knows which one it needs. End stops
            // the sequence too, so an unclosed bracket is reported by the caller's check.
            if (kind_ == Lex::End || IsSymbol(']') || IsSymbol('}') || IsSymbol(')') || IsSymbol('|') || IsSymbol(';'))
                return branch;
            if (guarded) Fail("a guard must stand at the end of its branch");
            // Taken before the push, so it is the element's index among the items. Guards are not
            // items and do not shift it: in "A [ B ] (empty if next: C) D" the element D has
            // position 2.
            const std::size_t position = branch.Items.size();
            branch.Items.push_back(ReadElement());
            if (IsSymbol(':')) {
                const TacGrammarElement& element = branch.Items.back();
                // Only brackets have a number above 0, as the counter is raised before it is used.
                // An element behind a parser flag is judged by what the flag wraps, since
                // ReadElement returns that.
                if (element.ConstructNumber > 0)
                    ReadLabel(TacGrammarLabel::Kind::Construct, element.ConstructNumber);
                else
                    ReadLabel(TacGrammarLabel::Kind::Item, static_cast<int>(position));
            }
        }
    }

    // ':Name' at the reader: the name of a construct, an element or a branch.
    void ReadLabel(TacGrammarLabel::Kind kind, int value) {
        ExpectSymbol(':');
        const int line = tokenLine_;
        std::string name = ReadWord();
        if (!IsProductionName(name)) Fail("labels are written in mixed case: " + name);
        std::vector<TacGrammarLabel>& labels = production_->Labels;
        // A name may be repeated where it means the same number of the same kind, such as the
        // elements at position 1 of two different branches. A different kind or value under that
        // name is refused, because one constant could not stand for both.
        const auto same =
            std::find_if(labels.begin(), labels.end(), [&](const TacGrammarLabel& l) { return l.Name == name; });
        if (same == labels.end()) {
            labels.push_back({kind, std::move(name), value});
        } else if (same->LabelKind != kind || same->Value != value) {
            // ReadWord has moved on to the token behind the label, perhaps on a later line, so the
            // label's own line is restored for the message.
            tokenLine_ = line;
            Fail("the label " + name + " names two things in " + production_->Name);
        }
    }

    // Starts at the first word inside the parenthesis, and each way through it consumes the
    // closing ')'. The forms that end in a list leave that to ReadKindList and must not expect it
    // a second time.
    void ReadBranchGuard(TacGuard& g) {
        int line = tokenLine_;
        if (IsWord("only")) {
            Advance();
            ExpectWord("if");
            ExpectWord("next");
            ExpectSymbol(':');
            // "(only if next: ...)" and "(if next: ...)" fill the same fields and differ only in
            // KeepChangesLanguage, so one branch can carry just one of the two.
            SetKeep(g, line, true);
        } else if (IsWord("if")) {
            Advance();
            if (IsWord("next")) {
                Advance();
                if (IsWord("touches")) {
                    Advance();
                    g.IfNextTouches = true;
                    ExpectSymbol(')');
                    return;
                }
                ExpectSymbol(':');
                SetKeep(g, line, false);
                return;
            }
            if (IsWord("not")) {
                Advance();
                ExpectWord("FullCondition");
                g.IfNotFullCondition = true;
            } else if (IsWord("ConditionLeftOperand")) {
                Advance();
                g.IfConditionLeftOperand = true;
            } else if (IsWord("version")) {
                Advance();
                if (IsSymbol('>') || IsSymbol('<')) {
                    bool greater = IsSymbol('>');
                    Advance();
                    // The '=' is a token of its own: "(if version >= 9)" is read as '>', '=', 9
                    // and gives GreaterOrEqual with 9, while without the '=' it would be Greater.
                    bool orEqual = IsSymbol('=');
                    if (orEqual) Advance();
                    g.Version = greater
                                    ? (orEqual ? TacGuard::VersionTest::GreaterOrEqual : TacGuard::VersionTest::Greater)
                                    : (orEqual ? TacGuard::VersionTest::LessOrEqual : TacGuard::VersionTest::Less);
                } else {
                    Fail("version test expected");
                }
                g.VersionNumber = ReadNumber();
            } else {
                Fail("unknown guard");
            }
            ExpectSymbol(')');
        } else {
            ExpectWord("unless");
            if (IsWord("DenyIntoClause")) {
                Advance();
                g.UnlessDenyIntoClause = true;
                ExpectSymbol(')');
            } else if (IsWord("second")) {
                Advance();
                ExpectSymbol(':');
                g.HasDropSecond = true;
                g.DropSecond = ReadKindList(')');
            } else {
                ExpectWord("next");
                if (IsWord("text")) {
                    Advance();
                    ExpectSymbol(':');
                    while (!IsSymbol(')')) {
                        if (IsWord("list")) {
                            Advance();
                            // ReadWord has already moved past the list's name, hence the continue:
                            // the Advance at the end of the loop would skip the token behind it.
                            g.DropNextTextLists.push_back(TextList(ReadWord()));
                            continue;
                        }
                        if (kind_ == Lex::Quoted) {
                            // Drops the quotes that Advance keeps, so 'abc' with its five
                            // characters gives the text abc. The same text also goes into
                            // guardTexts_, which gathers those of all the grammar's guards.
                            g.DropNextText.push_back(Utf8ToUtf16(value_.substr(1, value_.size() - 2)));
                            G_.guardTexts_.push_back(g.DropNextText.back());
                        } else if (!IsSymbol(',')) {
                            Fail("quoted text or list expected");
                        }
                        Advance();
                    }
                    Advance();
                } else {
                    ExpectSymbol(':');
                    g.HasDropNext = true;
                    g.DropNext = ReadKindList(')');
                }
            }
        }
    }

    // Numbers the lists by first use, giving a repeated name its earlier number: lists A, B, A get
    // 0, 1, 0. Guards hold these numbers, so entries of textListNames_ must not be reordered or
    // removed.
    int TextList(const std::string& name) {
        auto& names = G_.textListNames_;
        auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end()) return static_cast<int>(it - names.begin());
        names.push_back(name);
        return static_cast<int>(names.size()) - 1;
    }

    void SetKeep(TacGuard& g, int line, bool changesLanguage) {
        if (g.HasWrittenKeep) Fail("two (if next: ...) guards on one branch");
        g.HasWrittenKeep = true;
        g.KeepChangesLanguage = changesLanguage;
        g.WrittenKeepLine = line;
        g.WrittenKeep = ReadKindList(')');
    }

    // Must run before the contents of the brackets are read, so that an outer construct is
    // numbered ahead of those inside it. The three kinds share one counter: "Foo = [ A { B } ] ( C
    // | D ) ;" has FooOpt1, FooRep2 and FooAlt3. Moving or adding brackets therefore renames the
    // constructs behind them.
    void NameConstruct(TacGrammarElement& element, std::string_view kind) {
        element.ConstructNumber = ++counter_;
        element.ConstructName = production_->Name + std::string(kind) + std::to_string(element.ConstructNumber);
    }

    // Reads one element and what it encloses. Guards and labels behind it are left to
    // ReadSequence, which also tests for a guard before it calls this, so a '(' it passes on opens
    // alternatives.
    TacGrammarElement ReadElement() {
        TacGrammarElement element;
        element.Line = tokenLine_;
        if (IsSymbol('<')) {
            Advance();
            std::string flag = ReadWord();
            if (flag == "FullCondition")
                element.Flag = TacParserFlag::FullCondition;
            else if (flag == "ConditionLeftOperand")
                element.Flag = TacParserFlag::ConditionLeftOperand;
            else
                Fail("unknown parser flag " + flag);
            ExpectSymbol('=');
            std::string value = ReadWord();
            if (value != "True" && value != "False") Fail("True or False expected");
            ExpectSymbol('>');
            // The flag is not an element of its own: "<FullCondition=True> Condition" gives the
            // one element Condition, carrying the flag and its value. It thus takes one position
            // among the items, and its line is that of the wrapped element.
            TacGrammarElement inner = ReadElement();
            inner.SetsFlag = true;
            inner.Flag = element.Flag;
            inner.FlagValue = value == "True";
            return inner;
        }
        if (IsSymbol('[') || IsSymbol('{')) {
            bool option = IsSymbol('[');
            element.ElementType = option ? TacGrammarElement::Type::Option : TacGrammarElement::Type::Repetition;
            NameConstruct(element, option ? "Opt" : "Rep");
            Advance();
            // An option or repetition has exactly one branch, whose guard lies in Branches[0]. A
            // choice inside it needs its own parentheses, as in "[ ( A | B ) ]", because a bare
            // '|' fails at the closing bracket.
            element.Branches.push_back(ReadSequence());
            if (element.Branches[0].Items.empty()) Fail("empty brackets");
            ExpectSymbol(option ? ']' : '}');
            return element;
        }
        if (IsSymbol('(')) {
            element.ElementType = TacGrammarElement::Type::Alternatives;
            NameConstruct(element, "Alt");
            Advance();
            for (;;) {
                // The branch is not pushed yet, so the current size is the index it will get: 0
                // for the first, 1 for the second. The label has to come before "nothing" or the
                // first element.
                if (IsSymbol(':')) ReadLabel(TacGrammarLabel::Kind::Branch, static_cast<int>(element.Branches.size()));
                if (IsWord("nothing")) {
                    Advance();
                    // Called for the guards that may stand behind "nothing"; an element found
                    // there is refused. An empty branch has to be spelled out, so that a forgotten
                    // one, as in "( A | )", is an error.
                    TacBranch branch = ReadSequence();
                    if (!branch.Items.empty()) Fail("nothing must stand alone in its branch");
                    element.Branches.push_back(std::move(branch));
                } else {
                    TacBranch branch = ReadSequence();
                    if (branch.Items.empty()) Fail("an empty branch is written as nothing");
                    element.Branches.push_back(std::move(branch));
                }
                if (IsSymbol(')')) break;
                ExpectSymbol('|');
            }
            Advance();
            return element;
        }
        if (kind_ == Lex::Quoted || (kind_ == Lex::Word && !IsProductionName(value_))) {
            element.ElementType = TacGrammarElement::Type::Token;
            element.Token = TokenKind(value_);
            Advance();
            return element;
        }
        if (kind_ == Lex::Word) {
            element.ElementType = TacGrammarElement::Type::Production;
            // Only the name is stored, so a rule may use a production defined further down or
            // itself.
            element.ProductionName = value_;
            Advance();
            return element;
        }
        Fail("unexpected \"" + value_ + "\"");
    }

    TacGrammar& G_;
    std::string_view text_;
    // The first character behind the current token, not its start; AtGuard relies on this to look
    // ahead.
    std::size_t pos_ = 0;
    // The line that pos_ has reached, while tokenLine_ is the one the current token stands on.
    int line_ = 1;
    int tokenLine_ = 1;
    Lex kind_ = Lex::End;
    std::string value_;
    TacGrammar::Tokens tokens_;
    TacProduction* production_ = nullptr;
    int counter_ = 0;
};

void TacGrammar::Read(std::string_view text, Tokens tokens) { TacGrammarReader(*this, text, tokens).Read(); }

// Reads the rules alone, for a caller that has no vocabulary. Token elements all get kind 0 and so
// cannot be told apart, while production names, constructs and labels are read in full. Syntax
// faults and unknown @sets still throw.
std::vector<TacProduction> TacGrammar::RulesOf(std::string_view text) {
    // Empty and constant, these are built at the first call and shared by all later ones.
    static const TacKeywordTable noKeywords({});
    static const TacTokenVocabulary noTokens(noKeywords, {}, 0);
    TacGrammar grammar(noTokens);
    grammar.Read(text, Tokens::Unread);
    return std::move(grammar.productions_);
}

} // namespace velmar

/*
 * Turns the text of a grammar description into the tables of a TacGrammar by recursive descent.
 * Advance keeps one current token in Kind_ and Value_; a Read method is entered with its first
 * token current and leaves the token behind its construct current. Results go straight into the
 * grammar, so a failure part way leaves what was stored before it. Tokens and sets are looked up
 * at once, so the vocabulary must be filled beforehand and a set must stand above its first use.
 * References to productions are kept as names, so a production may be used above its definition.
 */
#include "sql/Grammar.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <cctype>

namespace velmar {

// Reads the grammar notation: productions "Name = rule ;", [ ] options, { } repetitions, ( | ) alternatives,
// guards in parentheses behind what they guard, and the directives %grammar, %productions, %constructs,
// %set and %entry. '#' starts a comment.
class TacGrammarReader {
public:
    // Text_ is only a view, so the caller's text must outlive the reader.
    TacGrammarReader(TacGrammar& grammar, std::string_view text) : G_(grammar), Text_(text) {}

    void Read()
    {
        // Loads the first token; Kind_ starts as End, so without this call the loop would not run
        // at all.
        Advance();
        while (Kind_ != Lex::End) {
            if (Kind_ == Lex::Directive)
                ReadDirective();
            else
                ReadProduction();
        }
    }

private:
    enum class Lex { End, Word, Quoted, Number, Symbol, Directive, SetRef };

    [[noreturn]] void Fail(const std::string& message) const
    {
        // The line is that of the current token, so a check made after Advance reports the line of
        // the token that follows.
        throw EacGrammarError("line " + std::to_string(TokenLine_) + ": " + message);
    }

    void Advance()
    {
        // Blanks and comments are skipped in turns, because a comment may be followed by more
        // blanks or by another comment.
        for (;;) {
            while (Pos_ < Text_.size() && std::isspace(static_cast<unsigned char>(Text_[Pos_]))) {
                if (Text_[Pos_] == '\n')
                    ++Line_;
                ++Pos_;
            }
            if (Pos_ < Text_.size() && Text_[Pos_] == '#') {
                // Stops in front of the newline, so that the blank loop above consumes it and
                // counts the line.
                while (Pos_ < Text_.size() && Text_[Pos_] != '\n')
                    ++Pos_;
                continue;
            }
            break;
        }
        // Taken after the skipping, so it is the line on which the token itself starts.
        TokenLine_ = Line_;
        if (Pos_ >= Text_.size()) {
            Kind_ = Lex::End;
            Value_.clear();
            return;
        }
        char c = Text_[Pos_];
        std::size_t start = Pos_;
        // A hyphen counts as part of a word but cannot start one, so A-B is one token while -A is
        // a symbol and a word.
        auto isWordChar = [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
        };
        if (c == '\'') {
            std::size_t close = Text_.find('\'', Pos_ + 1);
            // Empty quotes are refused here too, so a Quoted value has at least one character
            // between its quotes.
            if (close == std::string_view::npos || close == Pos_ + 1)
                Fail("unclosed quote");
            Pos_ = close + 1;
            Kind_ = Lex::Quoted;
            // The quotes stay in Value_: the vocabulary is searched with them, and ReadBranchGuard
            // strips them where it needs the bare text.
            Value_ = std::string(Text_.substr(start, Pos_ - start));
        } else if (c == '%' || c == '@') {
            ++Pos_;
            while (Pos_ < Text_.size() && isWordChar(Text_[Pos_]))
                ++Pos_;
            Kind_ = c == '%' ? Lex::Directive : Lex::SetRef;
            // Drops the leading sign: %set becomes a Directive with the value "set", @Names a
            // SetRef with the value "Names".
            Value_ = std::string(Text_.substr(start + 1, Pos_ - start - 1));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            // Only digits are taken, and a minus sign is a symbol, so a number read from the text
            // is never negative.
            while (Pos_ < Text_.size() && std::isdigit(static_cast<unsigned char>(Text_[Pos_])))
                ++Pos_;
            Kind_ = Lex::Number;
            Value_ = std::string(Text_.substr(start, Pos_ - start));
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (Pos_ < Text_.size() && isWordChar(Text_[Pos_]))
                ++Pos_;
            Kind_ = Lex::Word;
            Value_ = std::string(Text_.substr(start, Pos_ - start));
        } else {
            // Any other character is a token by itself, so >= arrives as two symbols, which the
            // version guard puts together.
            ++Pos_;
            Kind_ = Lex::Symbol;
            Value_ = std::string(1, c);
        }
    }

    // Value_[0] is read only for a Symbol, whose value holds exactly one character; at the end of
    // the text Value_ is empty.
    bool IsSymbol(char c) const { return Kind_ == Lex::Symbol && Value_[0] == c; }
    bool IsWord(std::string_view w) const { return Kind_ == Lex::Word && Value_ == w; }

    void ExpectSymbol(char c)
    {
        if (!IsSymbol(c))
            Fail(std::string("'") + c + "' expected, found \"" + Value_ + "\"");
        Advance();
    }

    void ExpectWord(std::string_view w)
    {
        if (!IsWord(w))
            Fail("\"" + std::string(w) + "\" expected, found \"" + Value_ + "\"");
        Advance();
    }

    int ReadNumber()
    {
        if (Kind_ != Lex::Number)
            Fail("number expected");
        // Value_ holds only digits here, so the conversion can fail only on a number too large for
        // int, which leaves as std::out_of_range.
        int n = std::stoi(Value_);
        Advance();
        return n;
    }

    std::string ReadWord()
    {
        if (Kind_ != Lex::Word)
            Fail("name expected");
        std::string w = Value_;
        Advance();
        return w;
    }

    // Tells productions from tokens by spelling: an upper-case first letter and at least one
    // lower-case letter. SelectList is a production, SELECT and select are tokens. The name must
    // not be empty, because w[0] is read unchecked.
    static bool IsProductionName(std::string_view w)
    {
        return std::isupper(static_cast<unsigned char>(w[0])) &&
               std::any_of(w.begin(), w.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    }

    int TokenKind(const std::string& name) const
    {
        int kind = G_.Vocabulary_.Find(name);
        if (kind < 0)
            Fail("unknown token " + name);
        return kind;
    }

    // Token names and @sets, separated by blanks or commas, up to the given closing symbol.
    TacKindSet ReadKindList(char closing)
    {
        // The set is sized by the vocabulary's kind count at this moment, another reason for the
        // vocabulary to be complete before reading starts.
        TacKindSet set(G_.Vocabulary_.KindCount());
        while (!IsSymbol(closing)) {
            if (Kind_ == Lex::SetRef) {
                // Only sets already stored are found, so a set can build on earlier ones but not
                // on itself or on a later one.
                auto it = std::find_if(G_.Sets_.begin(), G_.Sets_.end(),
                                       [&](const TacGrammar::NamedSet& s) { return s.Name == Value_; });
                if (it == G_.Sets_.end())
                    Fail("unknown set @" + Value_);
                set.AddAll(it->Kinds);
            } else if (Kind_ == Lex::Word || Kind_ == Lex::Quoted) {
                // Fails on a name the vocabulary lacks, so a misspelt token does not drop out of
                // the set unnoticed.
                set.Add(TokenKind(Value_));
            } else if (!IsSymbol(',')) {
                Fail("token name expected, found \"" + Value_ + "\"");
            }
            Advance();
        }
        Advance();
        return set;
    }

    void ReadDirective()
    {
        std::string name = Value_;
        Advance();
        if (name == "grammar") {
            G_.Name_ = ReadWord();
        } else if (name == "productions") {
            G_.StatedProductions_ = ReadNumber();
        } else if (name == "constructs") {
            G_.StatedConstructs_ = ReadNumber();
        } else if (name == "set") {
            // Braces are evaluated left to right: ReadWord has already moved past the name when
            // TokenLine_ is read. The count is a placeholder until the next line.
            TacGrammar::NamedSet set{ReadWord(), 0, {}, TokenLine_};
            // The stated count is stored beside the set and is not compared with it here.
            set.StatedCount = ReadNumber();
            ExpectSymbol('=');
            set.Kinds = ReadKindList(';');
            G_.Sets_.push_back(std::move(set));
        } else if (name == "entry") {
            std::string entry = ReadWord();
            int index = 0;
            // Searches the entry names by enum value from 0 upwards; an index equal to
            // kParseEntryCount afterwards means that none matched.
            while (index < kParseEntryCount && ParseEntryName(static_cast<TacParseEntry>(index)) != entry)
                ++index;
            if (index == kParseEntryCount)
                Fail("unknown entry pair " + entry);
            ExpectSymbol('=');
            // The production name is stored unchecked, so %entry may stand above the production. A
            // second %entry for the same pair replaces the first.
            G_.EntryNames_[static_cast<std::size_t>(index)] = ReadWord();
            ExpectSymbol(';');
        } else {
            Fail("unknown directive %" + name);
        }
    }

    void ReadProduction()
    {
        TacProduction production;
        // Must be taken before ReadWord, which moves TokenLine_ on to the next token.
        production.Line = TokenLine_;
        production.Name = ReadWord();
        if (!IsProductionName(production.Name))
            Fail("production names are written in mixed case: " + production.Name);
        if (G_.ProductionIndex_.count(production.Name))
            Fail("production " + production.Name + " is defined twice");
        ExpectSymbol('=');
        // Points at the local production, so it is valid only while the body is read.
        // NameConstruct needs it together with Counter_, which restarts so that constructs are
        // numbered within their production.
        Production_ = &production;
        Counter_ = 0;
        TacBranch body = ReadSequence();
        if (!IsSymbol(';'))
            Fail("';' expected at the end of " + production.Name + ", found \"" + Value_ + "\"");
        Advance();
        // Only the items of the body are kept below, so a guard on the outermost branch would be
        // lost silently; it is refused instead.
        if (HasBranchGuard(body.Guard))
            Fail("a guard stands behind the whole rule of " + production.Name);
        production.Body = std::move(body.Items);
        production.ConstructCount = Counter_;
        // The index is taken before push_back, when the size equals the position the production is
        // about to get, and before the move, while its name is still there.
        G_.ProductionIndex_.emplace(production.Name, static_cast<int>(G_.Productions_.size()));
        G_.Productions_.push_back(std::move(production));
    }

    // Tests each field by which ReadBranchGuard records a guard. A new kind of guard must be added
    // here as well, or ReadProduction would drop it without an error when it stands behind a whole
    // rule.
    static bool HasBranchGuard(const TacGuard& g)
    {
        return g.IfNotFullCondition || g.IfConditionLeftOperand || g.UnlessDenyIntoClause ||
               g.Version != TacGuard::VersionTest::None || g.HasDropNext || g.HasDropSecond ||
               !g.DropNextText.empty() || g.HasWrittenKeep;
    }

    // An opening parenthesis starts either a guard or alternatives, and one token of lookahead
    // cannot tell which. So this peeks at the raw text behind it without consuming anything:
    // "(only if next: X)" is a guard, "(X | nothing)" is not. Each word is matched with a space
    // behind it, so longer words that merely begin alike do not count.
    bool AtGuard()
    {
        if (!IsSymbol('('))
            return false;
        std::size_t p = Pos_;
        while (p < Text_.size() && std::isspace(static_cast<unsigned char>(Text_[p])))
            ++p;
        for (std::string_view w : {"if ", "unless ", "empty ", "only "})
            if (Text_.substr(p, w.size()) == w)
                return true;
        return false;
    }

    // One branch: elements, then the guards written behind it.
    TacBranch ReadSequence()
    {
        TacBranch branch;
        bool guarded = false;
        for (;;) {
            if (AtGuard()) {
                Advance();
                if (IsWord("empty")) {
                    Advance();
                    ExpectWord("if");
                    ExpectWord("next");
                    ExpectSymbol(':');
                    // This guard belongs to the last element, not to the branch, so it must
                    // directly follow an option or repetition and come before any branch guard.
                    if (branch.Items.empty() || guarded ||
                        (branch.Items.back().ElementType != TacGrammarElement::Type::Option &&
                         branch.Items.back().ElementType != TacGrammarElement::Type::Repetition))
                        Fail("(empty if next: ...) must follow an option or a repetition");
                    TacGrammarElement& element = branch.Items.back();
                    if (element.HasWrittenSkip)
                        Fail("two (empty if next: ...) guards on one construct");
                    element.HasWrittenSkip = true;
                    element.WrittenSkip = ReadKindList(')');
                } else {
                    ReadBranchGuard(branch.Guard);
                    guarded = true;
                }
                continue;
            }
            // The closing symbol is left for the caller, which knows which one it opened with. The
            // end of the text also returns, so the caller reports the unclosed bracket.
            if (Kind_ == Lex::End || IsSymbol(']') || IsSymbol('}') || IsSymbol(')') || IsSymbol('|') ||
                IsSymbol(';'))
                return branch;
            // An element behind a branch guard is an error, because the guard applies to the whole
            // branch and not to the items in front of it.
            if (guarded)
                Fail("a guard must stand at the end of its branch");
            branch.Items.push_back(ReadElement());
        }
    }

    // Entered with the opening parenthesis consumed; each path consumes the closing one. Several
    // guards behind one branch fill the same TacGuard.
    void ReadBranchGuard(TacGuard& g)
    {
        int line = TokenLine_;
        if (IsWord("only")) {
            Advance();
            ExpectWord("if");
            ExpectWord("next");
            ExpectSymbol(':');
            SetKeep(g, line, true);
        } else if (IsWord("if")) {
            Advance();
            if (IsWord("next")) {
                Advance();
                ExpectSymbol(':');
                SetKeep(g, line, false);
                // Returns early because SetKeep has already consumed the closing parenthesis,
                // which the other "if" guards still expect below.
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
                // "version >= 12" is read as the symbol >, then =, then 12, giving GreaterOrEqual
                // with VersionNumber 12; without the = it gives Greater.
                if (IsSymbol('>') || IsSymbol('<')) {
                    bool greater = IsSymbol('>');
                    Advance();
                    bool orEqual = IsSymbol('=');
                    if (orEqual)
                        Advance();
                    g.Version = greater ? (orEqual ? TacGuard::VersionTest::GreaterOrEqual : TacGuard::VersionTest::Greater)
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
                        // Cuts off the two quotes that Advance left in Value_ and stores the text
                        // as UTF-16.
                        if (Kind_ == Lex::Quoted)
                            g.DropNextText.push_back(Utf8ToUtf16(Value_.substr(1, Value_.size() - 2)));
                        else if (!IsSymbol(','))
                            Fail("quoted text expected");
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

    // "if next" and "only if next" share one slot in the guard and differ only in changesLanguage,
    // so a branch can hold one of them but not both.
    void SetKeep(TacGuard& g, int line, bool changesLanguage)
    {
        if (g.HasWrittenKeep)
            Fail("two (if next: ...) guards on one branch");
        g.HasWrittenKeep = true;
        g.KeepChangesLanguage = changesLanguage;
        g.WrittenKeepLine = line;
        g.WrittenKeep = ReadKindList(')');
    }

    // Options, repetitions and alternatives share one counter, and the number is taken before the
    // contents are read, so an outer construct comes before its inner ones. In SelectList, an
    // option holding a repetition gives SelectListOpt1 and SelectListRep2. Inserting a construct
    // renames those behind it in the same production.
    void NameConstruct(TacGrammarElement& element, std::string_view kind)
    {
        element.ConstructNumber = ++Counter_;
        element.ConstructName = Production_->Name + std::string(kind) + std::to_string(element.ConstructNumber);
    }

    TacGrammarElement ReadElement()
    {
        TacGrammarElement element;
        element.Line = TokenLine_;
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
            if (value != "True" && value != "False")
                Fail("True or False expected");
            ExpectSymbol('>');
            // The flag is no element of its own: the element behind the prefix is read recursively
            // and returned carrying it. With <FullCondition=True> in front of a token, the result
            // is that token's element with FlagValue true.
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
            element.Branches.push_back(ReadSequence());
            // Refused because an option or repetition of nothing would match without consuming a
            // token; guards alone do not count as contents.
            if (element.Branches[0].Items.empty())
                Fail("empty brackets");
            ExpectSymbol(option ? ']' : '}');
            return element;
        }
        if (IsSymbol('(')) {
            element.ElementType = TacGrammarElement::Type::Alternatives;
            NameConstruct(element, "Alt");
            Advance();
            for (;;) {
                // The word "nothing" is consumed here, so ReadSequence sees only the guards that
                // may follow it; the result is a branch without items.
                if (IsWord("nothing")) {
                    Advance();
                    TacBranch branch = ReadSequence();
                    if (!branch.Items.empty())
                        Fail("nothing must stand alone in its branch");
                    element.Branches.push_back(std::move(branch));
                } else {
                    TacBranch branch = ReadSequence();
                    if (branch.Items.empty())
                        Fail("an empty branch is written as nothing");
                    element.Branches.push_back(std::move(branch));
                }
                if (IsSymbol(')'))
                    break;
                ExpectSymbol('|');
            }
            Advance();
            return element;
        }
        // Quoted texts and words not spelt like productions are tokens, resolved to their kind at
        // once; only a word in production spelling is left for the case below.
        if (Kind_ == Lex::Quoted || (Kind_ == Lex::Word && !IsProductionName(Value_))) {
            element.ElementType = TacGrammarElement::Type::Token;
            element.Token = TokenKind(Value_);
            Advance();
            return element;
        }
        if (Kind_ == Lex::Word) {
            element.ElementType = TacGrammarElement::Type::Production;
            element.ProductionName = Value_;
            Advance();
            return element;
        }
        // Fail does not return, so no element has to be made up here.
        Fail("unexpected \"" + Value_ + "\"");
    }

    TacGrammar& G_;
    std::string_view Text_;
    // Offset just behind the current token, on which the peeking in AtGuard relies.
    std::size_t Pos_ = 0;
    int Line_ = 1;
    int TokenLine_ = 1;
    Lex Kind_ = Lex::End;
    std::string Value_;
    TacProduction* Production_ = nullptr;
    int Counter_ = 0;
};

void TacGrammar::Read(std::string_view text)
{
    // The reader lives only for this call. It clears nothing first, so the text adds to what the
    // grammar already holds.
    TacGrammarReader(*this, text).Read();
}

} // namespace velmar

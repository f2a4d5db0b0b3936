#include "sql/Grammar.h"

#include "rtl/Unicode.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <optional>

namespace velmar {

void TacKindSet::Add(int kind)
{
    auto word = static_cast<std::size_t>(kind) / 64;
    if (word >= Bits_.size())
        Bits_.resize(word + 1);
    Bits_[word] |= std::uint64_t{1} << (kind % 64);
}

bool TacKindSet::AddAll(const TacKindSet& other)
{
    if (other.Bits_.size() > Bits_.size())
        Bits_.resize(other.Bits_.size());
    bool changed = false;
    for (std::size_t i = 0; i < other.Bits_.size(); ++i) {
        std::uint64_t merged = Bits_[i] | other.Bits_[i];
        changed = changed || merged != Bits_[i];
        Bits_[i] = merged;
    }
    return changed;
}

int TacKindSet::Count() const
{
    int count = 0;
    for (std::uint64_t word : Bits_)
        count += std::popcount(word);
    return count;
}

std::vector<int> TacKindSet::Kinds() const
{
    std::vector<int> kinds;
    for (std::size_t i = 0; i < Bits_.size() * 64; ++i)
        if (Contains(static_cast<int>(i)))
            kinds.push_back(static_cast<int>(i));
    return kinds;
}

namespace {

constexpr std::string_view kEntryNames[kParseEntryCount] = {"SelectStatement", "SubSelectStatement",
    "DatabaseObject", "Expression", "SelectItem", "SearchCondition", "FromObject", "Identifier"};

bool SameKinds(const TacKindSet& a, const TacKindSet& b)
{
    return a.Kinds() == b.Kinds();
}

} // namespace

std::string_view ParseEntryName(TacParseEntry entry)
{
    return kEntryNames[static_cast<int>(entry)];
}

// Reads the grammar notation: productions "Name = rule ;", [ ] options, { } repetitions, ( | ) alternatives,
// guards in parentheses behind what they guard, and the directives %grammar, %productions, %constructs,
// %set and %entry. '#' starts a comment.
class TacGrammarReader {
public:
    TacGrammarReader(TacGrammar& grammar, std::string_view text) : G_(grammar), Text_(text) {}

    void Read()
    {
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
        throw EacGrammarError("line " + std::to_string(TokenLine_) + ": " + message);
    }

    void Advance()
    {
        for (;;) {
            while (Pos_ < Text_.size() && std::isspace(static_cast<unsigned char>(Text_[Pos_]))) {
                if (Text_[Pos_] == '\n')
                    ++Line_;
                ++Pos_;
            }
            if (Pos_ < Text_.size() && Text_[Pos_] == '#') {
                while (Pos_ < Text_.size() && Text_[Pos_] != '\n')
                    ++Pos_;
                continue;
            }
            break;
        }
        TokenLine_ = Line_;
        if (Pos_ >= Text_.size()) {
            Kind_ = Lex::End;
            Value_.clear();
            return;
        }
        char c = Text_[Pos_];
        std::size_t start = Pos_;
        auto isWordChar = [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '-';
        };
        if (c == '\'') {
            std::size_t close = Text_.find('\'', Pos_ + 1);
            if (close == std::string_view::npos || close == Pos_ + 1)
                Fail("unclosed quote");
            Pos_ = close + 1;
            Kind_ = Lex::Quoted;
            Value_ = std::string(Text_.substr(start, Pos_ - start));
        } else if (c == '%' || c == '@') {
            ++Pos_;
            while (Pos_ < Text_.size() && isWordChar(Text_[Pos_]))
                ++Pos_;
            Kind_ = c == '%' ? Lex::Directive : Lex::SetRef;
            Value_ = std::string(Text_.substr(start + 1, Pos_ - start - 1));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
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
            ++Pos_;
            Kind_ = Lex::Symbol;
            Value_ = std::string(1, c);
        }
    }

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
        TacKindSet set(G_.Vocabulary_.KindCount());
        while (!IsSymbol(closing)) {
            if (Kind_ == Lex::SetRef) {
                auto it = std::find_if(G_.Sets_.begin(), G_.Sets_.end(),
                                       [&](const TacGrammar::NamedSet& s) { return s.Name == Value_; });
                if (it == G_.Sets_.end())
                    Fail("unknown set @" + Value_);
                set.AddAll(it->Kinds);
            } else if (Kind_ == Lex::Word || Kind_ == Lex::Quoted) {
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
            TacGrammar::NamedSet set{ReadWord(), 0, {}, TokenLine_};
            set.StatedCount = ReadNumber();
            ExpectSymbol('=');
            set.Kinds = ReadKindList(';');
            G_.Sets_.push_back(std::move(set));
        } else if (name == "entry") {
            std::string entry = ReadWord();
            auto it = std::find(std::begin(kEntryNames), std::end(kEntryNames), entry);
            if (it == std::end(kEntryNames))
                Fail("unknown entry pair " + entry);
            ExpectSymbol('=');
            G_.EntryNames_[static_cast<std::size_t>(it - std::begin(kEntryNames))] = ReadWord();
            ExpectSymbol(';');
        } else {
            Fail("unknown directive %" + name);
        }
    }

    void ReadProduction()
    {
        TacProduction production;
        production.Line = TokenLine_;
        production.Name = ReadWord();
        if (!IsProductionName(production.Name))
            Fail("production names are written in mixed case: " + production.Name);
        if (G_.ProductionIndex_.count(production.Name))
            Fail("production " + production.Name + " is defined twice");
        ExpectSymbol('=');
        Production_ = &production;
        Counter_ = 0;
        TacBranch body = ReadSequence();
        if (!IsSymbol(';'))
            Fail("';' expected at the end of " + production.Name + ", found \"" + Value_ + "\"");
        Advance();
        if (HasBranchGuard(body.Guard))
            Fail("a guard stands behind the whole rule of " + production.Name);
        production.Body = std::move(body.Items);
        production.ConstructCount = Counter_;
        G_.ProductionIndex_.emplace(production.Name, static_cast<int>(G_.Productions_.size()));
        G_.Productions_.push_back(std::move(production));
    }

    static bool HasBranchGuard(const TacGuard& g)
    {
        return g.IfNotFullCondition || g.IfConditionLeftOperand || g.UnlessDenyIntoClause ||
               g.Version != TacGuard::VersionTest::None || g.HasDropNext || g.HasDropSecond ||
               !g.DropNextText.empty() || g.HasWrittenKeep;
    }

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
            if (Kind_ == Lex::End || IsSymbol(']') || IsSymbol('}') || IsSymbol(')') || IsSymbol('|') ||
                IsSymbol(';'))
                return branch;
            if (guarded)
                Fail("a guard must stand at the end of its branch");
            branch.Items.push_back(ReadElement());
        }
    }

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

    void SetKeep(TacGuard& g, int line, bool changesLanguage)
    {
        if (g.HasWrittenKeep)
            Fail("two (if next: ...) guards on one branch");
        g.HasWrittenKeep = true;
        g.KeepChangesLanguage = changesLanguage;
        g.WrittenKeepLine = line;
        g.WrittenKeep = ReadKindList(')');
    }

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
        Fail("unexpected \"" + Value_ + "\"");
    }

    TacGrammar& G_;
    std::string_view Text_;
    std::size_t Pos_ = 0;
    int Line_ = 1;
    int TokenLine_ = 1;
    Lex Kind_ = Lex::End;
    std::string Value_;
    TacProduction* Production_ = nullptr;
    int Counter_ = 0;
};

TacGrammar::TacGrammar(std::string_view text, const TacTokenVocabulary& vocabulary) : Vocabulary_(vocabulary)
{
    TacGrammarReader(*this, text).Read();
    Resolve();
    if (!Problems_.empty())
        return;
    ComputeFirstSets();
    ComputeFollowSets();
    ComputeGuards();
    Check();
}

int TacGrammar::FindProduction(std::string_view name) const
{
    auto it = ProductionIndex_.find(name);
    return it == ProductionIndex_.end() ? -1 : it->second;
}

int TacGrammar::ConstructCount() const
{
    int count = 0;
    for (const TacProduction& p : Productions_)
        count += p.ConstructCount;
    return count;
}

namespace {

template <typename F>
void ForEachElement(std::vector<TacGrammarElement>& items, const F& f)
{
    for (TacGrammarElement& element : items) {
        f(element);
        for (TacBranch& branch : element.Branches)
            ForEachElement(branch.Items, f);
    }
}

} // namespace

void TacGrammar::Resolve()
{
    for (TacProduction& production : Productions_) {
        ForEachElement(production.Body, [&](TacGrammarElement& element) {
            if (element.ElementType != TacGrammarElement::Type::Production)
                return;
            element.Production = FindProduction(element.ProductionName);
            if (element.Production < 0)
                Problems_.push_back("line " + std::to_string(element.Line) + ": production " +
                                    element.ProductionName + " used in " + production.Name + " is not defined");
        });
    }
    for (int i = 0; i < kParseEntryCount; ++i) {
        if (EntryNames_[static_cast<std::size_t>(i)].empty())
            continue;
        Entries_[i] = FindProduction(EntryNames_[static_cast<std::size_t>(i)]);
        if (Entries_[i] < 0)
            Problems_.push_back("entry pair " + std::string(kEntryNames[i]) + " names the undefined production " +
                                EntryNames_[static_cast<std::size_t>(i)]);
    }
}

namespace {

struct FirstInfo {
    TacKindSet Kinds;
    bool Nullable = true;
};

FirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                          std::size_t from = 0);

FirstInfo FirstOfElement(const std::vector<TacProduction>& productions, const TacGrammarElement& element)
{
    FirstInfo info;
    switch (element.ElementType) {
    case TacGrammarElement::Type::Token:
        info.Kinds.Add(element.Token);
        info.Nullable = false;
        break;
    case TacGrammarElement::Type::Production: {
        const TacProduction& p = productions[static_cast<std::size_t>(element.Production)];
        info.Kinds = p.First;
        info.Nullable = p.Nullable;
        break;
    }
    case TacGrammarElement::Type::Option:
    case TacGrammarElement::Type::Repetition:
        info.Kinds = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
        break;
    case TacGrammarElement::Type::Alternatives:
        info.Nullable = false;
        for (const TacBranch& branch : element.Branches) {
            FirstInfo b = FirstOfSequence(productions, branch.Items);
            info.Kinds.AddAll(b.Kinds);
            info.Nullable = info.Nullable || b.Nullable;
        }
        break;
    }
    return info;
}

FirstInfo FirstOfSequence(const std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                          std::size_t from)
{
    FirstInfo info;
    for (std::size_t i = from; i < items.size(); ++i) {
        FirstInfo e = FirstOfElement(productions, items[i]);
        info.Kinds.AddAll(e.Kinds);
        if (!e.Nullable) {
            info.Nullable = false;
            break;
        }
    }
    return info;
}

std::string KindNames(const TacTokenVocabulary& vocabulary, const std::vector<int>& kinds)
{
    std::string text;
    for (int kind : kinds) {
        if (!text.empty())
            text += ", ";
        text += vocabulary.NameOf(kind);
    }
    return text.empty() ? "nothing" : text;
}

} // namespace

void TacGrammar::ComputeFirstSets()
{
    bool changed = true;
    while (changed) {
        changed = false;
        for (TacProduction& p : Productions_) {
            FirstInfo info = FirstOfSequence(Productions_, p.Body);
            changed = p.First.AddAll(info.Kinds) || changed;
            if (info.Nullable && !p.Nullable) {
                p.Nullable = true;
                changed = true;
            }
        }
    }
}

namespace {

// What can follow a point inside one production; nullopt when the end of the production can follow.
using Follow = std::optional<TacKindSet>;

struct GuardComputer {
    const std::vector<TacProduction>& Productions;
    const TacTokenVocabulary& Vocabulary;
    std::vector<std::string>& Problems;
    const std::string& ProductionName;

    Follow Union(const TacKindSet& first, bool nullable, const Follow& after) const
    {
        if (!nullable)
            return first;
        if (!after)
            return std::nullopt;
        TacKindSet set = first;
        set.AddAll(*after);
        return set;
    }

    void Compare(const char* what, int line, const TacKindSet& written, const Follow& computed) const
    {
        if (computed && SameKinds(written, *computed))
            return;
        std::string message = "line " + std::to_string(line) + ": " + ProductionName + ": " + what + " admits " +
                              KindNames(Vocabulary, written.Kinds());
        if (!computed) {
            message += ", but the end of the production can follow, so the rules give no guard";
        } else {
            std::vector<int> missing, extra;
            for (int k : computed->Kinds())
                if (!written.Contains(k))
                    missing.push_back(k);
            for (int k : written.Kinds())
                if (!computed->Contains(k))
                    extra.push_back(k);
            if (!missing.empty())
                message += "; the rules also admit " + KindNames(Vocabulary, missing);
            if (!extra.empty())
                message += "; the rules never begin with " + KindNames(Vocabulary, extra);
        }
        Problems.push_back(message);
    }

    void Branch(TacBranch& branch, const Follow& after, const TacKindSet& globalAfter, int line)
    {
        FirstInfo first = FirstOfSequence(Productions, branch.Items);
        Follow computed = Union(first.Kinds, first.Nullable, after);
        TacGuard& g = branch.Guard;
        if (g.HasWrittenKeep && !g.KeepChangesLanguage)
            Compare("(if next: ...)", g.WrittenKeepLine ? g.WrittenKeepLine : line, g.WrittenKeep, computed);
        if (g.HasWrittenKeep) {
            g.HasKeep = true;
            g.Keep = g.WrittenKeep;
        } else if (computed) {
            g.HasKeep = true;
            g.Keep = *computed;
        }
        if (!branch.Items.empty() && branch.Items.front().ElementType == TacGrammarElement::Type::Token) {
            FirstInfo rest = FirstOfSequence(Productions, branch.Items, 1);
            if (Follow second = Union(rest.Kinds, rest.Nullable, after)) {
                branch.HasSecond = true;
                branch.Second = *second;
            }
        }
        g.NextKindOnly = !g.IfNotFullCondition && !g.IfConditionLeftOperand && !g.UnlessDenyIntoClause &&
                      g.Version == TacGuard::VersionTest::None && !g.HasDropNext && !g.HasDropSecond &&
                      g.DropNextText.empty();
        Sequence(branch.Items, after, globalAfter);
    }

    // after: what follows inside the production (nullopt when its end can follow); globalAfter: the same
    // with the production's own follow set in place of its end.
    void Sequence(std::vector<TacGrammarElement>& items, const Follow& after, const TacKindSet& globalAfter)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            FirstInfo rest = FirstOfSequence(Productions, items, i + 1);
            Follow follow = Union(rest.Kinds, rest.Nullable, after);
            TacKindSet globalFollow = rest.Kinds;
            if (rest.Nullable)
                globalFollow.AddAll(globalAfter);
            Element(items[i], follow, globalFollow);
        }
    }

    void Element(TacGrammarElement& element, const Follow& follow, const TacKindSet& globalFollow)
    {
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token:
        case TacGrammarElement::Type::Production:
            return;
        case TacGrammarElement::Type::Option:
            Skip(element, follow, globalFollow);
            Branch(element.Branches[0], follow, globalFollow, element.Line);
            return;
        case TacGrammarElement::Type::Repetition: {
            Skip(element, follow, globalFollow);
            FirstInfo body = FirstOfSequence(Productions, element.Branches[0].Items);
            if (body.Nullable)
                Problems.push_back("line " + std::to_string(element.Line) + ": " + ProductionName + ": the body of " +
                                   element.ConstructName + " can match nothing");
            Follow inside = Union(body.Kinds, true, follow);
            TacKindSet insideGlobal = body.Kinds;
            insideGlobal.AddAll(globalFollow);
            Branch(element.Branches[0], inside, insideGlobal, element.Line);
            return;
        }
        case TacGrammarElement::Type::Alternatives:
            for (TacBranch& branch : element.Branches)
                Branch(branch, follow, globalFollow, element.Line);
            element.IndexBranchesByKind(Vocabulary.KindCount());
            return;
        }
    }

    void Skip(TacGrammarElement& element, const Follow& follow, const TacKindSet& globalFollow)
    {
        element.Exit = globalFollow;
        if (element.HasWrittenSkip)
            Compare("(empty if next: ...)", element.Line, element.WrittenSkip, follow);
        if (element.HasWrittenSkip) {
            element.HasSkip = true;
            element.Skip = element.WrittenSkip;
        } else if (follow) {
            element.HasSkip = true;
            element.Skip = *follow;
        }
    }
};

} // namespace

namespace {

// Adds to each production called in the items what can follow the call; false when nothing was new.
bool SpreadFollow(std::vector<TacProduction>& productions, const std::vector<TacGrammarElement>& items,
                  const TacKindSet& after)
{
    bool changed = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const TacGrammarElement& element = items[i];
        FirstInfo rest = FirstOfSequence(productions, items, i + 1);
        TacKindSet follow = rest.Kinds;
        if (rest.Nullable)
            follow.AddAll(after);
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token:
            break;
        case TacGrammarElement::Type::Production:
            changed = productions[static_cast<std::size_t>(element.Production)].Follow.AddAll(follow) || changed;
            break;
        case TacGrammarElement::Type::Repetition: {
            TacKindSet inside = FirstOfSequence(productions, element.Branches[0].Items).Kinds;
            inside.AddAll(follow);
            changed = SpreadFollow(productions, element.Branches[0].Items, inside) || changed;
            break;
        }
        case TacGrammarElement::Type::Option:
        case TacGrammarElement::Type::Alternatives:
            for (const TacBranch& branch : element.Branches)
                changed = SpreadFollow(productions, branch.Items, follow) || changed;
            break;
        }
    }
    return changed;
}

} // namespace

void TacGrammar::ComputeFollowSets()
{
    for (int entry : Entries_)
        if (entry >= 0)
            Productions_[static_cast<std::size_t>(entry)].Follow.Add(0);
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < Productions_.size(); ++i) {
            TacKindSet after = Productions_[i].Follow;
            changed = SpreadFollow(Productions_, Productions_[i].Body, after) || changed;
        }
    }
}

// One row per kind, then a row for kinds outside the vocabulary, which only unguarded branches admit.
void TacGrammarElement::IndexBranchesByKind(int kindCount)
{
    KindRows_ = kindCount;
    AdmittingStart_.assign(1, 0);
    AdmittingBranches_.clear();
    for (int kind = 0; kind <= kindCount; ++kind) {
        for (std::size_t k = 0; k < Branches.size(); ++k) {
            const TacGuard& guard = Branches[k].Guard;
            if (!guard.HasKeep || guard.Keep.Contains(kind))
                AdmittingBranches_.push_back(static_cast<std::uint16_t>(k));
        }
        AdmittingStart_.push_back(static_cast<std::uint32_t>(AdmittingBranches_.size()));
    }
}

void TacGrammar::ComputeGuards()
{
    for (TacProduction& p : Productions_) {
        GuardComputer computer{Productions_, Vocabulary_, Problems_, p.Name};
        computer.Sequence(p.Body, std::nullopt, p.Follow);
    }
}

void TacGrammar::Check()
{
    if (StatedProductions_ >= 0 && StatedProductions_ != static_cast<int>(Productions_.size()))
        Problems_.push_back("the grammar states " + std::to_string(StatedProductions_) + " productions but defines " +
                            std::to_string(Productions_.size()));
    if (StatedConstructs_ >= 0 && StatedConstructs_ != ConstructCount())
        Problems_.push_back("the grammar states " + std::to_string(StatedConstructs_) + " constructs but has " +
                            std::to_string(ConstructCount()));
    for (const NamedSet& set : Sets_)
        if (set.Kinds.Count() != set.StatedCount)
            Problems_.push_back("line " + std::to_string(set.Line) + ": set " + set.Name + " states " +
                                std::to_string(set.StatedCount) + " kinds but holds " +
                                std::to_string(set.Kinds.Count()));
}

} // namespace velmar

/*
 * Supplies the building blocks with which dialect builders turn parse records into syntax tree
 * nodes. Fixed texts give keywords one spelling by token kind, and the type tokens use them to
 * write a data type with its spacing. The builder's helpers find tokens in nested records, strip
 * quotes from identifiers, and wrap operands in operator or call nodes, taking over the pointers
 * passed to them. FunctionCall asks the SQL context whether a name is an aggregate, through
 * NameParts, and may rewrite it through Respell; these two must agree on the order of the parts. A
 * token name missing from the vocabulary is reported by an exception while the tables are built,
 * not during a parse.
 */
#include "sql/engine/TreeBuilder.h"

#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/engine/BaseScanner.h"
#include "sql/engine/Grammar.h"
#include "sql/engine/TokenVocabulary.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"

#include <algorithm>

namespace velmar {

TacFixedTexts::TacFixedTexts(const TacTokenVocabulary& vocabulary, std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Add(vocabulary, entry);
}

// The dialect's own entries go in first through the other constructor, and emplace keeps the first
// text of a kind. An entry here therefore overrides the same word in a shared list.
TacFixedTexts::TacFixedTexts(const TacTokenVocabulary& vocabulary,
                             std::initializer_list<std::span<const Entry>> wordLists,
                             std::initializer_list<Entry> entries)
    : TacFixedTexts(vocabulary, entries) {
    for (std::span<const Entry> words : wordLists)
        for (const Entry& entry : words) Add(vocabulary, entry);
}

std::span<const TacFixedTexts::Entry> TacFixedTexts::DateTimeFieldWords() {
    static constexpr Entry words[] = {
        {"YEAR", u"Year"},
        {"MONTH", u"Month"},
        {"DAY", u"Day"},
        {"HOUR", u"Hour"},
        {"MINUTE", u"Minute"},
        {"SECOND", u"Second"},
        {"TIMEZONE_HOUR", u"TimeZone_Hour"},
        {"TIMEZONE_MINUTE", u"TimeZone_Minute"},
    };
    return words;
}

void TacFixedTexts::Add(const TacTokenVocabulary& vocabulary, const Entry& entry) {
    const int kind = vocabulary.Find(entry.Name);
    // One missing word stops the construction, so a shared word list suits only a vocabulary that
    // has all of its words.
    if (kind < 0) throw EInvalidOperation("No token " + std::string(entry.Name) + " for a fixed text");
    texts_.emplace(kind, std::u16string(entry.Text));
}

std::span<const TacFixedTexts::Entry> TacFixedTexts::BasicTypeWords() {
    static constexpr Entry words[] = {
        {"INT", u"Int"},       {"INTEGER", u"Integer"},     {"SMALLINT", u"SmallInt"}, {"REAL", u"Real"},
        {"DOUBLE", u"Double"}, {"PRECISION", u"Precision"}, {"CHAR", u"Char"},         {"CHARACTER", u"Character"},
        {"FLOAT", u"Float"},   {"DECIMAL", u"Decimal"},     {"DEC", u"Dec"},           {"NUMERIC", u"Numeric"},
    };
    return words;
}

// Together with BasicTypeWords this covers the keywords that TacTypeTokens requires, such as
// PRECISION, VARYING and ZONE. LOCAL is in neither list, so a dialect that has it in its types
// must add a text for it.
std::span<const TacFixedTexts::Entry> TacFixedTexts::ExtendedTypeWords() {
    static constexpr Entry words[] = {
        {"DATE", u"Date"},   {"NATIONAL", u"National"}, {"VARYING", u"Varying"},   {"VARCHAR", u"VarChar"},
        {"NCHAR", u"NChar"}, {"BIT", u"Bit"},           {"TIME", u"Time"},         {"TIMESTAMP", u"TimeStamp"},
        {"WITH", u"With"},   {"ZONE", u"Zone"},         {"INTERVAL", u"Interval"}, {"TO", u"To"},
    };
    return words;
}

std::span<const TacFixedTexts::Entry> TacFixedTexts::ValueWords() {
    static constexpr Entry words[] = {
        {"NULL", u"Null"},
        {"CURRENT_USER", u"Current_User"},
        {"SESSION_USER", u"Session_User"},
        {"SYSTEM_USER", u"System_User"},
    };
    return words;
}

std::span<const TacFixedTexts::Entry> TacFixedTexts::StandardFunctionWords() {
    static constexpr Entry words[] = {
        {"POSITION", u"Position"},
        {"CHAR_LENGTH", u"Char_Length"},
        {"CHARACTER_LENGTH", u"Character_Length"},
        {"OCTET_LENGTH", u"Octet_Length"},
        {"EXTRACT", u"Extract"},
        {"SUBSTRING", u"SubString"},
        {"UPPER", u"Upper"},
        {"LOWER", u"Lower"},
        {"CONVERT", u"Convert"},
        {"TRANSLATE", u"Translate"},
        {"TRIM", u"Trim"},
        {"NULLIF", u"NullIf"},
        {"COALESCE", u"Coalesce"},
    };
    return words;
}

// The lookup goes by kind and ignores the token's own text: varchar and VARCHAR both come out as
// "VarChar". The reference points into this table and lives no longer than it does.
const std::u16string& TacFixedTexts::operator[](const TacToken& token) const {
    const auto found = texts_.find(token.Kind);
    if (found == texts_.end()) throw EInvalidOperation("No fixed text for token kind " + std::to_string(token.Kind));
    return found->second;
}

namespace {

int KindOf(const TacTokenVocabulary& vocabulary, std::string_view name) {
    const int kind = vocabulary.Find(name);
    if (kind < 0) throw EInvalidOperation("No token " + std::string(name) + " for the type tokens");
    return kind;
}

} // namespace

// LOCAL alone is looked up with Find and may be missing, which leaves local_ at -1. The other
// tokens go through KindOf, which throws when the vocabulary lacks one.
TacTypeTokens::TacTypeTokens(const TacTokenVocabulary& vocabulary, const TacFixedTexts& words)
    : words_(words), integer_(KindOf(vocabulary, "integer")), lParen_(KindOf(vocabulary, "'('")),
      comma_(KindOf(vocabulary, "','")), rParen_(KindOf(vocabulary, "')'")),
      precision_(KindOf(vocabulary, "PRECISION")), varying_(KindOf(vocabulary, "VARYING")),
      with_(KindOf(vocabulary, "WITH")), local_(vocabulary.Find("LOCAL")), time_(KindOf(vocabulary, "TIME")),
      zone_(KindOf(vocabulary, "ZONE")), to_(KindOf(vocabulary, "TO")), national_(KindOf(vocabulary, "NATIONAL")),
      interval_(KindOf(vocabulary, "INTERVAL")) {}

void TacTypeTokens::Add(const TacRecordView& view, TastNodeWithList& tokens) const {
    // No token has kind -1, so the first word of a type sees no predecessor.
    int previous = -1;
    Add(view, tokens, previous);
}

// The previous kind is passed by reference through the nested records, so spacing depends on the
// order of the tokens and not on how the grammar groups them.
void TacTypeTokens::Add(const TacRecordView& view, TastNodeWithList& tokens, int& previous) const {
    for (const TacRecordItem item : view) {
        if (!item.IsToken()) {
            Add(item.Record(), tokens, previous);
            continue;
        }
        const TacToken& token = item.Token();
        const int kind = token.Kind;
        if (kind == integer_) {
            tokens.AddNumber(std::u16string(token.Text));
        } else if (kind == lParen_ || kind == comma_ || kind == rParen_) {
            tokens.AddSymbol(std::u16string(token.Text));
        } else {
            // TIME asks for a space only after WITH or LOCAL, since it can also open a type.
            // TIME(3) WITH TIME ZONE thus comes out as "Time(3) With Time Zone". The local_ >= 0
            // tests matter because a missing LOCAL and a missing predecessor are both -1: without
            // them a leading TIME would get a space before it.
            const bool spaceBefore = kind == precision_ || kind == varying_ || kind == with_ ||
                                     (local_ >= 0 && kind == local_) || kind == zone_ || kind == to_ ||
                                     previous == integer_ ||
                                     (kind == time_ && (previous == with_ || (local_ >= 0 && previous == local_)));
            tokens.AddKeyword(words_[token], spaceBefore, 2);
            // The word after these, such as CHAR after NATIONAL or DAY after INTERVAL, asks for no
            // space of its own, so the space is added here.
            if (kind == national_ || kind == interval_ || kind == to_) tokens.AddSpace(2);
        }
        previous = kind;
    }
}

namespace {

// Records that cover no token (skipped options, repetitions without rounds, empty branches) are passed over.
const TacToken* FindFirstToken(const TacRecordView& view) {
    for (const TacRecordItem item : view) {
        if (item.IsToken()) return &item.Token();
        if (const TacToken* token = FindFirstToken(item.Record())) return token;
    }
    return nullptr;
}

} // namespace

TastExtender& TacTreeBuilder::RequiredExtender(TastNode& node) {
    if (!node.Extender)
        throw EInvalidOperation("The node " + std::string(node.ClassType().Name) +
                                " has no extender: it was made under another provider than its builders'");
    return *node.Extender;
}

int TacTreeBuilder::ProductionIndex(const TacRecordView& view, std::string_view name) {
    return view.Grammar().FindProduction(name);
}

// Maps each production to the branch of the named one that consists of it alone, options and
// repetitions aside; -1 means no such branch. With branches "A [x]", "'(' B ')'" and "C", A gives
// 0, C gives 2 and B stays -1.
TacTreeBuilder::LoneBranches TacTreeBuilder::LoneProductionBranches(const TacRecordView& view, std::string_view name) {
    const TacGrammar& grammar = view.Grammar();
    LoneBranches lone{grammar.FindProduction(name), std::vector<int>(grammar.Productions().size(), -1)};
    std::vector<int>& branches = lone.Branches;
    if (lone.Production < 0) return lone;
    const std::vector<TacGrammarElement>& body = grammar.Productions()[static_cast<std::size_t>(lone.Production)].Body;
    // Only the first element of the body is looked at. If it is not a set of alternatives, or the
    // name is unknown, the table goes back with -1 throughout.
    if (body.empty() || body[0].ElementType != TacGrammarElement::Type::Alternatives) return lone;
    for (std::size_t k = 0; k < body[0].Branches.size(); ++k) {
        int sole = -1;
        for (const TacGrammarElement& item : body[0].Branches[k].Items) {
            if (item.ElementType == TacGrammarElement::Type::Production && sole < 0) {
                // A second production in the same branch fails this test because sole is already
                // set, and it then drops the branch in the next test, just as a token would.
                sole = item.Production;
            } else if (item.ElementType != TacGrammarElement::Type::Option &&
                       item.ElementType != TacGrammarElement::Type::Repetition) {
                sole = -1;
                break;
            }
        }
        // When two branches consist of the same production, the earlier one is kept.
        if (sole >= 0 && branches[static_cast<std::size_t>(sole)] < 0)
            branches[static_cast<std::size_t>(sole)] = static_cast<int>(k);
    }
    return lone;
}

const TacToken& TacTreeBuilder::FirstToken(const TacRecordView& view) {
    if (const TacToken* token = FindFirstToken(view)) return *token;
    throw EInvalidOperation("The record covers no token");
}

TastPtr<TastToken> TacTreeBuilder::NameAsWritten(const TacRecordView& view) const {
    // The text is copied because a token's view is valid only as long as its scanner keeps that
    // text.
    return NewToken<TastToken>(context_, std::u16string(FirstToken(view).Text));
}

TastPtr<TastNodeWithList> TacTreeBuilder::WordsAsWritten(const TacRecordView& view, int commaKind) const {
    TastPtr<TastNodeWithList> clause = New<TastNodeWithList>();
    ForEachLeaf(view, [&](const TacRecordItem& leaf) {
        const TacToken& token = leaf.Token();
        // A comma is added without asking for a space, and each other word asks for one unless it
        // is the first: the tokens a , b become "a, b".
        if (token.Kind == commaKind)
            clause->AddSymbol(u",");
        else
            clause->AddKeyword(std::u16string(token.Text), clause->GetCount() > 0, 2);
    });
    return clause;
}

// For a quoted token the text must really begin with openQuote and end with closeQuote: both are
// cut off by length alone, and a text shorter than the two together would make the subtraction
// wrap around.
TastPtr<TastTokenIdentifier> TacTreeBuilder::Identifier(const TacToken& token, bool quoted,
                                                        std::u16string_view openQuote,
                                                        std::u16string_view closeQuote) const {
    if (!quoted) return TastTokenIdentifier::CreateWithCase(context_, std::u16string(token.Text), false);
    const std::u16string_view body =
        std::u16string_view(token.Text)
            .substr(openQuote.size(), token.Text.size() - openQuote.size() - closeQuote.size());
    std::u16string name;
    name.reserve(body.size());
    for (std::size_t at = 0; at < body.size();) {
        name += body[at];
        // A doubled closing quote stands for one: the body a""b gives a"b, while a lone quote is
        // kept. The second comparison runs only if the first matched, which keeps its start inside
        // the body. An empty closing quote is ruled out first, since it would match everywhere and
        // substr(1) below would throw.
        const bool doubled = !closeQuote.empty() && body.substr(at, closeQuote.size()) == closeQuote &&
                             body.substr(at + closeQuote.size(), closeQuote.size()) == closeQuote;
        if (doubled) {
            // The first unit of the quote was appended above, so only the rest is added; for a
            // quote of one character that is nothing.
            name.append(closeQuote.substr(1));
            at += 2 * closeQuote.size();
        } else {
            ++at;
        }
    }
    return TastTokenIdentifier::CreateWithCase(context_, name, true);
}

TastPtr<TastTokenIdentifier> TacTreeBuilder::DoubleQuotedIdentifier(const TacToken& token) const {
    TastPtr<TastTokenIdentifier> identifier = Identifier(token, true, u"\"", u"\"");
    identifier->DoubleQuoted = true;
    return identifier;
}

TastPtr<TastTokenIdentifier> TacTreeBuilder::BracketedIdentifier(const TacToken& token) const {
    // Only the closing bracket is undoubled: [a[b]]c] gives a[b]c.
    TastPtr<TastTokenIdentifier> identifier = Identifier(token, true, u"[", u"]");
    identifier->Bracketed = true;
    return identifier;
}

TacSharedText TacTreeBuilder::SharedLongText(const TacRecordView& view, std::u16string_view text) {
    // Shorter texts are copied: sharing costs an allocation and a count of its own.
    constexpr std::size_t kSharedLength = 1024;
    // The result for a shorter text has a null Whole, so a caller must test that and copy the text
    // itself before it thinks of calling View. 1023 units give the empty result, 1024 are shared.
    return text.size() >= kSharedLength ? view.Scanner().ShareText(text) : TacSharedText{};
}

TastPtr<TSQLExpressionItem> TacTreeBuilder::BinaryOperation(TastPtr<TSQLExpressionItem> left, const std::u16string& op,
                                                            TastPtr<TSQLExpressionItem> right) const {
    return TSQLExpressionOperatorBinary::CreateWithOperands(
        context_, std::move(left), TSQLOperator::CreateWithText(context_, op), std::move(right));
}

TastPtr<TSQLExpressionItem> TacTreeBuilder::NotOperation(TastPtr<TSQLExpressionItem> operand) const {
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionNot>(context_, std::move(operand));
}

TastPtr<TSQLExpressionItem> TacTreeBuilder::PrefixOperation(std::u16string_view sign,
                                                            TastPtr<TSQLExpressionItem> operand) const {
    TastPtr<TSQLExpressionOperatorPrefix> prefix =
        TSQLExpressionOperator::CreateWithOperatorText<TSQLExpressionOperatorPrefix>(context_, std::u16string(sign));
    prefix->Operand.Reset(std::move(operand));
    return prefix;
}

TastPtr<TSQLExpressionItem> TacTreeBuilder::NodesExpression(TastPtr<TastNodeWithList> body) const {
    TastPtr<TSQLExpressionNodesList> list = New<TSQLExpressionNodesList>();
    list->Body.Reset(std::move(body));
    return list;
}

namespace {

// A called name of one part that the user quoted names the user's function: bare, the server may read it as its
// built-in function of that name.
void KeepQuotedCallName(TSQLQualifiedName& name) {
    // A qualified name is left as it is: "Upper"(x) gets its quotes kept, s."Upper"(x) does not.
    if (name.GetCount() != 1) return;
    if (auto* identifier = NodeAs<TastTokenIdentifier>(name.GetToken(0)); identifier && identifier->CaseSensitive)
        identifier->QuotesKept = true;
}

} // namespace

// Makes an aggregate whatever the name is, without asking the context, and sets no Arguments;
// FunctionCall, in contrast, gives an aggregate at least an empty list.
TastPtr<TSQLExpressionItem> TacTreeBuilder::StarAggregate(TastPtr<TSQLQualifiedName> name) const {
    KeepQuotedCallName(*name);
    TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
    aggregate->Name.Reset(std::move(name));
    return aggregate;
}

TastPtr<TSQLExpressionItem> TacTreeBuilder::FunctionCall(TastPtr<TSQLQualifiedName> name, bool distinct,
                                                         TastPtr<TSQLExpressionsList> arguments) const {
    KeepQuotedCallName(*name);
    const TacQualifiedNameParts parts = NameParts(*name);
    // Both questions, and the respelling further down, use the name's parts and must come before
    // the name is moved into a node.
    const bool listed = context_.IsDistinctAggregate(parts) || context_.IsNonDistinctAggregate(parts);
    // One sign is enough for an aggregate: the context lists the name, DISTINCT was written, or
    // the context knows it as a user aggregate. An unlisted f(DISTINCT x) is therefore an
    // aggregate, while f(x) is a plain function unless the context says otherwise.
    if (!listed && !distinct && !context_.IsUserAggregate(*name)) {
        TastPtr<TSQLExpressionFunction> function = New<TSQLExpressionFunction>();
        function->Name.Reset(std::move(name));
        function->Arguments.Reset(std::move(arguments));
        return function;
    }
    // A name the user quoted keeps the spelling the user gave it.
    const bool quoted = std::ranges::any_of(parts.Parts, [](const TacNamePart& part) { return part.CaseSensitive; });
    // Only a listed name has a spelling to take over; one that counts as an aggregate through
    // DISTINCT or as the user's own stays as written, as does a name for which the context returns
    // nothing.
    if (listed && !quoted)
        if (const std::optional<TacQualifiedNameParts> spelling = context_.NormalizeAggregateName(parts))
            Respell(*name, *spelling);
    TastPtr<TSQLExpressionAggregate> aggregate = New<TSQLExpressionAggregate>();
    aggregate->Name.Reset(std::move(name));
    aggregate->Quantifier =
        distinct ? TSQLExpressionAggregate::QuantifierDistinct : TSQLExpressionAggregate::QuantifierNone;
    // An aggregate turns null arguments into an empty list, whereas the plain function above
    // stores the pointer as it came.
    aggregate->Arguments.Reset(arguments ? std::move(arguments) : New<TSQLExpressionsList>());
    return aggregate;
}

// The parts come out in reverse token order: tokens 0, 1, 2 become parts 2, 1, 0. A token that is
// not an identifier gets false for both flags.
TacQualifiedNameParts TacTreeBuilder::NameParts(const TSQLQualifiedName& name) {
    TacQualifiedNameParts parts;
    for (int i = name.GetCount() - 1; i >= 0; --i) {
        const TastToken* token = name.GetToken(i);
        const auto* identifier = NodeAs<TastTokenIdentifier>(*token);
        parts.Parts.push_back(
            {token->Text(), identifier != nullptr, identifier != nullptr && identifier->CaseSensitive});
    }
    return parts;
}

void TacTreeBuilder::Respell(TSQLQualifiedName& name, const TacQualifiedNameParts& spelling) {
    const int count = name.GetCount();
    // A spelling with another number of parts cannot be matched token by token, so the name stays
    // whole as it was instead of being partly rewritten.
    if (static_cast<std::size_t>(count) != spelling.Parts.size()) return;
    for (int i = 0; i < count; ++i)
        name.GetToken(i)->SetText(spelling.Parts[static_cast<std::size_t>(count - 1 - i)].Text);
}

} // namespace velmar

#include "sql/tree/Token.h"

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"

#include <algorithm>
#include <optional>

namespace velmar {

namespace {

std::u16string ReplaceAll(const std::u16string& text, const std::u16string& from, const std::u16string& to) {
    std::u16string result;
    std::size_t start = 0;
    for (std::size_t found; (found = text.find(from, start)) != std::u16string::npos; start = found + from.size())
        result.append(text, start, found - start).append(to);
    return result.append(text, start);
}

// The name the server stores for an unquoted name, where the printer can tell: the ASCII letters in the
// server's case, every other character as written where the server folds ASCII letters alone or the full case
// mapping leaves it as it is. How a server folds other letters beyond ASCII is its own (straße may become
// STRASSE, or stay), so there is no answer for a name that holds one.
std::optional<std::u16string> FoldedName(const TacBaseSyntaxProvider& provider, const std::u16string& text) {
    const TacIdentCaseSensitivity rule = provider.GetIdentCaseSens();
    if (rule == TacIdentCaseSensitivity::icsNonSensitive) return text;
    const bool upper = rule == TacIdentCaseSensitivity::icsSensitiveUpperCase;
    const char16_t from = upper ? u'a' : u'A';
    std::u16string folded = text;
    for (char16_t& c : folded)
        if (c >= from && c <= from + 25) c = static_cast<char16_t>(upper ? c - 32 : c + 32);
    if (provider.FoldsOnlyAsciiLetters() || folded == (upper ? WideUpperCase(text) : WideLowerCase(text)))
        return folded;
    return std::nullopt;
}

// Whether every server reads the text bare as one name: letters, digits and underscores not beginning with a
// digit, any character beyond ASCII counting as a letter. A dialect's scanner may read more as one name ("~i",
// "[1,3]") where the server reads an operator or a quoted name.
bool IsSpelledAsName(const std::u16string& text) {
    auto isLetter = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c > 0x7F;
    };
    if (text.empty() || !isLetter(text.front())) return false;
    return std::ranges::all_of(text, [&](char16_t c) { return isLetter(c) || (c >= u'0' && c <= u'9'); });
}

} // namespace

void TastToken::Assign(const TastNodeBase& source) {
    TastNode::Assign(source);
    if (const auto* same = NodeAs<TastToken>(source); same != nullptr && same != this) {
        shared_.reset();
        text_ = same->Text();
    }
}

void TastToken::TakeSharedText() const {
    text_ = shared_->View();
    shared_.reset();
}

TacNamePart TastToken::NamePart() const {
    const auto* identifier = NodeAs<TastTokenIdentifier>(*this);
    return {Text(), identifier != nullptr, identifier != nullptr && identifier->CaseSensitive};
}

void TastToken::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendIdentifier(Text());
}

TastPtr<TastToken> TastToken::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TastToken>(CreateClone(context));
}

TastPtr<TastTokenIdentifier> TastTokenIdentifier::CreateWithCase(TacBaseSQLContext& context, const std::u16string& text,
                                                                 bool caseSensitive) {
    TastPtr<TastTokenIdentifier> identifier = NewToken<TastTokenIdentifier>(context, text);
    identifier->CaseSensitive = caseSensitive;
    return identifier;
}

TastPtr<TastTokenIdentifier> TastTokenIdentifier::CreateFromSQL(TacBaseSQLContext& context,
                                                                const std::u16string& text) {
    TastPtr<TastTokenIdentifier> identifier = NewNode<TastTokenIdentifier>(context);
    identifier->ParseText(text);
    return identifier;
}

void TastTokenIdentifier::ParseText(const std::u16string& text) {
    if (text.empty()) {
        Clear();
        return;
    }
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    if (provider != nullptr && provider->GetDialect() == nullptr) {
        ParseWithoutDialect(*provider, text);
        return;
    }
    const TastNodeHandle parsed = Context().ParseIdentifierQuoted(text);
    if (const auto* identifier = NodeAs<TastTokenIdentifier>(parsed.get())) {
        Assign(*identifier);
        return;
    }
    SetName(text, false);
}

// The provider still knows its quotes: a name within them loses them (doubled closing quotes read as one) and
// becomes case-sensitive; any other text is the name as it stands.
void TastTokenIdentifier::ParseWithoutDialect(const TacBaseSyntaxProvider& provider, const std::u16string& text) {
    const std::u16string open = provider.GetOpeningQuote();
    const std::u16string close = provider.GetClosingQuote();
    const bool quoted = !open.empty() && !close.empty() && text.size() >= open.size() + close.size() &&
                        text.starts_with(open) && text.ends_with(close);
    SetName(quoted
                ? ReplaceAll(text.substr(open.size(), text.size() - open.size() - close.size()), close + close, close)
                : text,
            quoted);
}

void TastTokenIdentifier::Clear() { SetName({}, false); }

void TastTokenIdentifier::SetName(const std::u16string& text, bool caseSensitive) {
    SetText(text);
    CaseSensitive = caseSensitive;
    DoubleQuoted = false;
    Bracketed = false;
    Builtin = false;
}

void TastTokenIdentifier::SetText(const std::u16string& text) {
    TastToken::SetText(text);
    UpdateRegular();
}

bool TastTokenIdentifier::IsPlainInContext() const {
    // A provider without a dialect cannot read names, so none of them counts as plain; asking the context
    // would raise.
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    return provider != nullptr && provider->GetDialect() != nullptr && Context().IsPlainIdentifier(Text());
}

void TastTokenIdentifier::ContextChanged(TacBaseSQLContext* sender) {
    TastToken::ContextChanged(sender);
    UpdateRegular();
}

void TastTokenIdentifier::Assign(const TastNodeBase& source) {
    TastToken::Assign(source);
    const auto* identifier = NodeAs<TastTokenIdentifier>(source);
    if (identifier == nullptr) return;
    CaseSensitive = identifier->CaseSensitive;
    DoubleQuoted = identifier->DoubleQuoted;
    Bracketed = identifier->Bracketed;
    QuotesKept = identifier->QuotesKept;
    Builtin = identifier->Builtin;
    if (&identifier->Context() == &Context())
        regular_ = identifier->regular_;
    else
        UpdateRegular();
}

void TastTokenIdentifier::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    BuildIdentifier(builder, builder.QuoteIdentifiers());
}

void TastTokenIdentifier::BuildIdentifier(TSQLBuilder& builder, TacIdentQuotation quoteMode) const {
    if (Builtin) {
        builder.AppendIdentifier(Text());
        return;
    }
    if (DoubleQuoted) {
        builder.AppendIdentifier(QuoteWithDoubling(Text(), u"\"", u"\""));
        return;
    }
    if (Bracketed) {
        builder.AppendIdentifier(QuoteWithDoubling(Text(), u"[", u"]"));
        return;
    }
    // A name quoted with nothing inside is still a name where the server takes one; written as nothing, the
    // text would no longer read.
    if (IsEmpty() && !(CaseSensitive && quoteMode != TacIdentQuotation::icNone)) return;
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    if (provider == nullptr || !NeedsQuotes(quoteMode)) {
        builder.AppendIdentifier(Text());
        return;
    }
    const std::optional<std::u16string> name = CaseSensitive ? Text() : FoldedName(*provider, Text());
    // Where the printer cannot tell which name the server makes of the bare text, the bare text still names it.
    if (!name) {
        builder.AppendIdentifier(Text());
        return;
    }
    const std::u16string close = provider->GetClosingQuote();
    const std::u16string body = close.size() != 1 ? *name : ReplaceAll(*name, close, close + close);
    builder.AppendIdentifier(provider->GetOpeningQuote() + body + close);
}

bool TastTokenIdentifier::NeedsQuotes(TacIdentQuotation quoteMode) const {
    if (Builtin) return false;
    switch (quoteMode) {
    case TacIdentQuotation::icNone: return false;
    case TacIdentQuotation::icAll: return true;
    case TacIdentQuotation::icIfNeed: break;
    }
    if (!Regular()) return true;
    // A name written bare reads back as the user wrote it; a name the user quoted is written bare only where
    // the server reads the bare text as the same name.
    if (!CaseSensitive) return false;
    if (QuotesKept) return true;
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    if (provider == nullptr) return false;
    return !IsSpelledAsName(Text()) || provider->KeepsQuotes(Text()) ||
           (provider->IdentCaseSensitive() && FoldedName(*provider, Text()) != Text());
}

bool TastTokenIdentifier::SameIdentifier(const TastTokenIdentifier& other) const {
    return Context().SameIdentifier(NamePart(), other.NamePart());
}

TastPtr<TastTokenIdentifier> TastTokenIdentifier::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TastTokenIdentifier>(CreateClone(context));
}

} // namespace velmar

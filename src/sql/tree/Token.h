#pragma once

#include "sql/NameParts.h"
#include "sql/SQLBuilder.h"
#include "sql/engine/Token.h"
#include "sql/tree/NodeBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace velmar {

class TacBaseSyntaxProvider;

// One piece of SQL text; the base writes it as an identifier, the subclasses through the builder's matching
// output operation.
class TastToken : public TastNode {
    VELMAR_NODE_CLASS(TastToken, TastNode)

    const std::u16string& Text() const {
        if (shared_ != nullptr) [[unlikely]]
            TakeSharedText();
        return text_;
    }
    virtual void SetText(const std::u16string& text) {
        shared_.reset();
        text_ = text;
    }
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    TastPtr<TastToken> Clone(TacBaseSQLContext& context) const;
    // The token as the context's name rules read it.
    TacNamePart NamePart() const;

protected:
    explicit TastToken(TacBaseSQLContext& context) : TastNode(context) {}

private:
    template <class T>
    friend TastPtr<T> NewToken(TacBaseSQLContext& context, std::u16string&& text);
    template <class T>
    friend TastPtr<T> NewToken(TacBaseSQLContext& context, TacSharedText&& text);
    // Whether the class keeps its text as the base does, so that a text can be handed to the token as it is.
    template <class T>
    static constexpr bool kKeepsText =
        std::is_same_v<decltype(&T::SetText), void (TastToken::*)(const std::u16string&)>;

    // Copies the shared text into text_ and lets the share go.
    void TakeSharedText() const;

    mutable std::u16string text_;
    // A long text still in the scanner's shared copy of the statement, until the text is first read: building
    // and freeing a tree copies no long literal.
    mutable std::unique_ptr<TacSharedText> shared_;
};

// A new token of class T holding the text.
template <class T>
TastPtr<T> NewToken(TacBaseSQLContext& context, const std::u16string& text) {
    TastPtr<T> token = NewNode<T>(context);
    token->SetText(text);
    return token;
}

// The same with a text made for the token: a class that keeps its text as the base does takes it over rather
// than copying it (a long string literal is copied once, from the statement).
template <class T>
TastPtr<T> NewToken(TacBaseSQLContext& context, std::u16string&& text) {
    TastPtr<T> token = NewNode<T>(context);
    if constexpr (TastToken::kKeepsText<T>)
        token->text_ = std::move(text);
    else
        token->SetText(text);
    return token;
}

// The same with a part of a scanned text, which a class that keeps its text as the base does copies only when
// the text is first read.
template <class T>
TastPtr<T> NewToken(TacBaseSQLContext& context, TacSharedText&& text) {
    TastPtr<T> token = NewNode<T>(context);
    if constexpr (TastToken::kKeepsText<T>)
        token->shared_ = std::make_unique<TacSharedText>(std::move(text));
    else
        token->SetText(std::u16string(text.View()));
    return token;
}

// A token class that writes its text through one output operation of the builder.
#define VELMAR_TOKEN_CLASS(ClassName, Write)                                                                           \
    class ClassName : public TastToken {                                                                               \
        VELMAR_NODE_CLASS(ClassName, TastToken)                                                                        \
        void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) override {                    \
            builder.Write(Text());                                                                                     \
        }                                                                                                              \
                                                                                                                       \
    protected:                                                                                                         \
        explicit ClassName(TacBaseSQLContext& context) : TastToken(context) {}                                         \
    }

VELMAR_TOKEN_CLASS(TastTokenSymbol, AppendSymbol);
// Written in the builder's keyword case.
VELMAR_TOKEN_CLASS(TastTokenKeyword, AppendKeyword);
// A built-in name (function, type).
VELMAR_TOKEN_CLASS(TastTokenBuiltin, AppendFunctionName);
VELMAR_TOKEN_CLASS(TastTokenNumber, AppendNumber);
// A string literal as scanned, its delimiters included.
VELMAR_TOKEN_CLASS(TastTokenString, AppendString);

// A name. CaseSensitive: it was written in quotes and is compared and written exactly. DoubleQuoted: it was
// written in double quotes on a server that reads them as a string's unless told otherwise, so it is written
// back in them whatever the quoting asks: bare it would name another column, in the dialect's own quotes it
// would never be the string. Bracketed: it was written in brackets on a server that reads its own double quotes
// as a string where they name no column (SQLite), so it is written back in brackets whatever the quoting asks:
// there it is a name wherever it stands, and [85] never becomes the number or the string 85. QuotesKept: its
// quotes tell what it names beyond its spelling (a function's name the user quoted names the user's function,
// bare it may name the built-in one), so it is written in quotes unless the printer quotes no name. Regular: it
// could be written without quotes in the context's current dialect; it follows every syntax change. Builtin: it
// was written bare where the dialect read it as one of its own words (a value word, a built-in function, a type,
// a keyword form such as ROLLUP or DEFAULT): it is no name, and no quoting mode writes it in quotes, which would
// make it one.
class TastTokenIdentifier : public TastToken {
    VELMAR_NODE_CLASS(TastTokenIdentifier, TastToken)

    bool CaseSensitive = false;
    bool DoubleQuoted = false;
    bool Bracketed = false;
    bool QuotesKept = false;
    bool Builtin = false;
    bool Regular() const {
        if (regular_ == Plainness::Unknown) regular_ = IsPlainInContext() ? Plainness::Plain : Plainness::NotPlain;
        return regular_ == Plainness::Plain;
    }

    // The text as given, not parsed.
    static TastPtr<TastTokenIdentifier> CreateWithCase(TacBaseSQLContext& context, const std::u16string& text,
                                                       bool caseSensitive);
    // The text read as an SQL identifier: quotes removed, case-sensitive when it was quoted.
    static TastPtr<TastTokenIdentifier> CreateFromSQL(TacBaseSQLContext& context, const std::u16string& text);

    void ParseText(const std::u16string& text);
    void Clear();
    bool IsEmpty() const { return Text().empty(); }
    void SetText(const std::u16string& text) override;
    // Regular is worked out again when next asked: reading the name with the dialect costs more than making
    // the node, and most names are never written with quotes only where needed.
    void UpdateRegular() { regular_ = Plainness::Unknown; }
    void ContextChanged(TacBaseSQLContext* sender) override;
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // Writes the name, quoted as the mode and the dialect ask.
    void BuildIdentifier(TSQLBuilder& builder, TacIdentQuotation quoteMode) const;
    bool NeedsQuotes(TacIdentQuotation quoteMode) const;
    // Whether the two names denote the same object in the context's dialect.
    bool SameIdentifier(const TastTokenIdentifier& other) const;
    TastPtr<TastTokenIdentifier> Clone(TacBaseSQLContext& context) const;

protected:
    explicit TastTokenIdentifier(TacBaseSQLContext& context) : TastToken(context) {}

private:
    void ParseWithoutDialect(const TacBaseSyntaxProvider& provider, const std::u16string& text);
    // The name as the program sets it: nothing is known of how a text wrote it.
    void SetName(const std::u16string& text, bool caseSensitive);
    bool IsPlainInContext() const;

    enum class Plainness : std::uint8_t { Unknown, NotPlain, Plain };
    mutable Plainness regular_ = Plainness::Unknown;
};

} // namespace velmar

#include "sql/tree/BuiltinWords.h"

#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/engine/Dialect.h"
#include "sql/engine/KeywordText.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeVisitor.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/Token.h"

#include <string_view>

namespace velmar {

TastTokenIdentifier* LoneBarePart(TastNode* name) {
    if (auto* identifier = NodeAs<TastTokenIdentifier>(name))
        return identifier->CaseSensitive || identifier->DoubleQuoted ? nullptr : identifier;
    auto* parts = NodeAs<TastTokenList>(name);
    if (parts == nullptr || parts->GetCount() != 1) return nullptr;
    if (auto* qualified = NodeAs<TSQLQualifiedName>(name); qualified != nullptr && qualified->DatabaseLink)
        return nullptr;
    return LoneBarePart(parts->GetToken(0));
}

namespace {

bool IsSpelledAsParameter(const std::u16string& text) {
    return !text.empty() && (text.front() == u'$' || text.front() == u'@' || text.front() == u':');
}

// The servers' functions whose first argument is a date part or a unit (DATEADD(dd, 1, d), TIMESTAMPDIFF(DAY,
// a, b)), in lower case and sorted: the server reads the bare word as its own, and in quotes it would be a
// column's name. Where a server has no such function, the word is a column written bare as it was read.
constexpr std::string_view kDatePartFunctions[] = {"date_bucket",  "dateadd",      "datediff",
                                                   "datediff_big", "datename",     "datepart",
                                                   "datetrunc",    "timestampadd", "timestampdiff"};

// The words a server reads as its own after a qualifier, in lower case and sorted: a sequence's NEXTVAL and
// CURRVAL, a row's ROWID. In quotes the server looks for a column of that name.
constexpr std::string_view kQualifiedOwnWords[] = {"currval", "nextval", "ora_rowscn", "rowid"};

class TBuiltinWordMarker : public TastNodeVisitor {
public:
    explicit TBuiltinWordMarker(const TacBaseSyntaxProvider& provider) : provider_(provider) {}

    std::unique_ptr<TastVisitParam> Enter(TastNodeBase& node, TastNodeBase* /*parent*/,
                                          TastVisitParam* /*parentParam*/) override {
        if (const auto* column = NodeAs<TSQLExpressionColumn>(node)) {
            MarkValueWord(LoneBarePart(column->Column.Get()));
            MarkQualifiedOwnWord(column->Column.Get());
        } else if (const auto* function = NodeAs<TSQLExpressionFunction>(node)) {
            TastTokenIdentifier* name = LoneBarePart(function->Name.Get());
            MarkBare(name);
            if (name != nullptr && IsKeywordOfList(kDatePartFunctions, name->Text())) MarkDatePart(*function);
        } else if (const auto* aggregate = NodeAs<TSQLExpressionAggregate>(node))
            MarkBare(LoneBarePart(aggregate->Name.Get()));
        else if (const auto* source = NodeAs<TSQLFromFunction>(node))
            MarkBare(LoneBarePart(source->FunctionName.Get()));
        else if (const auto* type = NodeAs<TSQLTypeUser>(node))
            MarkBare(LoneBarePart(type->Name.Get()));
        else if (const auto* standard = NodeAs<TSQLTypeStandard>(node))
            MarkBare(LoneBarePart(standard->Tokens.Get()));
        return nullptr;
    }

private:
    // A lone column reference is a value word where the server reads the word as its own, unless it is a keyword
    // of the grammar that the grammar reads as a plain name (DB2's B): that is a column's name, where the provider
    // does not list the word as the server's own (Firebird 3 reads TRUE as its Boolean, though the grammar reads
    // it as a name for older servers). A lone column reference spelled as a parameter ($y, @p, :p) stays as read
    // too: in quotes it would be a name where the server reads a parameter.
    void MarkValueWord(TastTokenIdentifier* word) const {
        if (word == nullptr) return;
        if (IsSpelledAsParameter(word->Text())) {
            word->Builtin = true;
            return;
        }
        if (!provider_.IsOwnWord(word->Text())) return;
        if (provider_.GetDialect()->IsKeyword(word->Text()) && word->Context().IsPlainIdentifier(word->Text()) &&
            !provider_.ListsOwnWord(word->Text()))
            return;
        word->Builtin = true;
    }
    // The last part of a qualified column reference where the server reads it after any qualifier as its own word.
    static void MarkQualifiedOwnWord(TSQLObjectColumn* column) {
        if (column == nullptr || column->GetCount() < 2) return;
        auto* word = NodeAs<TastTokenIdentifier>(column->GetToken(0));
        if (word != nullptr && IsKeywordOfList(kQualifiedOwnWords, word->Text())) MarkServerWordPlace(*word);
    }
    // The date part a date function takes first.
    static void MarkDatePart(const TSQLExpressionFunction& function) {
        if (!function.Arguments || function.Arguments->GetCount() == 0) return;
        const auto* part = NodeAs<TSQLExpressionColumn>(function.Arguments->GetItem(0));
        if (part == nullptr || !part->Column || part->Column->GetCount() != 1 || part->Column->DatabaseLink) return;
        if (auto* word = NodeAs<TastTokenIdentifier>(part->Column->GetToken(0))) MarkServerWordPlace(*word);
    }
    // A word where the server reads one of its own: written bare, it is that word; written in quotes, it is a name
    // that keeps them, as bare it would be the server's word.
    static void MarkServerWordPlace(TastTokenIdentifier& word) {
        if (word.CaseSensitive)
            word.QuotesKept = true;
        else if (!word.DoubleQuoted)
            word.Builtin = true;
    }
    // A call's name or a type's read bare and alone: the server looks the bare word up itself, among its own
    // routines and types first, so quoting it could only make it look for another one.
    static void MarkBare(TastTokenIdentifier* word) {
        if (word != nullptr) word->Builtin = true;
    }

    const TacBaseSyntaxProvider& provider_;
};

} // namespace

void MarkBuiltinWords(TastNodeBase& root) {
    const TacBaseSyntaxProvider* provider = root.Context().SyntaxProvider();
    if (provider == nullptr || provider->GetDialect() == nullptr) return;
    TBuiltinWordMarker(*provider).Visit(root, nullptr);
}

} // namespace velmar

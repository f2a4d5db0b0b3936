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

class TBuiltinWordMarker : public TastNodeVisitor {
public:
    explicit TBuiltinWordMarker(const TacBaseSyntaxProvider& provider) : provider_(provider) {}

    std::unique_ptr<TastVisitParam> Enter(TastNodeBase& node, TastNodeBase* /*parent*/,
                                          TastVisitParam* /*parentParam*/) override {
        if (const auto* column = NodeAs<TSQLExpressionColumn>(node))
            MarkValueWord(LoneBarePart(column->Column.Get()));
        else if (const auto* function = NodeAs<TSQLExpressionFunction>(node))
            MarkBare(LoneBarePart(function->Name.Get()));
        else if (const auto* aggregate = NodeAs<TSQLExpressionAggregate>(node))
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
            !IsKeywordOfList(provider_.OwnWords(), word->Text()))
            return;
        word->Builtin = true;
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

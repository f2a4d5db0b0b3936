#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/informix/InformixExtenders.h"
#include "dialects/informix/InformixNodes.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace velmar::test {

// SQL-92's reading with Informix's two extenders on its nodes: the trees Informix's builders make for the common
// parts of a query, whose row limits, FOR clauses and Informix expressions the tests set by hand.
class InformixExtendedSQL92Provider : public TacSQL92SyntaxProvider {
public:
    InformixExtendedSQL92Provider() {
        RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                         informix::TinfSQLSubQuerySelectExpressionExtender::StaticClass());
        RegisterExtender(TSQLSelectStatement::StaticClass(), informix::TinfSQLSelectStatementExtender::StaticClass());
    }
};

// Common parts read by SQL-92, and makers of Informix's nodes from texts.
struct InformixHandTrees : DialectTrees<InformixExtendedSQL92Provider> {
    TastPtr<TSQLSelectStatement> Statement(const std::u16string& text) {
        return NodeCast<TSQLSelectStatement>(Parse(TacParseEntry::SelectStatement, text));
    }
    TastPtr<TSQLSubSelectStatement> SubStatement(const std::u16string& text) {
        return NodeCast<TSQLSubSelectStatement>(Parse(TacParseEntry::SubSelectStatement, text));
    }
    TastPtr<TSQLExpressionItem> Expression(const std::u16string& text) {
        return NodeCast<TSQLExpressionItem>(Parse(TacParseEntry::Expression, text));
    }

    static TSQLSubQuerySelectExpression& Block(const TSQLSubSelectStatement& statement, int index = 0) {
        return NodeCast<TSQLSubQuerySelectExpression>(*statement.GetItem(index));
    }
    static informix::TinfSQLSubQuerySelectExpressionExtender& BlockParts(const TSQLSubSelectStatement& statement,
                                                                         int index = 0) {
        return NodeCast<informix::TinfSQLSubQuerySelectExpressionExtender>(*Block(statement, index).Extender);
    }
    static informix::TinfSQLSelectStatementExtender& StatementParts(const TSQLSelectStatement& statement) {
        return NodeCast<informix::TinfSQLSelectStatementExtender>(*statement.Extender);
    }

    // SKIP skip (none when empty), then the row-limit keyword and its count (none for a null keyword).
    void SetRowLimits(const TSQLSubSelectStatement& statement, int block, const char16_t* skip, const char16_t* keyword,
                      const char16_t* count) {
        informix::TinfSQLSubQuerySelectExpressionExtender& parts = BlockParts(statement, block);
        parts.SkipCount = skip;
        if (keyword != nullptr) parts.RowLimitKeyword.Reset(NewToken<TastTokenKeyword>(Context, keyword));
        parts.RowLimitCount = count;
    }
    // A FOR clause as the builders keep one: each word a keyword after a space, each comma a symbol.
    TastPtr<TastNodeWithList> ForClause(std::initializer_list<const char16_t*> words) {
        TastPtr<TastNodeWithList> clause = NewNode<TastNodeWithList>(Context);
        for (const char16_t* word : words) {
            if (std::u16string(word) == u",")
                clause->AddSymbol(word);
            else
                clause->AddKeyword(word, clause->GetCount() > 0, 2);
        }
        return clause;
    }
    TastPtr<informix::TinfSQLSubstringOperator> Substring(const char16_t* operand, const char16_t* start,
                                                          const char16_t* end) {
        auto substring = NewNode<informix::TinfSQLSubstringOperator>(Context);
        substring->Operand.Reset(Expression(operand));
        substring->StartText = start;
        substring->EndText = end;
        return substring;
    }
    TastPtr<informix::TinfSQLConctructorExpression> Constructor(const char16_t* name,
                                                                std::initializer_list<const char16_t*> items) {
        auto constructor = NewNode<informix::TinfSQLConctructorExpression>(Context);
        constructor->ConstructorName = name;
        for (const char16_t* item : items) constructor->Add(Expression(item));
        return constructor;
    }
    TastPtr<informix::TinfSQLCollectionSubquery> Collection(const char16_t* query) {
        auto collection = NewNode<informix::TinfSQLCollectionSubquery>(Context);
        collection->CollectionName = u"MultiSet";
        collection->Query.Reset(SubStatement(query));
        return collection;
    }
};

} // namespace velmar::test

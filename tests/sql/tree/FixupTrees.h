#pragma once

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/JoinKinds.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// The SQL-92 dialect without a connection: it answers the column probes of FROM sources from a table of known
// tables, so that trees bind without a metadata model. A probe of an unknown table fails as the server's
// would.
class ProbeSyntaxProvider : public TacSQL92SyntaxProvider {
public:
    // Object text as the probe writes it, without identifier quotes and in any case -> its column names.
    std::map<std::u16string, std::vector<std::u16string>> Tables;
    std::vector<std::u16string> Probes;

    void LoadQueryFields(TacBaseSQLContext& /*context*/, const std::u16string& sql,
                         TacMetadataFieldsList& fields) override {
        Probes.push_back(sql);
        const std::u16string from = u" from ";
        const std::size_t fromAt = sql.find(from);
        if (fromAt == std::u16string::npos) throw Exception("Not a probe");
        const std::size_t start = fromAt + from.size();
        std::u16string object = sql.substr(start, sql.rfind(u" a where") - start);
        std::erase(object, u'"');
        const auto table = std::find_if(Tables.begin(), Tables.end(),
                                        [&](const auto& entry) { return WideSameText(entry.first, object); });
        if (table == Tables.end()) throw Exception("Invalid object name '" + Utf16ToUtf8(object) + "'");
        for (const std::u16string& column : table->second) fields.AddField().Name().AddName(column, false);
    }
};

// The name's parts, leftmost first, joined by ".".
inline std::string Parts(const TSQLQualifiedName& name) {
    std::string text;
    for (int i = name.GetCount() - 1; i >= 0; --i) text += Utf16ToUtf8(name.GetToken(i)->Text()) + (i > 0 ? "." : "");
    return text;
}

// The fields' names, comma-separated.
inline std::string Names(const TacMetadataFieldsList& fields) {
    std::string text;
    for (int i = 0; i < fields.GetCount(); ++i) text += (i > 0 ? "," : "") + Parts(fields.GetItem(i).Name());
    return text;
}

using Expr = TastPtr<TSQLExpressionItem>;

// Builds SELECT statements by hand, as a dialect's tree builders would.
class FixupTreeTest : public ::testing::Test {
protected:
    ProbeSyntaxProvider provider;
    TacBaseSQLContext context;

    void SetUp() override {
        provider.Tables = {
            {u"t", {u"id", u"x"}}, {u"u", {u"id", u"x", u"y"}}, {u"v", {u"id", u"z"}}, {u"s.w", {u"id", u"w1"}}};
        // Quoted names keep their case and unquoted ones fold to upper case, as standard SQL has it.
        provider.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
        context.SetSyntaxProvider(&provider);
    }

    // A name from its parts, leftmost first; a part in double quotes is case-sensitive.
    template <class Name>
    TastPtr<Name> MakeName(const std::vector<const char16_t*>& parts) {
        TastPtr<Name> name = NewNode<Name>(context);
        for (const char16_t* part : parts) name->AddPart(TastTokenIdentifier::CreateFromSQL(context, part));
        return name;
    }

    // A column reference from its parts, leftmost first; the column node is kept in columnOut.
    Expr Col(const std::vector<const char16_t*>& parts, TSQLObjectColumn** columnOut = nullptr) {
        TastPtr<TSQLExpressionColumn> expression = NewNode<TSQLExpressionColumn>(context);
        TastPtr<TSQLObjectColumn> column = MakeName<TSQLObjectColumn>(parts);
        if (columnOut != nullptr) *columnOut = column.get();
        expression->Column.Reset(std::move(column));
        return expression;
    }

    TastPtr<TSQLExpressionParameter> Param(const char16_t* name, TSQLExpressionParameter** parameterOut) {
        TastPtr<TSQLExpressionParameter> parameter = NewNode<TSQLExpressionParameter>(context);
        parameter->Symbol.Reset(NewToken<TastTokenSymbol>(context, u":"));
        parameter->Name.Reset(NewToken<TastToken>(context, name));
        *parameterOut = parameter.get();
        return parameter;
    }

    Expr Compare(Expr left, const char16_t* op, Expr right) {
        return TSQLExpressionOperatorBinary::CreateWithOperands(
            context, std::move(left), TSQLOperator::CreateWithText(context, op), std::move(right));
    }

    // A table in FROM; the node is kept in tableOut.
    TastPtr<TSQLFromObject> Table(const std::vector<const char16_t*>& parts, const char16_t* alias = nullptr,
                                  TSQLFromObject** tableOut = nullptr) {
        TastPtr<TSQLFromObject> table = NewNode<TSQLFromObject>(context);
        table->ObjectName.Reset(MakeName<TSQLDatabaseObject>(parts));
        if (alias != nullptr) {
            table->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
            table->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, alias));
        }
        if (tableOut != nullptr) *tableOut = table.get();
        return table;
    }

    // The source joined by INNER JOIN ... ON condition.
    template <class Source>
    TastPtr<Source> Joined(TastPtr<Source> source, Expr condition) {
        source->JoinKind.Reset(NewNode<TSQLJoinKindInner>(context));
        source->JoinCondition.Reset(std::move(condition));
        return source;
    }

    template <class Group = TSQLFromClause, class... Sources>
    TastPtr<Group> From(Sources... sources) {
        TastPtr<Group> group = NewNode<Group>(context);
        (group->Add(std::move(sources)), ...);
        return group;
    }

    TastPtr<TSQLSelectItem> Item(Expr expression, const char16_t* alias = nullptr) {
        TastPtr<TSQLSelectItemExpression> item = NewNode<TSQLSelectItemExpression>(context);
        item->Expression.Reset(std::move(expression));
        if (alias != nullptr) {
            item->Alias.Reset(NewNode<TSQLAliasExpressionAlias>(context));
            item->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, alias));
        }
        return item;
    }

    TastPtr<TSQLSelectItem> AllColumns() { return NewNode<TSQLSelectItemAllColumns>(context); }

    // t.*; the name node is kept in nameOut.
    TastPtr<TSQLSelectItem> AllColumnsOf(const std::vector<const char16_t*>& parts,
                                         TSQLDatabaseObject** nameOut = nullptr) {
        TastPtr<TSQLSelectItemAllTableColumns> item = NewNode<TSQLSelectItemAllTableColumns>(context);
        item->Table.Reset(MakeName<TSQLDatabaseObject>(parts));
        if (nameOut != nullptr) *nameOut = item->Table.Get();
        return item;
    }

    TastPtr<TSQLSubQuerySelectExpression> Select(std::vector<TastPtr<TSQLSelectItem>> items,
                                                 TastPtr<TSQLFromClause> from, Expr where = nullptr) {
        TastPtr<TSQLSubQuerySelectExpression> select = NewNode<TSQLSubQuerySelectExpression>(context);
        select->SelectItems.Reset(NewNode<TSQLSelectItems>(context));
        for (TastPtr<TSQLSelectItem>& item : items) select->SelectItems->Add(std::move(item));
        select->FromClause.Reset(std::move(from));
        select->Where.Reset(std::move(where));
        return select;
    }

    // A statement over a chain of SELECT blocks.
    template <class Statement = TSQLSelectStatement, class... Blocks>
    TastPtr<Statement> Query(Blocks... blocks) {
        TastPtr<Statement> statement = NewNode<Statement>(context);
        (statement->Add(std::move(blocks)), ...);
        return statement;
    }

    static std::vector<TastPtr<TSQLSelectItem>> Items() { return {}; }
    template <class... Rest>
    static std::vector<TastPtr<TSQLSelectItem>> Items(TastPtr<TSQLSelectItem> first, Rest... rest) {
        std::vector<TastPtr<TSQLSelectItem>> items = Items(std::move(rest)...);
        items.insert(items.begin(), std::move(first));
        return items;
    }

    static void Fixup(TastNodeBase& root) { root.PrepareAndFixup({}, {}); }
};

} // namespace velmar::test

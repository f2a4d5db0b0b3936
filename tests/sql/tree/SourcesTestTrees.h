#pragma once

#include "DialectProvider.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <string>
#include <vector>

namespace velmar::test {

// An expression written as its text; it stands for the expression nodes in tests of the clauses that hold
// them. Its optional column lets it use a datasource the way a column reference does.
class TestExpression : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TestExpression, TSQLExpressionItem)
    std::u16string Text;
    TastChild<TSQLObjectColumn> Column{*this, StaticClass()};
    void Assign(const TastNodeBase& source) override {
        TSQLExpressionItem::Assign(source);
        if (const auto* same = NodeAs<TestExpression>(source)) Text = same->Text;
    }
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override {
        builder.AppendIdentifier(Text);
        BuildChildSQL(Column.Get(), builder, format, false);
    }

protected:
    explicit TestExpression(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// The parts a name reports, joined by ".".
inline std::string PartsText(const TSQLQualifiedName& name) {
    std::vector<TastToken*> parts;
    name.GetParts(parts);
    std::string text;
    for (const TastToken* part : parts) text += (text.empty() ? "" : ".") + Utf16ToUtf8(part->Text());
    return text;
}

// A test name made of a case's name.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
    std::string name = param.param.Name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

// A context with the SQL-92 dialect, a piped builder and makers of the small trees the tests write.
class SourcesTreeTest : public ::testing::Test {
protected:
    DialectProvider provider;
    TacBaseSQLContext context;
    TSQLBuilderPiped builder;

    void SetUp() override { context.SetSyntaxProvider(&provider); }

    // The node's text with line breaks shown as "\n".
    std::string Written(TastNode& node) {
        std::string text = Utf16ToUtf8(node.GetSQLText(builder));
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
            text.replace(at, 2, "\n");
        return text;
    }

    // A name from its parts, leftmost first.
    template <class Name = TSQLDatabaseObject>
    TastPtr<Name> MakeName(std::initializer_list<const char16_t*> parts) {
        TastPtr<Name> name = NewNode<Name>(context);
        for (const char16_t* part : parts) name->AddName(part, false);
        return name;
    }

    TastPtr<TSQLAliasObjectAlias> MakeAlias(const char16_t* name) {
        TastPtr<TSQLAliasObjectAlias> alias = NewNode<TSQLAliasObjectAlias>(context);
        alias->AliasName.Reset(TastTokenIdentifier::CreateWithCase(context, name, false));
        return alias;
    }

    TastPtr<TSQLFromObject> MakeTable(std::initializer_list<const char16_t*> parts, const char16_t* alias = nullptr) {
        TastPtr<TSQLFromObject> table = NewNode<TSQLFromObject>(context);
        table->ObjectName.Reset(MakeName(parts));
        table->ObjectName->Datasource = table.get();
        if (alias != nullptr) table->Alias.Reset(MakeAlias(alias));
        return table;
    }

    TastPtr<TestExpression> MakeExpression(const char16_t* text) {
        TastPtr<TestExpression> expression = NewNode<TestExpression>(context);
        expression->Text = text;
        return expression;
    }

    // A column bound to the datasource.
    TastPtr<TSQLObjectColumn> MakeColumn(const char16_t* name, TSQLFromSource* datasource) {
        TastPtr<TSQLObjectColumn> column = MakeName<TSQLObjectColumn>({name});
        column->Datasource = datasource;
        return column;
    }
};

} // namespace velmar::test

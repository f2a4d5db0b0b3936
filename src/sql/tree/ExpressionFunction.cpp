#include "sql/tree/ExpressionFunction.h"

#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"

#include <array>

namespace velmar {

namespace {

// The aggregates of the syntax providers' default lists. The tree does not ask the dialect for its own lists
// yet.
bool IsStandardAggregate(const std::u16string& name) {
    static constexpr std::array<std::u16string_view, 5> names{u"Avg", u"Count", u"Max", u"Min", u"Sum"};
    for (std::u16string_view standard : names)
        if (WideSameText(name, standard)) return true;
    return false;
}

} // namespace

TastNode* TSQLExpressionFunction::Argument(int index) const {
    return Arguments && index < Arguments->GetCount() ? Arguments->GetItem(index) : nullptr;
}

void TSQLExpressionFunction::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Name.Get(), builder, format, false);
    builder.AppendSymbol(u"(");
    if (Arguments) Arguments->BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    builder.AppendSymbol(u")");
}

void TSQLExpressionFunctionSubString::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (Name)
        Name->BuildSQL(builder, format);
    else
        builder.AppendFunctionName(u"SubString");
    builder.AppendSymbol(u"(");
    BuildChildSQL(Argument(0), builder, format, true);
    builder.AppendKeyword(u"From");
    builder.RequestSpace(3);
    BuildChildSQL(Argument(1), builder, format, false);
    if (TastNode* length = Argument(2)) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"For");
        builder.RequestSpace(3);
        BuildChildSQL(length, builder, format, true);
    }
    builder.AppendSymbol(u")");
}

void TSQLExpressionAggregate::BuildFunctionName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Name) return;
    if (Name->GetCount() == 1 && !Name->DatabaseLink && IsStandardAggregate(Name->GetToken(0)->Text())) {
        builder.AppendFunctionName(Name->GetToken(0)->Text());
        return;
    }
    Name->BuildParts(builder, format);
    Name->BuildLink(builder, format);
}

void TSQLExpressionAggregate::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* aggregate = NodeAs<TSQLExpressionAggregate>(source)) Quantifier = aggregate->Quantifier;
}

void TSQLExpressionAggregate::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildFunctionName(builder, format);
    builder.AppendSymbol(u"(");
    if (Arguments) {
        if (Quantifier == QuantifierDistinct || Quantifier == QuantifierUnique) {
            builder.AppendKeyword(Quantifier == QuantifierDistinct ? u"Distinct" : u"Unique");
            builder.RequestSpace(3);
        }
        Arguments->BuildSQL(builder, format);
    } else {
        builder.AppendSymbol(u"*");
    }
    builder.AppendSymbol(u")");
}

} // namespace velmar

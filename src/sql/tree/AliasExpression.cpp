/*
 * Writes alias names back to SQL, with or without the AS keyword before an expression's alias.
 */
#include "sql/tree/AliasExpression.h"

#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/tree/Token.h"

namespace velmar {

void TSQLAliasExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(AliasName.Get(), builder, format, false);
}

void TSQLAliasExpressionAlias::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class has no AsWritten, so the present value stays.
    if (const auto* alias = NodeAs<TSQLAliasExpressionAlias>(source)) AsWritten = alias->AsWritten;
}

void TSQLAliasExpressionAlias::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    const TacSkipKeywordMode mode = builder.AsKeywordInExpressionAlias();
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    // The dialect's requirement wins over the builder's mode. Under skDontCare the source text
    // decides; any other mode but skPrintAlways leaves AS out.
    if ((provider != nullptr && provider->RequiresAsForExpressionAlias()) ||
        mode == TacSkipKeywordMode::skPrintAlways || (mode == TacSkipKeywordMode::skDontCare && AsWritten)) {
        builder.AppendKeyword(u"As");
        builder.RequestSpace(3);
    }
    TSQLAliasExpression::DoBuildSQL(builder, format);
}

} // namespace velmar

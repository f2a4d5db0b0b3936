/*
 * Turns the text of a row-count entry into an owned expression node. The text passes a sign check,
 * then the context's parser, and the class of the parsed node then decides whether brackets are
 * put around it. The digits-only entry shares the same digit test but builds no node.
 */
#include "querybuilder/QueryPropsCountEntry.h"

#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/Token.h"

#include <algorithm>
#include <iterator>

namespace velmar {

namespace {

bool IsDigits(std::u16string_view text) {
    // all_of is true for an empty text, hence the separate test.
    return !text.empty() && std::ranges::all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// A minus sign before digits that are not all zeros, blanks aside.
bool IsNegativeInteger(const std::u16string& text) {
    std::u16string packed;
    std::ranges::copy_if(text, std::back_inserter(packed), [](char16_t c) { return c > u' '; });
    // "- 05" packs to "-05" and is negative, since a 5 follows the zeros; "-0" is not and goes on
    // to the parser, as does "-5 + 10", whose rest is not all digits.
    return packed.size() > 1 && packed[0] == u'-' && IsDigits(std::u16string_view(packed).substr(1)) &&
           packed.find_first_not_of(u'0', 1) != std::u16string::npos;
}

bool IsUnsignedInteger(const TSQLExpressionItem& expression) {
    const auto* constant = NodeAs<TSQLExpressionConstant>(expression);
    // A constant of several items is no plain number, and neither is a number token with other
    // characters than digits, such as 1.5.
    if (constant == nullptr || constant->GetCount() != 1) return false;
    const auto* number = NodeAs<TastTokenNumber>(constant->GetItem(0));
    return number != nullptr && IsDigits(number->Text());
}

// What can follow the clause's keyword without brackets and still be read back as the whole count.
bool StandsAlone(const TSQLExpressionItem& expression, TCountStandsAlone alone) {
    return IsUnsignedInteger(expression) || NodeAs<TSQLExpressionBrackets>(expression) != nullptr ||
           (alone == TCountStandsAlone::NumberOrParameter && NodeAs<TSQLExpressionParameter>(expression) != nullptr);
}

} // namespace

void QueryPropsDigitsEntry(std::u16string_view text, const char* clause) {
    if (!IsDigits(text)) throw EConvertError(std::string(clause) + " must be an unsigned integer");
}

TastPtr<TSQLExpressionItem> QueryPropsCountEntry(TacBaseSQLContext& context, const std::u16string& text,
                                                 const char* clause, TCountStandsAlone alone) {
    // Comes before parsing, because a signed number could parse as an expression and would then
    // only be bracketed.
    if (IsNegativeInteger(text)) throw EConvertError(std::string(clause) + " must not be negative");
    TastNodeHandle parsed = context.ParseExpression(text);
    if (!parsed || !parsed->ClassType().InheritsFrom(TSQLExpressionItem::StaticClass()))
        throw EConvertError(std::string(clause) + " must be an unsigned integer or an expression");
    TastPtr<TSQLExpressionItem> count = NodeCast<TSQLExpressionItem>(std::move(parsed));
    if (StandsAlone(*count, alone)) return count;
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(context, std::move(count));
}

} // namespace velmar

#include "querybuilder/QueryPropsFirstSkipForm.h"

#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"
#include "sql/tree/Token.h"

#include <algorithm>

namespace velmar {

namespace {

bool IsDigits(std::u16string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// A minus sign before digits that are not all zeros, blanks aside.
bool IsNegativeInteger(const std::u16string& text) {
    std::u16string packed;
    std::ranges::copy_if(text, std::back_inserter(packed), [](char16_t c) { return c > u' '; });
    return packed.size() > 1 && packed[0] == u'-' && IsDigits(std::u16string_view(packed).substr(1)) &&
           packed.find_first_not_of(u'0', 1) != std::u16string::npos;
}

bool IsUnsignedInteger(const TSQLExpressionItem& expression) {
    const auto* constant = NodeAs<TSQLExpressionConstant>(expression);
    if (constant == nullptr || constant->GetCount() != 1) return false;
    const auto* number = NodeAs<TastTokenNumber>(constant->GetItem(0));
    return number != nullptr && IsDigits(number->Text());
}

// What can follow FIRST or SKIP without brackets and still be read back as the whole count.
bool StandsAlone(const TSQLExpressionItem& expression) {
    return IsUnsignedInteger(expression) || NodeAs<TSQLExpressionParameter>(expression) != nullptr ||
           NodeAs<TSQLExpressionBrackets>(expression) != nullptr;
}

std::u16string EntryText(TacBaseSQLContext& context, const TastChild<TSQLExpressionItem>& count) {
    return count ? count->GetSQLText(context.DefaultPrinter()) : std::u16string(u"0");
}

} // namespace

bool TacQueryPropsFirstSkipForm::Edits(TacQueryBuilderControlOwner& object) {
    return dynamic_cast<TacUnionSubQuery*>(&object) != nullptr;
}

TastPtr<TSQLExpressionItem> TacQueryPropsFirstSkipForm::CountEntry(const std::u16string& text,
                                                                   const char* clause) const {
    if (IsNegativeInteger(text)) throw EConvertError(std::string(clause) + " must not be negative");
    TastNodeHandle parsed = SQLContext()->ParseExpression(text);
    if (!parsed || !parsed->ClassType().InheritsFrom(TSQLExpressionItem::StaticClass()))
        throw EConvertError(std::string(clause) + " must be an unsigned integer or an expression");
    TastPtr<TSQLExpressionItem> count = NodeCast<TSQLExpressionItem>(std::move(parsed));
    if (StandsAlone(*count)) return count;
    return TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(*SQLContext(), std::move(count));
}

void TacQueryPropsFirstSkipForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    auto& unionSubQuery = dynamic_cast<TacUnionSubQuery&>(*EditedObject());
    selectExpression_ = unionSubQuery.SelectExpression();
    firstSkip_ = selectExpression_ != nullptr ? FirstSkipField(*selectExpression_) : nullptr;

    SelectType = LoadSelectType(selectExpression_, false);

    const TSQLSubQueryFirstSkipClause* clause = firstSkip_ != nullptr ? firstSkip_->Get() : nullptr;
    cbFirst = clause != nullptr;
    cbSkip = clause != nullptr && clause->SkipCount;
    if (clause == nullptr) return;
    eFirst = EntryText(*SQLContext(), clause->FirstCount);
    eSkip = EntryText(*SQLContext(), clause->SkipCount);
}

void TacQueryPropsFirstSkipForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    if (!cbFirst) return;
    CountEntry(eFirst, "FIRST");
    if (cbSkip) CountEntry(eSkip, "SKIP");
}

void TacQueryPropsFirstSkipForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    if (firstSkip_ != nullptr) {
        if (cbFirst) {
            TastPtr<TSQLExpressionItem> first = CountEntry(eFirst, "FIRST");
            TastPtr<TSQLExpressionItem> skip = cbSkip ? CountEntry(eSkip, "SKIP") : nullptr;
            if (!*firstSkip_) firstSkip_->Reset(NewNode<TSQLSubQueryFirstSkipClause>(*SQLContext()));
            (*firstSkip_)->FirstCount.Reset(std::move(first));
            (*firstSkip_)->SkipCount.Reset(std::move(skip));
        } else {
            firstSkip_->Reset();
        }
    }
    if (selectExpression_ != nullptr) SaveSelectType(*selectExpression_, SelectType, *SQLContext());
}

} // namespace velmar

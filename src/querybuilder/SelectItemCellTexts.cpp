// The criteria grid's cell texts of a row: what each cell shows, and how a typed text becomes nodes and flags.
#include "querybuilder/Datasource.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/FormatSettings.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/Token.h"

#include <algorithm>
#include <array>

namespace velmar {

namespace {

std::u16string Trimmed(const std::u16string& text) { return TrimFetchedText(text, true); }

// Memo, blob and graphic types count as strings too, so SetCriterionText compares a number typed
// against such a field as quoted text.
bool IsStringType(TFieldType type) {
    static constexpr std::array kStringTypes{ftString,  ftBlob,      ftMemo,       ftGraphic,
                                             ftFmtMemo, ftFixedChar, ftWideString, ftOraClob};
    return std::find(kStringTypes.begin(), kStringTypes.end(), type) != kStringTypes.end();
}

// A number with "." as decimal separator, whatever the user's locale.
bool IsNumber(const std::u16string& text) {
    double value = 0;
    return TryStrToFloat(Utf16ToUtf8(text), value, FormatSettings{});
}

// Builds half a comparison: the left operand stays null because the row's own expression stands
// for it, so the criterion for 5 is just "= 5".
TastPtr<TSQLExpressionItem> Comparison(TacBaseSQLContext& context, const std::u16string& op,
                                       TastPtr<TSQLExpressionItem> right) {
    TastPtr<TSQLExpressionOperatorBinary> criterion =
        TSQLExpressionOperatorBinary::CreateWithLeftAndText(context, nullptr, op);
    criterion->Right.Reset(std::move(right));
    return criterion;
}

// The literal must already carry its quotes and doubled inner quotes; the text goes into the node
// as it is given.
TastPtr<TSQLExpressionItem> StringConstant(TacBaseSQLContext& context, const std::u16string& literal) {
    TastPtr<TSQLExpressionConstant> constant = NewNode<TSQLExpressionConstant>(context);
    constant->AddString(literal);
    return constant;
}

// Like Comparison, this sets no left operand. The literal must arrive quoted.
TastPtr<TSQLExpressionItem> LikeCriterion(TacBaseSQLContext& context, const std::u16string& literal) {
    TastPtr<TSQLExpressionLikeTemplate> like = NewNode<TSQLExpressionLikeTemplate>(context);
    like->LikeOperator = u"Like";
    like->Pattern.Reset(StringConstant(context, literal));
    return like;
}

// Looks at the two ends only, so 'a' = 'b' passes here as well; IsOneStringLiteral is the one that
// checks the inside. The size test keeps a lone quote from counting as both its own opening and
// closing quote.
bool IsQuoted(std::u16string_view text) { return text.size() > 1 && text.front() == u'\'' && text.back() == u'\''; }

// One string literal: enclosed in single quotes, every quote inside doubled.
bool IsOneStringLiteral(std::u16string_view text) {
    if (!IsQuoted(text)) return false;
    const std::u16string_view inside = text.substr(1, text.size() - 2);
    // At a quote the index steps on to its partner, which must be a quote too. For 'it''s' the
    // inside is it''s: the quote at 2 finds its pair at 3 and the scan goes on at s. For 'a' = 'b'
    // the quote after a is followed by a blank, so the text is not one literal.
    for (std::size_t i = 0; i < inside.size(); ++i)
        if (inside[i] == u'\'' && (++i == inside.size() || inside[i] != u'\'')) return false;
    return true;
}

// Whether a value that the dialect did not read may be quoted for the user as a string. It may when it holds
// no SQL of its own: no double quote, backquote or bracket of any kind, and no single quote but one apostrophe
// inside a word (it's) - unless the whole value is one string literal, which the user quoted. Quoting anything
// else would compare with a text the user never meant: DATE '2000-01-01' would become the string
// 'DATE ''2000-01-01'''.
bool IsPlainValue(std::u16string_view value) {
    if (IsOneStringLiteral(value)) return true;
    if (value.find_first_of(u"\"`()[]") != std::u16string_view::npos) return false;
    const std::size_t quote = value.find(u'\'');
    if (quote == std::u16string_view::npos) return true;
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    // For it's the quote is at 2 of 4 characters, between t and s, so the value is plain. A quote
    // at either end, beside a blank, or followed by a second one later makes the value not plain.
    return quote > 0 && quote + 1 < value.size() && !blank(value[quote - 1]) && !blank(value[quote + 1]) &&
           value.find(u'\'', quote + 1) == std::u16string_view::npos;
}

// A bare value is compared as a string; a value with a percent sign is a LIKE pattern. A value the user quoted
// is their literal, blanks around it aside.
TastPtr<TSQLExpressionItem> MakeValueCriterion(TacBaseSQLContext& context, const std::u16string& text) {
    // The trimmed form serves only a value in quotes. A bare value is quoted from the untrimmed
    // text, so blanks typed around it become part of the string.
    const std::u16string trimmed = Trimmed(text);
    // The percent test comes first, so a quoted value with a percent sign becomes a pattern as
    // well: both 50% and '50%' give Like '50%'.
    if (text.find(u'%') != std::u16string::npos)
        return LikeCriterion(context, IsQuoted(trimmed) ? trimmed : QuoteSQLString(text));
    return Comparison(
        context, u"=",
        StringConstant(context, IsQuoted(trimmed) ? QuoteSQLString(UnquoteSQLString(trimmed)) : QuoteSQLString(text)));
}

// Brings an operand to one quoted form, whether the user typed the quotes or not: abc and 'abc'
// both end as 'abc'.
std::u16string Requoted(const std::u16string& text) { return QuoteSQLString(UnquoteSQLString(Trimmed(text))); }

// Rewrites the short null forms to the SQL predicates, because a comparison with NULL by = or <>
// is never true in SQL. The whole text has to match: <>Null becomes Is Not Null, while a longer
// condition passes unchanged. The result may refer to the argument itself, so the caller must keep
// that string alive as long as it uses the result.
const std::u16string& NullForm(const std::u16string& text) {
    static const std::u16string isNull = u"Is Null", isNotNull = u"Is Not Null";
    for (const char16_t* form : {u"Null", u"=Null", u"= Null"})
        if (WideSameText(text, form)) return isNull;
    for (const char16_t* form : {u"Not Null", u"<>Null", u"<> Null", u"!=Null", u"!= Null"})
        if (WideSameText(text, form)) return isNotNull;
    return text;
}

// Tests the type before the cast, so callers can treat a failed parse and a node that is no
// expression alike: both give null.
TastPtr<TSQLExpressionItem> AsExpression(TastNodeHandle node) {
    if (node == nullptr || NodeAs<TSQLExpressionItem>(node.get()) == nullptr) return nullptr;
    return NodeCast<TSQLExpressionItem>(std::move(node));
}

} // namespace

// Queues the edit and returns true while the list is updating, and the caller must then return at
// once. The closure calls the same setter again later, so it has to hold its arguments by value; a
// captured reference to the caller's text could be dangling by then.
template <class Edit>
bool TacSelectItem::DeferWhileUpdating(Edit edit) {
    if (!selectList_.Updating()) return false;
    selectList_.DeferEdit(*this, std::move(edit));
    return true;
}

std::u16string TacSelectItem::GetExpressionText() const {
    return expression_ != nullptr ? expression_->GetSQLText(SQLContext().DefaultPrinter()) : std::u16string();
}

// Prints the function name without arguments and puts the quantifier behind it, so Count(Distinct
// x) shows as Count Distinct. SetAggregateText reads the same form back.
std::u16string TacSelectItem::GetAggregateText() const {
    if (expression_ == nullptr || aggregate_ == nullptr) return {};
    // Arguments and quantifier are stripped from a clone, since doing it on aggregate_ itself
    // would change the query.
    TastPtr<TSQLExpressionAggregate> name = NodeCast<TSQLExpressionAggregate>(aggregate_->CreateClone(SQLContext()));
    name->Arguments.Reset();
    name->Quantifier = TSQLExpressionAggregate::QuantifierNone;
    std::u16string text = TastNode::TextOf(SQLContext().UnquotedPrinter(), [&] {
        name->BuildFunctionName(SQLContext().UnquotedPrinter(), SQLContext().UnquotedPrinter().MainQueryFormat());
    });
    if (aggregate_->Quantifier == TSQLExpressionAggregate::QuantifierDistinct) text += u" Distinct";
    if (aggregate_->Quantifier == TSQLExpressionAggregate::QuantifierUnique) text += u" Unique";
    return text;
}

std::u16string TacSelectItem::GetAliasText() const {
    if (expression_ == nullptr || alias_ == nullptr || !alias_->AliasName) return {};
    return alias_->AliasName->GetSQLText(SQLContext().DefaultPrinter());
}

// The names come from the message table, so SetSortTypeText must compare typed text with this
// method's result and not with fixed words. Any other type gives an empty text, which
// GetSortTypeText uses to leave out the nulls suffix.
std::u16string TacSelectItem::GetSortTypeName(std::uint8_t type) const {
    if (type == stAscending) return Utf8ToUtf16(QBMessageText(acQBSortTypeAscending));
    if (type == stDescending) return Utf8ToUtf16(QBMessageText(acQBSortTypeDescending));
    return {};
}

std::u16string TacSelectItem::GetSortTypeText() const {
    if (expression_ == nullptr) return {};
    std::u16string text = GetSortTypeName(sortType_);
    if (!text.empty() && nullsOrder_ == 1) text += u" Nulls First";
    if (!text.empty() && nullsOrder_ == 2) text += u" Nulls Last";
    return text;
}

std::u16string TacSelectItem::GetSortOrderText() const {
    if (expression_ == nullptr || sortType_ == stNone) return {};
    // The sort index counts from 0 and the cell from 1, so the first sorted row shows 1.
    // SetSortOrderText subtracts the 1 again.
    return Utf8ToUtf16(std::to_string(selectList_.SortIndexOf(*this) + 1));
}

// Only four combinations of aggregate, grouping and conditions type have a name; any other, such
// as an aggregate together with ctWhere, shows an empty cell. SetGroupingTypeText sets all three
// values together to reach these states.
std::u16string TacSelectItem::GetGroupingTypeText() const {
    if (expression_ == nullptr) return {};
    if (aggregate_ == nullptr && !grouping_ && conditionsType_ == ctWhere) return u"Where";
    if (aggregate_ == nullptr && grouping_ && conditionsType_ == ctHaving) return u"Group By";
    if (aggregate_ == nullptr && !grouping_ && conditionsType_ == ctHaving) return u"Having";
    if (aggregate_ != nullptr && !grouping_ && conditionsType_ == ctHaving) return GetAggregateText();
    return {};
}

std::u16string TacSelectItem::GetCriterionText(int column) const {
    const TSQLExpressionItem* criterion = expression_ != nullptr ? GetCriterion(column) : nullptr;
    // The missing operand leaves a blank in front.
    return criterion != nullptr
               ? Trimmed(const_cast<TSQLExpressionItem*>(criterion)->GetSQLText(SQLContext().DefaultPrinter()))
               : std::u16string();
}

// Fills the lists by what the row holds: a row of all columns gets only the star names, a
// selectable row gets the other two. The lists are cleared first, so without a provider or an
// expression they come back empty and no aggregate name matches.
void TacSelectItem::GetAggregateNames(TacWideStrings& star, TacWideStrings& nonDistinct,
                                      TacWideStrings& distinct) const {
    star.Clear();
    nonDistinct.Clear();
    distinct.Clear();
    const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
    if (provider == nullptr || expression_ == nullptr) return;
    if (IsAllColumnsRow()) {
        provider->GetStarAggregateNames(star);
        return;
    }
    if (!IsSelectable()) return;
    provider->GetNonDistinctAggregateNames(nonDistinct);
    provider->GetDistinctAggregateNames(distinct);
    const TacMetadataQualifiedNamesList& custom = QueryBuilder().MetadataContainer().CustomAggregateFunctions();
    // Custom functions join the distinct list, so they are offered with Distinct and keep a typed
    // quantifier.
    for (int i = 0; i < custom.GetCount(); ++i) distinct.Add(custom.GetItem(i).GetNameStr());
}

void TacSelectItem::GetAggregatePickList(TacWideStrings& strings) const {
    TacWideStrings star, nonDistinct, distinct;
    GetAggregateNames(star, nonDistinct, distinct);
    // Each name with whether it may take DISTINCT, in name order.
    std::vector<std::pair<std::u16string, bool>> names;
    for (const TacWideStrings* list : {&star, &nonDistinct, &distinct})
        for (int i = list->GetCount() - 1; i >= 0; --i) names.emplace_back(list->Get(i), list == &distinct);
    // The sort is stable, so names that compare equal stay in the order they were collected: star,
    // then nonDistinct, then distinct.
    std::stable_sort(names.begin(), names.end(),
                     [](const auto& a, const auto& b) { return WideCompareText(a.first, b.first) < 0; });
    strings.Clear();
    // The blank entry stands for no aggregate. GetGroupingTypePickList counts on it being first.
    strings.Add(u"");
    for (const auto& [name, distinctName] : names) {
        strings.Add(name);
        if (distinctName) strings.Add(name + u" Distinct");
    }
}

void TacSelectItem::GetGroupingTypePickList(TacWideStrings& strings) const {
    TacWideStrings aggregates;
    GetAggregatePickList(aggregates);
    strings.Clear();
    if (CanHaveCriteria()) strings.Add(u"Where");
    strings.Add(u"Group By");
    if (CanHaveCriteria()) strings.Add(u"Having");
    // Starts at 1 to skip the blank entry at the head of the aggregate list.
    for (int i = 1; i < aggregates.GetCount(); ++i) strings.Add(aggregates.Get(i));
}

// Looks for a field of that name and returns a column bound to its datasource, or null when there
// is none. The search runs from the last datasource to the first, so when two of them have the
// field, the later one wins. Datasources without a field list or a FROM node are passed over.
TastPtr<TSQLExpressionItem> TacSelectItem::FindFieldColumn(const std::u16string& name) const {
    const std::vector<TacDatasource*> datasources = selectList_.UnionSubQuery().GetDatasources();
    for (auto datasource = datasources.rbegin(); datasource != datasources.rend(); ++datasource) {
        const TacMetadataFieldsList* fields = (*datasource)->GetFields();
        if (fields == nullptr || (*datasource)->FromNode() == nullptr || fields->IndexOfName(name) < 0) continue;
        TastPtr<TSQLObjectColumn> column = NewNode<TSQLObjectColumn>(SQLContext());
        // The column is tied to its FROM node directly, so the field name alone is enough as its
        // text, without a table prefix.
        column->Datasource = (*datasource)->FromNode();
        column->AddPartText(name);
        TastPtr<TSQLExpressionColumn> value = NewNode<TSQLExpressionColumn>(SQLContext());
        value->Column.Reset(std::move(column));
        return value;
    }
    return nullptr;
}

// Tries the readings from the most to the least specific: a field name, a condition the dialect
// parses, Like with a loose pattern, an operator with a loose operand, a call of a built-in
// function, and last a plain value. The order matters, since each later step quotes more of the
// text as a string. A null result means that nothing fitted, and why then holds the parser's
// message.
TastPtr<TSQLExpressionItem> TacSelectItem::CriterionFromText(const std::u16string& text, std::string& why) {
    TacBaseSQLContext& context = SQLContext();
    const TacBaseSyntaxProvider* provider = context.SyntaxProvider();
    const std::u16string trimmed = Trimmed(text);
    // Decided before the parser sees the word, so that a bare word naming no field becomes a
    // string: London gives = 'London', but the name of a field gives a comparison with that
    // column.
    if (context.IsPlainIdentifier(trimmed)) {
        if (TastPtr<TSQLExpressionItem> column = FindFieldColumn(trimmed))
            return Comparison(context, u"=", std::move(column));
        return MakeValueCriterion(context, text);
    }
    const std::u16string& condition = NullForm(trimmed);
    const auto* own = NodeAs<TSQLExpressionItem>(expression_.get());
    const bool ownIsCondition = own != nullptr && own->IsCondition();
    if (TastPtr<TSQLExpressionItem> parsed = AsExpression(context.ParseCondition(condition, false, ownIsCondition))) {
        parsed = NormalizeLogicalExpression(std::move(parsed));
        // A text that lacks its left side, such as > 5, is kept as it is. A full comparison a > 5
        // becomes = (a > 5), and a mere value such as 5 becomes = 5.
        TastPtr<TSQLExpressionItem> inner = ExtractFromBrackets(parsed);
        const auto* binary = NodeAs<TSQLExpressionOperatorBinary>(inner.get());
        // A complete comparison goes in brackets, since the comparison around it does not parse otherwise.
        if (binary != nullptr && binary->Operand && inner->IsCondition())
            inner = TSQLExpressionExpressionItem::CreateWithOperand<TSQLExpressionBrackets>(context, std::move(inner));
        // After the bracketing, binary still points to the comparison, which now lies inside the
        // brackets, so its Operand still tells that an equals sign must go in front.
        if (!inner->IsCondition() || (binary != nullptr && binary->Operand))
            inner = Comparison(context, u"=", std::move(inner));
        return inner;
    }
    const auto unreadable = [&]() -> TastPtr<TSQLExpressionItem> {
        // Takes the same condition text and flags as the ParseCondition call above, so that the
        // message describes the attempt that failed.
        why = context.ConditionParseError(condition, false, ownIsCondition);
        return nullptr;
    };
    // Reached only when the condition did not parse, for example because the pattern has no
    // quotes: Like abc% becomes Like 'abc%'. The 5 is the length of the prefix including its
    // blank.
    if (StartsTextW(u"Like ", trimmed)) {
        const std::u16string pattern = Trimmed(trimmed.substr(5));
        if (!IsPlainValue(pattern)) return unreadable();
        return LikeCriterion(context, Requoted(pattern));
    }
    TacWideStrings operators;
    if (provider != nullptr) provider->GetComparisonOperators(operators);
    // The first match wins and the list is walked from its end. Where one operator begins another,
    // as < begins <=, the longer one must therefore stand later in the provider's list, or <=5
    // would be split as < and =5.
    for (int i = operators.GetCount() - 1; i >= 0; --i) {
        const std::u16string& op = operators.Get(i);
        if (!StartsTextW(op, trimmed)) continue;
        // For > New York the operand is New York, which gives > 'New York'. An operator typed
        // alone leaves an empty operand, which passes IsPlainValue.
        const std::u16string operand = Trimmed(trimmed.substr(op.size()));
        if (!IsPlainValue(operand)) return unreadable();
        return Comparison(context, op, StringConstant(context, Requoted(operand)));
    }
    // Where a condition cannot serve as a value, a call of a built-in function is parsed as an
    // expression and compared with =.
    if (provider != nullptr && !provider->AllowsConditionAsValue()) {
        TacWideStrings functions;
        provider->GetBuiltinFunctionNames(functions);
        for (int i = 0; i < functions.GetCount(); ++i) {
            if (!StartsTextW(functions.Get(i) + u"(", trimmed)) continue;
            if (TastPtr<TSQLExpressionItem> value = AsExpression(context.ParseExpression(trimmed)))
                return Comparison(context, u"=", std::move(value));
            // Only the first function whose name fits is tried. If its call does not parse, the
            // bracket in the text makes IsPlainValue refuse it below, so the broken call is
            // reported and not quoted as a string.
            break;
        }
    }
    if (!IsPlainValue(trimmed)) return unreadable();
    // Passes the untrimmed text, because MakeValueCriterion keeps the blanks around a bare value.
    return MakeValueCriterion(context, text);
}

// Blank text removes the criterion, a number is compared directly, and anything else goes through
// CriterionFromText. A negative column is ignored.
void TacSelectItem::SetCriterionText(int column, const std::u16string& text) {
    if (column < 0) return;
    if (DeferWhileUpdating([this, column, text] { SetCriterionText(column, text); })) return;
    WithinUpdate([&] {
        const std::u16string trimmed = Trimmed(text);
        TacBaseSQLContext& context = SQLContext();
        if (trimmed.empty()) {
            SetCriterion(column, nullptr);
        } else if (IsNumber(trimmed)) {
            const TacMetadataField* field = GetMetadataField();
            // On a string field 10 becomes = '10', so that text is compared with text. On any
            // other field, or when the row has no metadata field, it becomes = 10.
            if (field != nullptr && IsStringType(field->FieldType)) {
                SetCriterion(column, MakeValueCriterion(context, text));
            } else {
                TastPtr<TSQLExpressionConstant> number = NewNode<TSQLExpressionConstant>(context);
                number->AddNumber(trimmed);
                SetCriterion(column, Comparison(context, u"=", std::move(number)));
            }
        } else {
            std::string why;
            TastPtr<TSQLExpressionItem> criterion = CriterionFromText(text, why);
            if (criterion == nullptr) {
                // The criterion already in the query stays as it was; only the typed text and the
                // reason are kept for the cell. Returning here also skips TrimCriteria and
                // Changed.
                KeepUnreadable(unreadableCriteria_[column], text, acQBCriterionUnreadable, why);
                return;
            }
            FixupNode(*criterion);
            if (auto* own = NodeAs<TSQLExpressionItem>(expression_.get())) criterion->RemoveOperand(own);
            // The reference is taken before the move, because criterion is empty afterwards and
            // LoadSubQueries still needs the node. It relies on SetCriterion storing this very
            // node.
            TSQLExpressionItem& stored = *criterion;
            SetCriterion(column, std::move(criterion));
            LoadSubQueries(stored);
        }
        TrimCriteria();
        Changed();
    });
}

// Returns false only when the text cannot be read. Blank text succeeds with a null expression,
// which SetExpressionText takes as a request to clear the row.
bool TacSelectItem::ParseExpressionText(const std::u16string& text, TastPtr<TastNode>& expression,
                                        TastPtr<TSQLAliasExpression>& alias) {
    if (text.empty()) return true;
    TacBaseSQLContext& context = SQLContext();
    if (context.IsPlainIdentifier(text)) {
        if (TastPtr<TSQLExpressionItem> column = FindFieldColumn(text)) {
            expression = std::move(column);
            return true;
        }
    }
    if (TastNodeHandle item = context.ParseSelectItem(text)) {
        // An item with an alias is taken apart, its expression and alias being released from the
        // wrapper that is then dropped. Any other item becomes the expression as a whole.
        if (auto* withAlias = NodeAs<TSQLSelectItemExpression>(item.get())) {
            expression = withAlias->Expression.Release();
            alias = withAlias->Alias.Release();
        } else {
            expression = NodeCast<TastNode>(std::move(item));
        }
        return expression != nullptr;
    }
    // Conditions come last, for texts that the dialect does not take as a select item.
    if (TastPtr<TSQLExpressionItem> condition = AsExpression(context.ParseCondition(text, true, false))) {
        expression = std::move(condition);
        return true;
    }
    return false;
}

// Replaces the row's expression, and its alias if the text brings one. If the text cannot be read,
// the old expression stays in the query and the typed text is kept beside it.
void TacSelectItem::SetExpressionText(const std::u16string& text) {
    // Without a provider nothing can be parsed. During an update the text is silently ignored,
    // otherwise the caller gets an exception.
    if (SQLContext().SyntaxProvider() == nullptr) {
        if (selectList_.Updating()) return;
        throw Exception(QBMessageText(acQBNoSyntaxProvider));
    }
    if (DeferWhileUpdating([this, text] { SetExpressionText(text); })) return;
    const std::u16string trimmed = Trimmed(text);
    // Retyping the current text keeps the existing nodes and their binding, but it does drop an
    // unreadable text left from an earlier attempt.
    if (trimmed == GetExpressionText()) {
        ForgetUnreadableExpression();
        return;
    }
    TastPtr<TastNode> expression;
    TastPtr<TSQLAliasExpression> alias;
    if (!ParseExpressionText(trimmed, expression, alias)) {
        KeepUnreadable(unreadableExpression_.emplace(), text, acQBExpressionUnreadable,
                       SQLContext().SelectItemParseError(trimmed));
        return;
    }
    WithinUpdate([&] {
        if (expression == nullptr) {
            Clear();
            return;
        }
        FixupNode(*expression);
        unreadableExpression_.reset();
        expression_ = std::move(expression);
        // Without an alias in the text the row keeps the one it had.
        if (alias != nullptr && alias->AliasName) SetAlias(alias->AliasName->Text());
        // The new expression may allow other aggregates, so the old one is checked again, after
        // expression_ is set because GetAggregateNames reads it. A name in the distinct list stays
        // as it is, a name only in the others loses its quantifier, and an unknown one is removed.
        // When a column with Count Distinct becomes a star, Count is found only in the star list,
        // so it stays without Distinct.
        if (aggregate_ != nullptr) {
            TacWideStrings star, nonDistinct, distinct;
            GetAggregateNames(star, nonDistinct, distinct);
            const std::u16string name = aggregate_->Name ? aggregate_->Name->GetNameStr() : std::u16string();
            const auto has = [&](const TacWideStrings& list) {
                for (int i = 0; i < list.GetCount(); ++i)
                    if (WideSameText(list.Get(i), name)) return true;
                return false;
            };
            if (!has(distinct) && (has(star) || has(nonDistinct)))
                aggregate_->Quantifier = TSQLExpressionAggregate::QuantifierNone;
            else if (!has(distinct))
                RemoveAggregate();
        }
        UpdateBinding();
        LoadSubQueries(*expression_);
        Changed();
    });
}

const TacUnreadableCellText* TacSelectItem::UnreadableExpression() const {
    return unreadableExpression_ ? &*unreadableExpression_ : nullptr;
}

const TacUnreadableCellText* TacSelectItem::UnreadableCriterion(int column) const {
    const auto found = unreadableCriteria_.find(column);
    return found != unreadableCriteria_.end() ? &found->second : nullptr;
}

// An unreadable text may sit to the right of the last real criterion, and its cell must still be
// shown. With one criterion and an unreadable text in column 3 the result is max(1, 3 + 1) = 4.
// The last key of the map is the highest column.
int TacSelectItem::GetCriteriaCellCount() const {
    return unreadableCriteria_.empty() ? GetCriteriaCount()
                                       : std::max(GetCriteriaCount(), unreadableCriteria_.rbegin()->first + 1);
}

// Stores the text as typed, untrimmed, together with the message that has the parser's reason
// filled in. The cell is a slot in the row's own storage.
void TacSelectItem::KeepUnreadable(TacUnreadableCellText& cell, const std::u16string& text, const TacQBMessage& what,
                                   const std::string& why) {
    cell = {text, Utf8ToUtf16(Format(QBMessageText(what), {why}))};
    // Nothing in the query changed: only the grid shows the cell anew.
    selectList_.UpdateControl();
}

void TacSelectItem::ForgetUnreadableExpression() {
    if (!unreadableExpression_) return;
    unreadableExpression_.reset();
    selectList_.UpdateControl();
}

// Acts only on an output row that has no alias yet, so a name chosen by the user is never
// replaced. Where the row cannot have an alias, the user gets a message instead.
void TacSelectItem::AliasForDuplicateName() {
    if (!output_ || expression_ == nullptr || alias_ != nullptr || !HasDuplicateName()) return;
    if (CanHaveAlias())
        SetAlias(selectList_.MakeUniqueAlias(GetDefaultColumnName())->Text());
    else
        QueryBuilder().ShowUserMessage(2);
}

// SetExpressionText plus what the user expects of an edit in the grid: a new row goes to the
// output, grouping is kept consistent, and a duplicate name gets an alias.
void TacSelectItem::EditExpression(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { EditExpression(text); })) return;
    WithinUpdate([&] {
        // Must be read before the expression is set, since afterwards the row is no longer empty.
        const bool wasEmpty = IsEmpty();
        SetExpressionText(text);
        if (unreadableExpression_) return;
        if (wasEmpty && IsSelectable()) SetOutput(true);
        // In a grouped query an output column without an aggregate has to be in GROUP BY, or the
        // statement would be invalid in standard SQL.
        if (output_ && ListHasGrouping() && !HasAggregate()) grouping_ = true;
        const auto* own = NodeAs<TSQLExpressionItem>(expression_.get());
        // A condition outside the output takes effect through its criteria, so it gets =TRUE in
        // each column where some row already has a criterion of the same type. If columns 0 and 2
        // are in use, both get it and column 1 stays empty. The shift turns the conditions type
        // into the one-bit set that the list's methods take.
        if (!output_ && own != nullptr && own->IsCondition()) {
            const int columns =
                selectList_.GetCriteriaColumnCountFor(static_cast<TacConditionsTypes>(1 << conditionsType_));
            for (int column = 0; column < columns; ++column)
                if (!selectList_.GetItemsWithCriterion(column, static_cast<TacConditionsTypes>(1 << conditionsType_))
                         .empty())
                    SetCriterionText(column, u"=TRUE");
        }
        AliasForDuplicateName();
    });
}

void TacSelectItem::EditOutput(bool value) {
    if (DeferWhileUpdating([this, value] { EditOutput(value); })) return;
    if (value == output_) return;
    WithinUpdate([&] {
        // Set before the steps below, because AliasForDuplicateName does nothing for a row outside
        // the output. Turning the output off leaves grouping_ as it is.
        output_ = value;
        if (ListHasGrouping() && output_ && !HasAggregate()) grouping_ = true;
        // A calculated field of the metadata is named in the result of an inner query.
        const TacMetadataField* field = GetMetadataField();
        const TacSubQuery* subQuery = selectList_.UnionSubQuery().ParentSubQuery();
        if (output_ && field != nullptr && field->IsVirtualCalculatedField() && GetAliasText().empty() &&
            subQuery != nullptr && subQuery->IsInnerQuery())
            SetAlias(selectList_.MakeUniqueAlias(field->GetNameStrNotQuoted())->Text());
        AliasForDuplicateName();
        Changed();
    });
}

// Blank text, or a row that cannot have an alias, removes the alias. A text that does not parse as
// a single identifier leaves the old alias in place without reporting a change.
void TacSelectItem::SetAlias(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { SetAlias(text); })) return;
    const std::u16string trimmed = Trimmed(text);
    if (trimmed == GetAliasText()) return;
    WithinUpdate([&] {
        if (CanHaveAlias() && !trimmed.empty()) {
            TastNodeHandle name = SQLContext().ParseIdentifierQuoted(trimmed);
            if (name == nullptr || NodeAs<TastToken>(name.get()) == nullptr) return;
            // An existing alias node is reused and only its name is replaced; a new node is made
            // just for a row that had none.
            if (alias_ == nullptr) {
                TastPtr<TSQLAliasExpressionAlias> made = NewNode<TSQLAliasExpressionAlias>(SQLContext());
                made->AsWritten = true;
                alias_ = std::move(made);
            }
            alias_->AliasName.Reset(NodeCast<TastToken>(std::move(name)));
        } else {
            alias_.reset();
        }
        Changed();
    });
}

void TacSelectItem::EditAlias(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { EditAlias(text); })) return;
    WithinUpdate([&] {
        TastNodeHandle name = SQLContext().ParseIdentifierQuoted(Trimmed(text));
        const auto* identifier = name != nullptr ? NodeAs<TastToken>(name.get()) : nullptr;
        // Names are compared by the dialect's rules and not by their characters, so another
        // spelling of the same name leaves the alias untouched.
        if (alias_ == nullptr || !alias_->AliasName || identifier == nullptr ||
            SQLContext().CompareNameParts(identifier->NamePart(), alias_->AliasName->NamePart()) != 0)
            SetAlias(text);
        // A duplicate is only reported here, not resolved with a made-up alias as in
        // AliasForDuplicateName, because the user has just chosen this name.
        if (CanHaveAlias() && HasDuplicateName()) QueryBuilder().ShowUserMessage(alias_ != nullptr ? 0 : 1);
    });
}

// Splits the text into a function name and a quantifier and looks the name up among those allowed
// for the row. Count Distinct becomes COUNT DISTINCT, then COUNT with the distinct kind. Blank
// text removes the aggregate, and a name that is not found leaves the row unchanged.
void TacSelectItem::SetAggregateText(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { SetAggregateText(text); })) return;
    std::u16string name = WideUpperCase(Trimmed(text));
    if (name.empty()) {
        RemoveAggregate();
        return;
    }
    std::uint8_t kind = TSQLExpressionAggregate::QuantifierNone;
    // Each minimum is the suffix length plus one, so at least one character is left for the name:
    // " DISTINCT" has 9 characters and needs 10.
    const auto cut = [&](std::u16string_view suffix, std::size_t minimum) {
        if (name.size() < minimum || !name.ends_with(suffix)) return false;
        name.resize(name.size() - suffix.size());
        return true;
    };
    if (cut(u" DISTINCT", 10))
        kind = TSQLExpressionAggregate::QuantifierDistinct;
    else if (cut(u" ALL", 5))
        kind = TSQLExpressionAggregate::QuantifierNone;
    else if (cut(u" UNIQUE", 8))
        kind = TSQLExpressionAggregate::QuantifierUnique;
    TacWideStrings star, nonDistinct, distinct;
    GetAggregateNames(star, nonDistinct, distinct);
    const auto find = [&](const TacWideStrings& list, bool distinctList) {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (!WideSameText(list.Get(i), name)) continue;
            TastPtr<TSQLExpressionAggregate> aggregate = NewNode<TSQLExpressionAggregate>(SQLContext());
            aggregate->Name.Reset(NewNode<TSQLQualifiedName>(SQLContext()));
            // Takes the spelling of the list and not the upper-cased text the user's input was
            // turned into.
            aggregate->Name->AddName(list.Get(i), false);
            aggregate->Quantifier = distinctList ? kind : std::uint8_t{TSQLExpressionAggregate::QuantifierNone};
            SetAggregate(aggregate.get());
            return true;
        }
        return false;
    };
    if (find(distinct, true)) return;
    // These names take no quantifier, so they are tried only when none was typed. All counts as
    // none, being the SQL default.
    if (kind == TSQLExpressionAggregate::QuantifierNone && (find(nonDistinct, false) || find(star, false))) return;
}

// Updates through the list and not the row, since other rows change too. The first aggregate in an
// ungrouped query makes each output row without an aggregate a grouping row: with City and Sum of
// Amount, City becomes grouped. If the list already had grouping, the other rows are left alone.
void TacSelectItem::EditAggregate(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { EditAggregate(text); })) return;
    selectList_.WithinUpdate([&] {
        SetAggregateText(text);
        if (!HasAggregate() || ListHasGrouping()) return;
        for (int i = 0; i < selectList_.GetCount(); ++i) {
            TacSelectItem& row = selectList_.GetItem(i);
            row.grouping_ = row.Output() && !row.HasAggregate();
            row.Changed();
        }
    });
}

// Sets aggregate, grouping and conditions type together, so that GetGroupingTypeText finds one of
// its named states. Any other word is taken as an aggregate name. Blank text changes nothing.
void TacSelectItem::SetGroupingTypeText(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { SetGroupingTypeText(text); })) return;
    const std::u16string trimmed = Trimmed(text);
    if (trimmed.empty()) return;
    WithinUpdate([&] {
        if (WideSameText(trimmed, u"WHERE")) {
            SetConditionsType(ctWhere);
            RemoveAggregate();
            SetGrouping(false);
        } else if (WideSameText(trimmed, u"GROUP BY")) {
            SetGrouping(true);
            RemoveAggregate();
            SetConditionsType(ctHaving);
        } else if (WideSameText(trimmed, u"HAVING")) {
            RemoveAggregate();
            SetGrouping(false);
            SetConditionsType(ctHaving);
        } else {
            grouping_ = false;
            conditionsType_ = ctHaving;
            SetAggregateText(trimmed);
        }
        Changed();
    });
}

// Blank text removes both the sorting and the nulls order. Text that matches no sort type leaves
// the type as it was.
void TacSelectItem::SetSortTypeText(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { SetSortTypeText(text); })) return;
    const std::u16string trimmed = Trimmed(text);
    WithinUpdate([&] {
        if (trimmed.empty()) {
            SetSortType(stNone);
            nullsOrder_ = 0;
            Changed();
            return;
        }
        const std::u16string upper = WideUpperCase(trimmed);
        for (std::uint8_t type : {stAscending, stDescending}) {
            const std::u16string name = WideUpperCase(GetSortTypeName(type));
            // Matches in both directions: a shortened entry such as Desc begins the name
            // Descending, and Descending Nulls Last begins with it. Ascending is tried first, so
            // it wins if an entry fits both names.
            if (name.starts_with(upper) || upper.starts_with(name)) {
                SetSortType(type);
                break;
            }
        }
        const TacBaseSyntaxProvider* provider = SQLContext().SyntaxProvider();
        if (provider != nullptr && provider->SupportsNullsOrdering()) {
            // Typing a sort type without First or Last clears an earlier nulls order. A dialect
            // that does not support nulls ordering skips this block and leaves the stored value
            // alone.
            nullsOrder_ = TSQLOrderByItem::NullsNotWritten;
            if (upper.find(u"FIRST") != std::u16string::npos)
                nullsOrder_ = TSQLOrderByItem::NullsFirst;
            else if (upper.find(u"LAST") != std::u16string::npos)
                nullsOrder_ = TSQLOrderByItem::NullsLast;
            Changed();
        }
    });
}

void TacSelectItem::SetSortOrderText(const std::u16string& text) {
    if (DeferWhileUpdating([this, text] { SetSortOrderText(text); })) return;
    const std::u16string trimmed = Trimmed(text);
    WithinUpdate([&] {
        if (trimmed.empty()) {
            SetSortType(stNone);
            return;
        }
        // An unsorted row must join the sort order before it can be moved in it. The comparison
        // below then sees its new place, and text that is no number leaves it sorted ascending
        // there.
        if (sortType_ == stNone) SetSortType(stAscending);
        std::int32_t position = 0;
        if (trimmed == GetSortOrderText() || !TryStrToInt(Utf16ToUtf8(trimmed), position)) return;
        const int count = static_cast<int>(selectList_.SortOrder().size());
        // Turns the typed place into an index and keeps it in range. With 3 sorted rows, 9 gives
        // min(9, 3) - 1 = 2, the last place, and 0 gives -1, which is raised to 0.
        selectList_.MoveInSortOrder(*this, std::max(std::min(position, count) - 1, 0));
    });
}

} // namespace velmar

/*
 * Copies and publishes the options that control how a generated SELECT statement is broken into
 * lines and indented. The formats form a tree: the SELECT format owns one format for each clause,
 * and the FROM format owns one more for its join conditions. Each Assign hands AssignOptions a
 * lambda that copies through the setters, so assignment takes the same path as setting options by
 * hand. Each PublishedProperties lists the options by name with their defaults, and nested formats
 * appear there as object properties.
 */
#include "sql/SQLBuilderSelectFormat.h"

namespace velmar {

namespace {

// Indexed by the numeric value of TSQLBuilderConditionFormatNL, so the order must follow the enum:
// nlTopmostOr has value 1 and is the second name. A new enumerator needs a name at the same
// position and a larger array size.
constexpr std::array<const char*, 4> ConditionFormatNLNames{"nlNone", "nlTopmostOr", "nlTopmostLogical",
                                                            "nlAllLogical"};

} // namespace

void TSQLBuilderConditionFormat::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TSQLBuilderConditionFormat& from) {
        SetNewLineAfter(from.NewLineAfter());
        SetIndentNestedConditions(from.IndentNestedConditions());
    });
}

// The defaults given here, nlTopmostOr and 2, repeat the field initialisers in the class. Change
// both together, or a newly built format will differ from its published default.
std::vector<TacPublishedProperty> TSQLBuilderConditionFormat::PublishedProperties() {
    return {
        EnumProperty("NewLineAfter", newLineAfter_, TSQLBuilderConditionFormatNL::nlTopmostOr, ConditionFormatNLNames),
        IntProperty("IndentNestedConditions", indentNestedConditions_, 2)};
}

void TSQLBuilderItemsListFormat::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source,
                  [this](const TSQLBuilderItemsListFormat& from) { SetNewLineAfterItem(from.NewLineAfterItem()); });
}

std::vector<TacPublishedProperty> TSQLBuilderItemsListFormat::PublishedProperties() {
    return {BoolProperty("NewLineAfterItem", newLineAfterItem_, false)};
}

// The base is constructed before the members, so this can already be passed as the owner of the
// nested format.
TSQLBuilderFromClauseFormat::TSQLBuilderFromClauseFormat(TacUpdatablePersistent* owner)
    : TacUpdatablePersistent(owner), joinConditionFormat_(std::make_unique<TSQLBuilderConditionFormat>(this)) {}

void TSQLBuilderFromClauseFormat::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TSQLBuilderFromClauseFormat& from) {
        SetNewLineAfterDatasource(from.NewLineAfterDatasource());
        SetNewLineAfterJoin(from.NewLineAfterJoin());
    });
}

std::vector<TacPublishedProperty> TSQLBuilderFromClauseFormat::PublishedProperties() {
    return {BoolProperty("NewLineAfterDatasource", newLineAfterDatasource_, false),
            BoolProperty("NewLineAfterJoin", newLineAfterJoin_, true),
            ObjectProperty("JoinConditionFormat", *joinConditionFormat_)};
}

TSQLBuilderSelectFormat::TSQLBuilderSelectFormat(TacUpdatablePersistent* owner)
    : TacUpdatablePersistent(owner), selectListFormat_(std::make_unique<TSQLBuilderItemsListFormat>(this)),
      fromClauseFormat_(std::make_unique<TSQLBuilderFromClauseFormat>(this)),
      whereFormat_(std::make_unique<TSQLBuilderConditionFormat>(this)),
      groupByFormat_(std::make_unique<TSQLBuilderItemsListFormat>(this)),
      havingFormat_(std::make_unique<TSQLBuilderConditionFormat>(this)),
      orderByFormat_(std::make_unique<TSQLBuilderItemsListFormat>(this)) {}

// The clause setters assign into the nested objects this format already owns; no pointer is taken
// from the source, so references handed out earlier stay valid.
void TSQLBuilderSelectFormat::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TSQLBuilderSelectFormat& from) {
        SetIndentGlobal(from.IndentGlobal());
        SetMainPartsFromNewLine(from.MainPartsFromNewLine());
        SetIndentInPart(from.IndentInPart());
        SetNewLineAfterPartKeywords(from.NewLineAfterPartKeywords());
        SetSelectListFormat(from.SelectListFormat());
        SetFromClauseFormat(from.FromClauseFormat());
        SetWhereFormat(from.WhereFormat());
        SetGroupByFormat(from.GroupByFormat());
        SetHavingFormat(from.HavingFormat());
        SetOrderByFormat(from.OrderByFormat());
    });
}

std::vector<TacPublishedProperty> TSQLBuilderSelectFormat::PublishedProperties() {
    return {IntProperty("IndentGlobal", indentGlobal_, 0),
            BoolProperty("MainPartsFromNewLine", mainPartsFromNewLine_, true),
            IntProperty("IndentInPart", indentInPart_, 2),
            BoolProperty("NewLineAfterPartKeywords", newLineAfterPartKeywords_, false),
            ObjectProperty("SelectListFormat", *selectListFormat_),
            ObjectProperty("FromClauseFormat", *fromClauseFormat_),
            ObjectProperty("WhereFormat", *whereFormat_),
            ObjectProperty("GroupByFormat", *groupByFormat_),
            ObjectProperty("HavingFormat", *havingFormat_),
            ObjectProperty("OrderByFormat", *orderByFormat_)};
}

} // namespace velmar

/*
 * Writes one SELECT block as SQL and passes statistics on to its output columns. Writing runs
 * through the parts in the order of the SQL grammar; the parts after the select list share one
 * template for the break, the keywords and the indented content, and a part whose child is not set
 * writes nothing. For the statistics, a single cursor walks the output columns in step with the
 * select list, so an item must take exactly the columns it produced in the fix-up pass. The output
 * columns therefore have to be computed before the statistics are updated.
 */
#include "sql/tree/SubQuerySelectExpression.h"

#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/StatsObjects.h"
#include "sql/tree/SubQuerySelectMode.h"

namespace velmar {

namespace {

// A main part of a query: a break before it (FROM and WHERE break more readily than the others), its
// keywords, then its content indented within the part.
template <class Keywords, class Content>
void BuildMainPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, int breakLevel,
                   const Keywords& keywords, const Content& content) {
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), breakLevel);
    keywords();
    // The keywords stay outside the block, so only the content and the break before it take the
    // indent.
    builder.BeginBlock(format.IndentInPart());
    builder.NewLineOrSpace(format.NewLineAfterPartKeywords(), 1);
    content();
    builder.EndBlock();
}

// Pairs the output columns with what they come from, in select-list order.
class ResultFieldsStatistics {
public:
    ResultFieldsStatistics(const TacMetadataFieldsList& fields, TastNodeBase& block) : fields_(fields), block_(block) {}

    int Added() const { return added_; }

    // The next output column receives the item's statistics.
    void TakeItem(const TastNodeBase& item) {
        // The column is used up even when the item has no statistics to give, which keeps the
        // later items in step.
        if (TacMetadataField* field = Next()) Merge(*field, item.StatsObjects(), item.StatsColumns());
    }

    // The next output columns, the item and the block receive the statistics of the source's columns.
    void TakeSource(const TSQLFromSource& source, TastNodeBase& item) {
        const TacMetadataFieldsList& sourceFields = source.Fields();
        for (int i = 0; i < sourceFields.GetCount(); ++i) {
            const TacMetadataField& sourceField = sourceFields.GetItem(i);
            // Skipped before Next(), so it uses up no output column. With fields a, v and b, where
            // v is virtual, a takes the next output column and b the one after it.
            if (sourceField.IsVirtualCalculatedField()) continue;
            // When the output columns run out, the item and the block still receive the source's
            // statistics.
            if (TacMetadataField* field = Next())
                Merge(*field, &sourceField.StatsObjects(), &sourceField.StatsColumns());
            for (TastNodeBase* node : {&item, &block_})
                added_ += node->StatsObjects()->Merge(sourceField.StatsObjects()) +
                          node->StatsColumns()->Merge(sourceField.StatsColumns());
        }
    }

    void TakeGroup(const TSQLFromGroup& group, TastNodeBase& item) {
        for (int i = 0; i < group.GetCount(); ++i) {
            const TSQLFromSource& source = *group.GetItem(i);
            // Nested groups are entered where they stand, so the columns come in the order of the
            // sources: for t1, (t2, t3) those of t1, then t2, then t3.
            if (const auto* nested = NodeAs<TSQLFromGroup>(source))
                TakeGroup(*nested, item);
            else
                TakeSource(source, item);
        }
    }

private:
    // The only place that moves the cursor; null once the output columns are used up.
    TacMetadataField* Next() { return next_ < fields_.GetCount() ? &fields_.GetItem(next_++) : nullptr; }

    void Merge(TacMetadataField& field, const TacStatsObjects* objects, const TacStatsColumns* columns) {
        // An item may lack either kind of statistics; a null one adds nothing to the count.
        if (objects != nullptr) added_ += field.StatsObjects().Merge(*objects);
        if (columns != nullptr) added_ += field.StatsColumns().Merge(*columns);
    }

    const TacMetadataFieldsList& fields_;
    TastNodeBase& block_;
    int next_ = 0;
    int added_ = 0;
};

} // namespace

TSQLSubQuerySelectExpression::TSQLSubQuerySelectExpression(TacBaseSQLContext& context)
    : TSQLSubQueryExpression(context) {}

// Defined here because the unique_ptr member needs the complete TacMetadataFieldsList to destroy
// it, and the header only declares that class.
TSQLSubQuerySelectExpression::~TSQLSubQuerySelectExpression() = default;

TacMetadataFieldsList& TSQLSubQuerySelectExpression::ResultFields() const {
    // Later calls return the same list, so the reference holds as long as the block does.
    if (!resultFields_) resultFields_ = std::make_unique<TacMetadataFieldsList>(Context());
    return *resultFields_;
}

int TSQLSubQuerySelectExpression::UpdateStatistics() { return UpdateStatisticsChildFirst(FromClause.Node()); }

int TSQLSubQuerySelectExpression::UpdateOwnStatistics() {
    const int merged = TSQLSubQueryExpression::UpdateOwnStatistics();
    ResultFieldsStatistics pairing(ResultFields(), *this);
    // A block without a select list makes no pass through the loop.
    for (int i = 0; SelectItems && i < SelectItems->GetCount(); ++i) {
        if (SelectItems->GetItem(i) == nullptr) continue;
        TSQLSelectItem& item = *SelectItems->GetItem(i);
        // TakeSource merges straight into the item's statistics, so they have to exist before the
        // item is paired.
        if (item.StatsObjects() == nullptr) item.EnsureStatistics();
        if (const auto* expression = NodeAs<TSQLSelectItemExpression>(item)) {
            // Other expressions use up no output column: in a, b + 1, c + 1 As x, the item a takes
            // column 0 and x takes column 1.
            if (expression->Alias || NodeAs<TSQLExpressionColumn>(SkipBrackets(expression->Expression.Get())))
                pairing.TakeItem(item);
        } else if (const auto* tableColumns = NodeAs<TSQLSelectItemAllTableColumns>(item)) {
            const TSQLFromSource* source = tableColumns->Table ? tableColumns->Table->Datasource.Get() : nullptr;
            if (source != nullptr) pairing.TakeSource(*source, item);
        } else if (NodeAs<TSQLSelectItemAllColumns>(item) != nullptr && FromClause) {
            pairing.TakeGroup(*FromClause, item);
        }
    }
    return merged + pairing.Added();
}

void TSQLSubQuerySelectExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildSelectPart(builder, format);
    BuildFromPart(builder, format);
    BuildWherePart(builder, format);
    BuildGroupByPart(builder, format);
    BuildHavingPart(builder, format);
    BuildOrderByPart(builder, format);
}

void TSQLSubQuerySelectExpression::BuildSelectPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                                   TastNode* rowLimit) {
    builder.AppendKeyword(u"Select");
    builder.BeginBlock(format.IndentInPart());
    BuildSelectMode(builder, format);
    // The limit follows the mode, as in Select Distinct Top 10 a.
    if (rowLimit != nullptr) {
        builder.RequestSpace(3);
        rowLimit->BuildSQL(builder, format);
    }
    // Either this break or the space that BuildSelectList requests separates the keywords from the
    // list; both depend on the same format flag.
    if (format.NewLineAfterPartKeywords()) builder.NewLine();
    BuildSelectList(builder, format);
    builder.EndBlock();
}

void TSQLSubQuerySelectExpression::BuildSelectMode(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!SelectMode) return;
    builder.RequestSpace(3);
    SelectMode->BuildSQL(builder, format);
}

void TSQLSubQuerySelectExpression::BuildSelectList(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!SelectItems || SelectItems->GetCount() == 0) return;
    if (!format.NewLineAfterPartKeywords()) builder.RequestSpace(3);
    // Owned here and only lent to the list writer, so it must live until the call below returns.
    TastPtr<TastNodeWithList> separator = NewCommaSeparator(Context(), format.SelectListFormat().NewLineAfterItem());
    SelectItems->BuildSQLSeparated(builder, format, separator.get());
}

void TSQLSubQuerySelectExpression::BuildFromPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!FromClause) return;
    BuildMainPart(
        builder, format, 0, [&] { builder.AppendKeyword(u"From"); }, [&] { FromClause->BuildSQL(builder, format); });
}

void TSQLSubQuerySelectExpression::BuildWherePart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Where) return;
    BuildMainPart(
        builder, format, 0, [&] { builder.AppendKeyword(u"Where"); },
        [&] { Where->BuildCondition(builder, format, format.WhereFormat(), 0); });
}

void TSQLSubQuerySelectExpression::BuildGroupByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!GroupBy) return;
    BuildMainPart(
        builder, format, 1, [&] { GroupBy->BuildKeywords(builder); }, [&] { GroupBy->BuildSQL(builder, format); });
}

void TSQLSubQuerySelectExpression::BuildHavingPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Having) return;
    BuildMainPart(
        builder, format, 1, [&] { builder.AppendKeyword(u"Having"); },
        [&] { Having->BuildCondition(builder, format, format.HavingFormat(), 0); });
}

void TSQLSubQuerySelectExpression::BuildOrderByPart(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // No check is needed here, as BuildOrderByClause returns on a null clause.
    BuildOrderByClause(OrderBy.Get(), builder, format);
}

void TSQLSubQuerySelectExpression::BuildOrderByClause(TSQLOrderByClause* orderBy, TSQLBuilder& builder,
                                                      const TSQLBuilderSelectFormat& format) {
    if (orderBy == nullptr) return;
    BuildMainPart(
        builder, format, 1, [&] { orderBy->BuildKeywords(builder); },
        [&] { orderBy->BuildItems(builder, format, &format.OrderByFormat()); });
}

} // namespace velmar

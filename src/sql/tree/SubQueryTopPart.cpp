/*
 * Writes the row limits that stand before the select list, with spaces only between the words, so
 * the caller supplies the space before the clause. WITH TIES and the start position bring their
 * own leading space and leave no trace when they are not set.
 */
#include "sql/tree/SubQueryTopPart.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItem.h"

namespace velmar {

void TSQLSubQueryTopWithTies::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"With");
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Ties");
}

void TSQLSubQueryTopPart::BuildWithTies(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!WithTies) return;
    builder.RequestSpace(3);
    WithTies->BuildSQL(builder, format);
}

void TSQLSubQueryTopRows::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Top");
    builder.RequestSpace(3);
    BuildChildSQL(RowCount.Get(), builder, format, false);
    // The start position comes between the count and the ties, as in Top 10 Starting At 5 With
    // Ties.
    if (StartAt) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Starting");
        builder.RequestSpace(3);
        builder.AppendKeyword(u"At");
        builder.RequestSpace(3);
        StartAt->BuildSQL(builder, format);
    }
    BuildWithTies(builder, format);
}

// Replaces the inherited writer instead of extending it, because Percent has to come before the
// ties: Top 10 Percent With Ties.
void TSQLSubQueryTopPercent::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Top");
    builder.RequestSpace(3);
    BuildChildSQL(RowCount.Get(), builder, format, false);
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Percent");
    BuildWithTies(builder, format);
}

void TSQLSubQueryFirstSkipClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"First");
    if (!FirstCount) return;
    builder.RequestSpace(3);
    FirstCount->BuildSQL(builder, format);
    // With counts 10 and 20 the clause reads First 10 Skip 20.
    if (!SkipCount) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Skip");
    builder.RequestSpace(3);
    SkipCount->BuildSQL(builder, format);
}

} // namespace velmar

/*
 * Writes the DB2-only clauses back as SQL text: the DoBuildSQL methods send their fixed keywords
 * to the builder in order, with a space request between words, and let child nodes write
 * themselves. The two clauses that limit rows share one helper for the count and its Row or Rows,
 * so both follow the same rule for the singular.
 */
#include "dialects/db2/DB2Nodes.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/Token.h"

namespace velmar::db2 {

namespace {

void Space(TSQLBuilder& builder) { builder.RequestSpace(3); }

// The count, a space, and Row for the text 1, Rows for any other text.
void BuildRowCount(TastTokenNumber& count, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    count.BuildSQL(builder, format);
    Space(builder);
    builder.AppendKeyword(count.Text() == u"1" ? u"Row" : u"Rows");
}

} // namespace

void TSQLFetchFirst::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Fetch");
    Space(builder);
    builder.AppendKeyword(u"First");
    Space(builder);
    if (RowCount)
        BuildRowCount(*RowCount, builder, format);
    else
        builder.AppendKeyword(u"Row");
    Space(builder);
    builder.AppendKeyword(u"Only");
}

void TDB2SQLForUpdateClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"For");
    Space(builder);
    builder.AppendKeyword(u"Update");
    // An empty list stands for FOR UPDATE without OF; leaving here keeps a dangling Of out of the
    // text.
    if (GetCount() == 0) return;
    Space(builder);
    builder.AppendKeyword(u"Of");
    Space(builder);
    for (int i = 0; i < GetCount(); ++i) {
        // The comma goes before a column and not after it, so none trails: A and B give For Update
        // Of A, B.
        if (i > 0) {
            builder.AppendSymbol(u",");
            Space(builder);
        }
        GetItem(i)->BuildSQL(builder, format);
    }
}

void TDB2SQLForReadOnlyClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"For");
    Space(builder);
    builder.AppendKeyword(u"Read");
    Space(builder);
    builder.AppendKeyword(u"Only");
}

void TDB2SQLForFetchOnlyClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"For");
    Space(builder);
    builder.AppendKeyword(u"Fetch");
    Space(builder);
    builder.AppendKeyword(u"Only");
}

void TDB2SQLOptimizeForClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Optimize");
    Space(builder);
    builder.AppendKeyword(u"For");
    Space(builder);
    if (RowCount) BuildRowCount(*RowCount, builder, format);
}

void TDB2SQLIsolationClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"With");
    Space(builder);
    if (IsolationLevel) IsolationLevel->BuildSQL(builder, format);
    // Without a lock type the clause ends after the level, as in With UR; a lock type Share after
    // the level RS gives With RS Use And Keep Share Locks.
    if (!LockType) return;
    for (const char16_t* word : {u"Use", u"And", u"Keep"}) {
        Space(builder);
        builder.AppendKeyword(word);
    }
    Space(builder);
    LockType->BuildSQL(builder, format);
    Space(builder);
    builder.AppendKeyword(u"Locks");
}

} // namespace velmar::db2

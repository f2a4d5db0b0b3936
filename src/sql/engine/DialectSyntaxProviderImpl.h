/*
 * Passes the records of a parse entry to a tree builder of the dialect's own type and returns the
 * node it makes. The methods follow one pattern: a Builder is made over the context, its Make
 * method of the matching name reads the records, and the result becomes the returned handle. They
 * keep no state between calls.
 */
#pragma once

// The member definitions of TacDialectSyntaxProvider, for the one source of a dialect's provider that
// instantiates it; that source includes the dialect's tree builder.

#include "sql/engine/DialectSyntaxProvider.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

namespace velmar {

// A provider derived from this class does not link unless some source instantiates the template
// explicitly, because the class header alone gives its virtual members no definition.
template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildSelectStatement(TacBaseSQLContext& context,
                                                                             const TacRecordView& records) const {
    // The builder is a temporary that lives just until the returned handle is formed, so nothing
    // in the finished tree may point back into it.
    return Builder(context).MakeSelectStatement(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildFromObject(TacBaseSQLContext& context,
                                                                        const TacRecordView& records) const {
    return Builder(context).MakeFromObject(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildExpression(TacBaseSQLContext& context,
                                                                        const TacRecordView& records) const {
    // Builder is the dialect's concrete class, so lookup starts there and finds its own
    // MakeExpression ahead of an inherited one.
    return Builder(context).MakeExpression(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildSearchCondition(TacBaseSQLContext& context,
                                                                             const TacRecordView& records) const {
    return Builder(context).MakeSearchCondition(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildSelectItem(TacBaseSQLContext& context,
                                                                        const TacRecordView& records) const {
    return Builder(context).MakeSelectItem(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildDatabaseObject(TacBaseSQLContext& context,
                                                                            const TacRecordView& records) const {
    return Builder(context).MakeDatabaseObject(records);
}

template <class Builder, class Base>
TastNodeHandle TacDialectSyntaxProvider<Builder, Base>::BuildIdentifier(TacBaseSQLContext& context,
                                                                        const TacRecordView& records) const {
    return Builder(context).MakeIdentifier(records);
}

} // namespace velmar

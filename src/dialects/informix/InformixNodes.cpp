/*
 * Copies and writes the Informix expression nodes. Each Assign lets the base class copy first and
 * then takes its own strings, but only from a source of its own class. Each DoBuildSQL adds its
 * text around or before what the base class writes.
 */
#include "dialects/informix/InformixNodes.h"

#include "sql/SQLBuilder.h"

namespace velmar::informix {

void TinfSQLSubstringOperator::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* substring = NodeAs<TinfSQLSubstringOperator>(source)) {
        StartText = substring->StartText;
        EndText = substring->EndText;
    }
}

// For an operand code with StartText 1 and EndText 3 this gives code[1,3]. Both bounds are written
// unconditionally, so both must be set.
void TinfSQLSubstringOperator::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.AppendSymbol(u"[");
    builder.AppendNumber(StartText);
    builder.AppendSymbol(u",");
    builder.AppendNumber(EndText);
    builder.AppendSymbol(u"]");
}

void TinfSQLConctructorExpression::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* constructor = NodeAs<TinfSQLConctructorExpression>(source))
        ConstructorName = constructor->ConstructorName;
}

void TinfSQLConctructorExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(ConstructorName);
    builder.AppendSymbol(u"(");
    // Writes the items between the parentheses added here.
    Inherited::DoBuildSQL(builder, format);
    builder.AppendSymbol(u")");
}

void TinfSQLCollectionSubquery::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* collection = NodeAs<TinfSQLCollectionSubquery>(source)) CollectionName = collection->CollectionName;
}

void TinfSQLCollectionSubquery::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Only the name is added here; unlike the constructor above, this method appends no
    // parentheses around the inherited text.
    builder.AppendKeyword(CollectionName);
    Inherited::DoBuildSQL(builder, format);
}

} // namespace velmar::informix

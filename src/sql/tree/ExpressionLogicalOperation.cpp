/*
 * Turns predicate nodes for IS, IN, BETWEEN, LIKE, OVERLAPS and DISTINCT FROM back into SQL text
 * and copies their plain fields between nodes. The DoBuildSQL methods write left to right into the
 * shared builder, so the order of calls is the order of the words. In the IS and IN families the
 * base class writes the operand and the leading words, Not included, and the subclass adds the
 * rest. Assign lets the inherited version copy its share first, then takes the fields its own
 * class declares.
 */
#include "sql/tree/ExpressionLogicalOperation.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionsList.h"

namespace velmar {

namespace {

// The word, then a space of level 3.
void AppendKeywordSpace(TSQLBuilder& builder, const std::u16string& keyword) {
    builder.AppendKeyword(keyword);
    builder.RequestSpace(3);
}

// A space of level 3, then the word.
void AppendSpaceKeyword(TSQLBuilder& builder, const std::u16string& keyword) {
    // No space is asked for after the word, so the code that writes next has to request its own.
    builder.RequestSpace(3);
    builder.AppendKeyword(keyword);
}

} // namespace

void TSQLExpressionIs::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // Subclasses such as TSQLExpressionIsNull inherit this method, so Negated also passes between
    // two of them; a source outside the IS family leaves it as it was.
    if (const auto* is = NodeAs<TSQLExpressionIs>(source)) Negated = is->Negated;
}

void TSQLExpressionIs::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    AppendSpaceKeyword(builder, u"Is");
    if (Negated) AppendSpaceKeyword(builder, u"Not");
}

void TSQLExpressionIs::BuildIsKeyword(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format,
                                      const std::u16string& keyword) {
    // The qualified name switches off virtual dispatch. A plain DoBuildSQL call would land in the
    // subclass that called this method and recurse without end. For TSQLExpressionIsNull with
    // Negated set the steps give x Is Not, then Null.
    TSQLExpressionIs::DoBuildSQL(builder, format);
    AppendSpaceKeyword(builder, keyword);
}

void TSQLExpressionIsNull::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"Null");
}

void TSQLExpressionIsTrue::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"True");
}

void TSQLExpressionIsFalse::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"False");
}

void TSQLExpressionIsUnknown::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"Unknown");
}

void TSQLExpressionIsNaN::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"NaN");
}

void TSQLExpressionIsEmpty::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"Empty");
}

void TSQLExpressionIsOfType::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* isOfType = NodeAs<TSQLExpressionIsOfType>(source)) TypeKeyword = isOfType->TypeKeyword;
}

void TSQLExpressionIsOfType::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildIsKeyword(builder, format, u"Of");
    builder.RequestSpace(3);
    // With Negated and TypeKeyword set the words come out as x Is Not Of Type, then the bracket;
    // without TypeKeyword the bracket follows Of.
    if (TypeKeyword) AppendKeywordSpace(builder, u"Type");
    builder.AppendSymbol(u"(");
    // The brackets are written even without a list. The separator is a temporary that lives until
    // the end of this statement, so the pointer passed is valid for the whole call.
    if (Types) Types->BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    builder.AppendSymbol(u")");
}

void TSQLExpressionIn::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* in = NodeAs<TSQLExpressionIn>(source)) Negated = in->Negated;
}

void TSQLExpressionIn::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    if (Negated) AppendSpaceKeyword(builder, u"Not");
    AppendSpaceKeyword(builder, u"In");
}

void TSQLExpressionInSet::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Called by its qualified name to get the shared start; a virtual call would come back to this
    // method.
    TSQLExpressionIn::DoBuildSQL(builder, format);
    builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    BuildChildSQL(Values.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void TSQLExpressionInSubQuery::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLExpressionIn::DoBuildSQL(builder, format);
    builder.RequestSpace(3);
    BuildSubQueryInBrackets(Query, builder);
}

void TSQLExpressionBetween::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* between = NodeAs<TSQLExpressionBetween>(source)) Negated = between->Negated;
}

void TSQLExpressionBetween::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    if (Negated) AppendSpaceKeyword(builder, u"Not");
    AppendSpaceKeyword(builder, u"Between");
    builder.RequestSpace(3);
    // The last argument is true only for this child. This method requests no space between the low
    // value and And, while Not and Between get theirs from RequestSpace.
    BuildChildSQL(LowValue.Get(), builder, format, true);
    AppendKeywordSpace(builder, u"And");
    BuildChildSQL(HighValue.Get(), builder, format, false);
}

void TSQLExpressionLikeTemplate::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* like = NodeAs<TSQLExpressionLikeTemplate>(source)) {
        LikeOperator = like->LikeOperator;
        Negated = like->Negated;
    }
}

void TSQLExpressionLikeTemplate::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    builder.RequestSpace(3);
    if (Negated) AppendKeywordSpace(builder, u"Not");
    AppendKeywordSpace(builder, LikeOperator);
    BuildChildSQL(Pattern.Get(), builder, format, false);
    // Escape and its value belong together, so neither is written when there is no escape value.
    if (EscapeValue) {
        AppendSpaceKeyword(builder, u"Escape");
        builder.RequestSpace(3);
        EscapeValue->BuildSQL(builder, format);
    }
}

void TSQLExpressionOverlaps::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Both periods have the same shape, so one lambda writes them. The comma and the brackets are
    // written whatever start and end hold.
    const auto period = [&](TSQLExpressionItem* start, TSQLExpressionItem* end) {
        builder.AppendSymbol(u"(");
        BuildChildSQL(start, builder, format, false);
        builder.AppendSymbol(u",");
        BuildChildSQL(end, builder, format, false);
        builder.AppendSymbol(u")");
    };
    period(FirstStart.Get(), FirstEnd.Get());
    AppendSpaceKeyword(builder, u"Overlaps");
    builder.RequestSpace(3);
    period(SecondStart.Get(), SecondEnd.Get());
}

void TSQLExpressionIsDistinctFrom::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* distinct = NodeAs<TSQLExpressionIsDistinctFrom>(source)) Negated = distinct->Negated;
}

void TSQLExpressionIsDistinctFrom::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildOperand(builder, format);
    AppendSpaceKeyword(builder, u"Is");
    builder.RequestSpace(3);
    // The flag only adds a word between Is and Distinct: x Is Distinct From y becomes x Is Not
    // Distinct From y.
    if (Negated) AppendKeywordSpace(builder, u"Not");
    AppendSpaceKeyword(builder, u"Distinct");
    AppendSpaceKeyword(builder, u"From");
    builder.RequestSpace(3);
    BuildChildSQL(Right.Get(), builder, format, false);
}

} // namespace velmar

/*
 * Builds the nodes of SQL:2003 conditions and value expressions from their parse records. Control
 * descends from MakeExpression through the shared AND, NOT and predicate builders to
 * MakeOwnPredicate, then through the operator ladder to MakePrimary, which leads to constants,
 * calls and EXTRACT. An EXTRACT source comes back to MakeExpression, so the descent is recursive.
 * Keywords and built-in names are written with the texts of SQL2003FixedTexts, while numbers,
 * strings and signs keep their source text.
 */
#include "dialects/sql2003/SQL2003FixedTexts.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/SQLContext.h"
#include "sql/engine/OperatorLadder.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionExpressionsList.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionLogicalCollection.h"
#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionParameter.h"
#include "sql/tree/ExpressionSubQueryOperation.h"
#include "sql/tree/ExpressionTypeCast.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/SQLType.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

// The OR level of the conditions, which the grammar marks %passthrough as it does the levels of the value
// expressions below the predicate (ExpressionAnd and ExpressionNot are read by the generic builders).
int OrLevel(const TacRecordView& view) {
    // Looked up once, from the first record seen, and reused for later ones; this holds because
    // the records passed here come from the same grammar.
    static const int level = TacTreeBuilder::ProductionIndex(view, "Expression");
    return level;
}

const TacOperatorLadder<3>& Ladder(const TacRecordView& view) {
    // Built on first use and then shared. The levels run from the outermost inwards, and
    // MakeValueExpression starts at index 0, so their order must follow the nesting of the
    // grammar's productions.
    static const TacOperatorLadder<3> ladder(
        view, {BinaryLevel("ValueExpression"), BinaryLevel("Term"),
               PrefixLevel("ExpressionOperatorPrefix",
                           PrefixLabelsOf<SQL2003TreeBuilder::Grammar::ExpressionOperatorPrefix>())});
    return ladder;
}

} // namespace

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpression(const TacRecordView& view) const {
    return Descend([&] {
        // A passthrough level leaves no record of its own when it has a single operand. For a = 1
        // the record is therefore already that of a lower level and goes straight on; for a = 1 Or
        // b = 2 the two terms are collected under one TSQLExpressionOr.
        if (view.Production() != OrLevel(view)) return MakeExpressionAnd(view);
        return Collect<TSQLExpressionOr>(view, [&](const TacRecordView& term) { return MakeExpressionAnd(term); });
    });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeOwnPredicate(const TacRecordView& form) const {
    using P = Grammar::Predicate;
    // The shared predicate builder passes on the forms it doesn't handle itself; whatever isn't a
    // lone value expression is taken as OVERLAPS.
    if (form.Decision() == P::Plain) return MakeValueExpression(form.Sub(P::Sole));
    return MakeOverlaps(form.Sub(P::Overlaps));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueExpression(const TacRecordView& view) const {
    // The ladder handles the binary and prefix operators and calls back for each operand beneath
    // them, which is where brackets, constants and calls are read.
    return Ladder(view).Build(*this, view, 0, [&](const TacRecordView& primary) { return MakePrimary(primary); });
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePredicateValue(const TacRecordView& view) const {
    return MakeValueExpression(view);
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakePrimary(const TacRecordView& view) const {
    return Primary(view, "Primary", &SQL2003TreeBuilder::MakeExpressionFunction,
                   &SQL2003TreeBuilder::MakeValueFunction);
}

// Numbers, NULL, a string, a typed string, an interval, the truth values, and the value keywords (built-in
// names), one with a type name after it.
TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionConstant(const TacRecordView& view) const {
    TastPtr<TSQLExpressionConstant> constant = New<TSQLExpressionConstant>();
    using P = Grammar::ExpressionConstant;
    const TacRecordView branch = view.Construct(P::Kind);
    const int alternative = branch.Decision();
    switch (alternative) {
    case P::Integer:
    // The digits are copied, not converted, so 1.50 keeps its trailing zero and a long number
    // loses no precision.
    case P::Real: constant->AddNumber(std::u16string(branch.Text(P::Word))); break;
    case P::String: constant->Add(MakeTokenString(branch.Sub(P::Text))); break;
    case P::Date:
    case P::Time:
    case P::Timestamp:
        // Date '2003-01-31' becomes a keyword, a space and a string token; the string's content is
        // not checked as a date here.
        constant->AddKeyword(SQL2003FixedTexts()[branch.Token(P::Word)]);
        constant->AddSpace(2);
        constant->Add(MakeTokenString(branch.Sub(P::Typed)));
        break;
    case P::Interval: MakeIntervalLiteral(branch.Sub(P::Literal), *constant); break;
    case P::Null:
    case P::True:
    case P::False:
    case P::Unknown: constant->AddKeyword(SQL2003FixedTexts()[branch.Token(P::Word)]); break;
    // Takes the value keywords, so an alternative added to the grammar lands here as a built-in
    // name unless it gets a case of its own.
    default:
        constant->AddBuiltin(SQL2003FixedTexts()[branch.Token(P::Word)]);
        // Only this alternative has a TypeName to read.
        if (alternative == P::ForType) {
            constant->AddSpace(2);
            constant->Add(MakeQualifiedName(branch.Sub(P::TypeName)));
        }
        break;
    }
    return constant;
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExpressionFunction(const TacRecordView& view) const {
    return CallWithBuiltinNames<Grammar::ExpressionFunction>(view);
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeValueFunction(const TacRecordView& view) const {
    return MakeExtract(view.Sub(Grammar::ValueFunction::Extract));
}

TastPtr<TSQLExpressionItem> SQL2003TreeBuilder::MakeExtract(const TacRecordView& view) const {
    TastPtr<TastNodeWithList> nodes = New<TastNodeWithList>();
    using P = Grammar::Extract;
    // Extract(Year From d) is laid out piece by piece in writing order: built-in name, bracket,
    // field, From, source, bracket. Since the list is the node's whole content, a piece left out
    // here would be missing from the expression.
    nodes->AddBuiltin(SQL2003FixedTexts()[view.Token(P::Word)]);
    nodes->AddSymbol(u"(");
    nodes->AddNode(MakeExtractField(view.Sub(P::Field)));
    nodes->AddSpace(2);
    nodes->AddKeyword(u"From");
    nodes->AddSpace(2);
    nodes->AddNode(MakeExpression(view.Sub(P::Source)));
    nodes->AddSymbol(u")");
    return NodesExpression(std::move(nodes));
}

TastPtr<TastToken> SQL2003TreeBuilder::MakeExtractField(const TacRecordView& view) const {
    // Reading the first token rather than a labelled one lets this method serve several field
    // productions whose labels may differ.
    return NewToken<TastTokenKeyword>(Context(), SQL2003FixedTexts()[FirstToken(view)]);
}

TastPtr<TSQLQualifiedName> SQL2003TreeBuilder::MakeBuiltinFunctionName(const TacRecordView& view) const {
    TastPtr<TSQLQualifiedName> name = New<TSQLQualifiedName>();
    // Added as a built-in rather than as an identifier, so the name takes its fixed text and not
    // the spelling in the query.
    name->AddBuiltin(SQL2003FixedTexts()[FirstToken(view)]);
    return name;
}

void SQL2003TreeBuilder::MakeIntervalLiteral(const TacRecordView& view, TSQLExpressionConstant& constant) const {
    constant.AddKeyword(u"Interval");
    constant.AddSpace(2);
    using P = Grammar::IntervalLiteral;
    // No space follows the sign, so it stands directly before the string: Interval -'1' Day.
    if (view.Taken(P::Sign)) constant.AddSymbol(std::u16string(FirstToken(view.Construct(P::Sign)).Text));
    constant.Add(MakeTokenString(view.Sub(P::Text)));
    constant.AddSpace(2);
    // The qualifier gets a list of its own, because MakeTypeItems fills a node list and not a
    // constant. It puts no space before its first item, which is why the space is added to the
    // constant beforehand.
    TastPtr<TastNodeWithList> qualifier = New<TastNodeWithList>();
    MakeTypeItems(view.Sub(P::Qualifier), *qualifier);
    constant.Add(std::move(qualifier));
}

} // namespace velmar

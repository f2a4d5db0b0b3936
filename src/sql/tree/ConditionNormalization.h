#pragma once

#include "sql/tree/NodeBase.h"

namespace velmar {

class TSQLExpressionItem;
class TSQLExpressionOperatorBinary;

// How the query builder's criteria grid reads conditions and writes them back. The routines that take a
// TastPtr take the expression over and hand back what the caller owns afterwards.

// The innermost expression below any number of brackets; the expression itself when it is not bracketed.
TSQLExpressionItem* SkipBrackets(TSQLExpressionItem* expression);
// As SkipBrackets, but the innermost expression is detached and returned. Afterwards the caller owns both:
// expression keeps the emptied bracket chain, or is null when it was not bracketed.
TastPtr<TSQLExpressionItem> ExtractFromBrackets(TastPtr<TSQLExpressionItem>& expression);
// The binary operation below the brackets, or null when there is none.
TSQLExpressionOperatorBinary* GetBracketedBinaryOperator(TSQLExpressionItem* expression);
// Undoes the x = True / x = False criteria of the grid where x is a condition: x, and NOT x.
TastPtr<TSQLExpressionItem> ReplaceBooleanComparisons(TastPtr<TSQLExpressionItem> expression);
// Removes double negations, pushes NOT into AND/OR collections, merges nested collections of the same kind
// and drops the brackets the condition writer would add again; null when nothing is left.
TastPtr<TSQLExpressionItem> NormalizeLogicalExpression(TastPtr<TSQLExpressionItem> expression);
// NormalizeLogicalExpression of the expression without its outer brackets.
TastPtr<TSQLExpressionItem> NormalizeCondition(TastPtr<TSQLExpressionItem> expression);

} // namespace velmar

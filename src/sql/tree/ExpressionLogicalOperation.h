/*
 * Declares SQL predicate nodes, all built on one base class that reports them as conditions. The
 * left operand comes from TSQLExpressionOperation, and with it the criteria handling: removing,
 * filling and reporting that operand. The classes add their own children, flags and the words they
 * write. TSQLExpressionIs and TSQLExpressionIn write a shared beginning that their subclasses
 * complete, while the other predicates write their whole text themselves.
 */
#pragma once

#include "sql/tree/ExpressionOperation.h"

#include <string>

namespace velmar {

class TastNodeWithList;

// A predicate on its operand: always a condition.
class TSQLExpressionLogicalOperation : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TSQLExpressionLogicalOperation, TSQLExpressionOperation)

    bool IsCondition() const override { return true; }

protected:
    // Protected, so other code obtains nodes through a factory such as NewNode instead of calling
    // a constructor.
    explicit TSQLExpressionLogicalOperation(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// operand IS [NOT], completed by the subclasses.
class TSQLExpressionIs : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionIs, TSQLExpressionLogicalOperation)

    bool Negated = false;

    // Carries Negated over; the predicates made by the macro below add no fields and so need no
    // Assign of their own.
    void Assign(const TastNodeBase& source) override;
    // Stops after Is or Is Not without requesting a trailing space, so a subclass has to request
    // one before its own word.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIs(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
    // IS [NOT] followed by the keyword.
    void BuildIsKeyword(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format, const std::u16string& keyword);
};

// Declares one predicate class with no fields of its own. The body stops at the closing brace, so
// a use needs its own semicolon. Only the declaration of DoBuildSQL is generated: a new predicate
// also needs a definition in the .cpp file, which passes its word to BuildIsKeyword, or linking
// fails.
#define VELMAR_IS_PREDICATE(ClassName)                                                                                 \
    class ClassName : public TSQLExpressionIs {                                                                        \
        VELMAR_NODE_CLASS(ClassName, TSQLExpressionIs)                                                                 \
        void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;                         \
                                                                                                                       \
    protected:                                                                                                         \
        explicit ClassName(TacBaseSQLContext& context) : TSQLExpressionIs(context) {}                                  \
    }

// IS [NOT] NULL, TRUE, FALSE, UNKNOWN, NAN, EMPTY.
VELMAR_IS_PREDICATE(TSQLExpressionIsNull);
VELMAR_IS_PREDICATE(TSQLExpressionIsTrue);
VELMAR_IS_PREDICATE(TSQLExpressionIsFalse);
VELMAR_IS_PREDICATE(TSQLExpressionIsUnknown);
VELMAR_IS_PREDICATE(TSQLExpressionIsNaN);
VELMAR_IS_PREDICATE(TSQLExpressionIsEmpty);

#undef VELMAR_IS_PREDICATE

// IS [NOT] OF [TYPE] (type, ...).
class TSQLExpressionIsOfType : public TSQLExpressionIs {
    VELMAR_NODE_CLASS(TSQLExpressionIsOfType, TSQLExpressionIs)

    // OF TYPE rather than OF.
    bool TypeKeyword = false;
    // Without a list the brackets are still written, with nothing between them.
    TastChild<TastNodeWithList> Types{*this, StaticClass()};

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIsOfType(TacBaseSQLContext& context) : TSQLExpressionIs(context) {}
};

// operand [NOT] IN, completed by the subclasses.
class TSQLExpressionIn : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionIn, TSQLExpressionLogicalOperation)

    bool Negated = false;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIn(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
};

// x [NOT] IN (1, 2).
class TSQLExpressionInSet : public TSQLExpressionIn {
    VELMAR_NODE_CLASS(TSQLExpressionInSet, TSQLExpressionIn)

    TastChild<TSQLExpressionsList> Values{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionInSet(TacBaseSQLContext& context) : TSQLExpressionIn(context) {}
};

// x [NOT] IN (sub-query).
class TSQLExpressionInSubQuery : public TSQLExpressionIn {
    VELMAR_NODE_CLASS(TSQLExpressionInSubQuery, TSQLExpressionIn)

    TastChild<TSQLSubSelectStatement> Query{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionInSubQuery(TacBaseSQLContext& context) : TSQLExpressionIn(context) {}
};

// x [NOT] BETWEEN low AND high.
class TSQLExpressionBetween : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionBetween, TSQLExpressionLogicalOperation)

    bool Negated = false;
    // The bounds are outside the criteria handling, which touches only the inherited operand. For
    // x Between 1 And 5, RemoveOperand with x clears the left side, and FillMissingOperand with y
    // then gives y Between 1 And 5.
    TastChild<TSQLExpressionItem> LowValue{*this, StaticClass()};
    TastChild<TSQLExpressionItem> HighValue{*this, StaticClass()};

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionBetween(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
};

// x [NOT] LIKE pattern [ESCAPE value]; LikeOperator holds the operator word(s) as written (LIKE and the
// dialects' variants).
class TSQLExpressionLikeTemplate : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionLikeTemplate, TSQLExpressionLogicalOperation)

    std::u16string LikeOperator;
    // Written as a separate word before LikeOperator, so the operator text itself has to stay
    // without Not; otherwise the word would appear twice.
    bool Negated = false;
    TastChild<TSQLExpressionItem> Pattern{*this, StaticClass()};
    TastChild<TSQLExpressionItem> EscapeValue{*this, StaticClass()};

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionLikeTemplate(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
};

// (start, end) OVERLAPS (start, end); the inherited operand is not written.
class TSQLExpressionOverlaps : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionOverlaps, TSQLExpressionLogicalOperation)

    TastChild<TSQLExpressionItem> FirstStart{*this, StaticClass()};
    // None of the four values is reached by the inherited RemoveOperand or FillMissingOperand, so
    // the code that builds the node has to set them.
    TastChild<TSQLExpressionItem> FirstEnd{*this, StaticClass()};
    TastChild<TSQLExpressionItem> SecondStart{*this, StaticClass()};
    TastChild<TSQLExpressionItem> SecondEnd{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionOverlaps(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
};

// x IS [NOT] DISTINCT FROM y.
class TSQLExpressionIsDistinctFrom : public TSQLExpressionLogicalOperation {
    VELMAR_NODE_CLASS(TSQLExpressionIsDistinctFrom, TSQLExpressionLogicalOperation)

    bool Negated = false;
    // FillMissingOperand is not passed on to this side, in contrast to
    // TSQLExpressionOperatorBinary, so a gap inside y stays as it is.
    TastChild<TSQLExpressionItem> Right{*this, StaticClass()};

    // Negated is copied here because this class does not derive from TSQLExpressionIs, although
    // its text also starts with Is; code that looks for TSQLExpressionIs nodes does not find it.
    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionIsDistinctFrom(TacBaseSQLContext& context) : TSQLExpressionLogicalOperation(context) {}
};

} // namespace velmar

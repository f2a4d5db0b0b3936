#pragma once

#include "sql/tree/NodeBase.h"

#include <cstdint>

namespace velmar {

class TastTokenIdentifier;
class TMYSQLSelectIntoFile;
class TSQLLimit;

// The SELECT options, in the order they are written; a set of them is kept as one byte, bit i for option i.
enum class TMYSQLSelectOption : std::uint8_t {
    HighPriority,
    StraightJoin,
    SmallResult,
    BigResult,
    BufferResult,
    Cache,
    NoCache,
    CalcFoundRows,
};

enum class TMYSQLLockMode : std::uint8_t { None, ForUpdate, LockInShareMode };

// The clauses of a MySQL SELECT block the common tree has no place for; it writes the whole block with them
// in place.
class TMYSQLSubQuerySelectExpressionExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMYSQLSubQuerySelectExpressionExtender, TastExtender)

    TastChild<TMYSQLSelectIntoFile> IntoClause{*this, StaticClass()};
    // A TSQLLimit, TSQLOffsetLimit or TSQLLimitOffset.
    TastChild<TSQLLimit> LimitClause{*this, StaticClass()};
    // What follows PROCEDURE.
    TastChild<TastNode> ProcedureClause{*this, StaticClass()};
    std::uint8_t Options = 0;
    TMYSQLLockMode LockMode = TMYSQLLockMode::None;

    bool HasOption(TMYSQLSelectOption option) const { return (Options & Bit(option)) != 0; }
    void SetOption(TMYSQLSelectOption option, bool value) {
        Options = static_cast<std::uint8_t>(value ? (Options | Bit(option)) : (Options & ~Bit(option)));
    }

    void Assign(const TastNodeBase& source) override;
    // Raises EInvalidCast for a node that is not a SELECT block.
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMYSQLSubQuerySelectExpressionExtender(TacBaseSQLContext& context) : TastExtender(context) {}

private:
    static std::uint8_t Bit(TMYSQLSelectOption option) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(option));
    }
};

// GROUP BY ... WITH ROLLUP.
class TMYSQLGroupByListExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMYSQLGroupByListExtender, TastExtender)

    bool WithRollup = false;

    void Assign(const TastNodeBase& source) override;
    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMYSQLGroupByListExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

// A character-set introducer before a string literal (_utf8'text') and a COLLATE after it.
class TMYSQLastTokenStringExtender : public TastExtender {
    VELMAR_NODE_CLASS(TMYSQLastTokenStringExtender, TastExtender)

    TastChild<TastTokenIdentifier> CharsetIntroducer{*this, StaticClass()};
    TastChild<TastTokenIdentifier> Collation{*this, StaticClass()};

    void BuildSQLForNode(TastNode& node, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TMYSQLastTokenStringExtender(TacBaseSQLContext& context) : TastExtender(context) {}
};

} // namespace velmar

#pragma once

#include "sql/engine/TreeBuilder.h"

#include <array>
#include <string_view>

namespace velmar {

// The conditions most grammars write alike: Or = And { OR And }, And = Not { AND Not }, Not = { NOT } predicate,
// each level marked %passthrough, by the names of their productions in the grammar of the record it is made from
// and the names of the NOT production.
class TacConditionLadder {
public:
    TacConditionLadder(const TacRecordView& view, const std::array<std::string_view, 3>& productions,
                       const TacPrefixLabels& notLabels)
        : levels_{TacTreeBuilder::ProductionIndex(view, productions[0]),
                  TacTreeBuilder::ProductionIndex(view, productions[1]),
                  TacTreeBuilder::ProductionIndex(view, productions[2])},
          not_(notLabels) {}

    // The condition the record stands for, its predicates read by `predicate`, on a fresh stack where needed.
    template <class Predicate>
    TastPtr<TSQLExpressionItem> Build(const TacTreeBuilder& builder, const TacRecordView& view,
                                      Predicate&& predicate) const {
        return TacTreeBuilder::Descend([&] { return builder.ConditionChain(view, levels_, not_, predicate); });
    }

private:
    TacTreeBuilder::ConditionLevels levels_;
    TacPrefixLabels not_;
};

// The conditions of a grammar that names them SearchCondition, ExpressionAnd and ExpressionNot.
template <class G>
const TacConditionLadder& StandardConditions(const TacRecordView& view) {
    static const TacConditionLadder ladder(view, {"SearchCondition", "ExpressionAnd", "ExpressionNot"},
                                           PrefixLabelsOf<typename G::ExpressionNot>());
    return ladder;
}

// One level of the operators' precedence ladder below the conditions, as a grammar names its production:
// Wrapped, a production that holds one lower level as Value (Expression = AdditiveExpression:Value); Binary,
// operands of the next level with an operator token between two (a + b - c); Prefix, signs before an operand,
// read by the names of a prefix production.
struct TacLadderLevel {
    enum class Form { Wrapped, Binary, Prefix };
    std::string_view Production;
    Form Kind = Form::Binary;
    TacItemLabel Value{};
    TacPrefixLabels Prefix{};
};

constexpr TacLadderLevel WrappedLevel(std::string_view production, TacItemLabel value) {
    return {production, TacLadderLevel::Form::Wrapped, value, {}};
}
constexpr TacLadderLevel BinaryLevel(std::string_view production) {
    return {production, TacLadderLevel::Form::Binary, {}, {}};
}
constexpr TacLadderLevel PrefixLevel(std::string_view production, TacPrefixLabels prefix) {
    return {production, TacLadderLevel::Form::Prefix, {}, prefix};
}

// A dialect's ladder, top level first, with the indices of its productions in the grammar of the record it is
// made from. Every level is marked %passthrough in the grammar, so the record of any lower level may stand for
// a higher one; the builder tells them apart by their productions.
template <std::size_t N>
class TacOperatorLadder {
public:
    TacOperatorLadder(const TacRecordView& view, const std::array<TacLadderLevel, N>& levels) : levels_(levels) {
        for (std::size_t i = 0; i < N; ++i) indices_[i] = TacTreeBuilder::ProductionIndex(view, levels[i].Production);
    }

    // The operand that the record stands for, from level `from` down: each level the record is builds its
    // operands from the levels below it; a record of none of them is the bottom's, the primary the ladder
    // ends in.
    template <class Bottom>
    TastPtr<TSQLExpressionItem> Build(const TacTreeBuilder& builder, const TacRecordView& view, std::size_t from,
                                      Bottom&& bottom) const {
        for (std::size_t level = from; level < N; ++level) {
            if (view.Production() != indices_[level]) continue;
            const auto below = [&](const TacRecordView& operand) { return Build(builder, operand, level + 1, bottom); };
            const TacLadderLevel& step = levels_[level];
            switch (step.Kind) {
            case TacLadderLevel::Form::Wrapped: return below(view.Sub(step.Value));
            case TacLadderLevel::Form::Binary: return builder.BinaryChain(view, below);
            case TacLadderLevel::Form::Prefix: return builder.PrefixChain(view, step.Prefix, below);
            }
        }
        return bottom(view);
    }

private:
    std::array<TacLadderLevel, N> levels_;
    std::array<int, N> indices_{};
};

// The ladder of the grammars G (GrammarNames.h of a dialect) that write the arithmetic levels under these names:
// Expression = AdditiveExpression:Value, AdditiveExpression and MultiplicativeExpression of binary operators, and
// the signs of ExpressionOperatorPrefix before the primary.
template <class G>
const TacOperatorLadder<4>& ArithmeticLadder(const TacRecordView& view) {
    static const TacOperatorLadder<4> ladder(
        view, {WrappedLevel("Expression", G::Expression::Value), BinaryLevel("AdditiveExpression"),
               BinaryLevel("MultiplicativeExpression"),
               PrefixLevel("ExpressionOperatorPrefix", PrefixLabelsOf<typename G::ExpressionOperatorPrefix>())});
    return ladder;
}

} // namespace velmar

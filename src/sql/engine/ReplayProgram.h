#pragma once

#include <cstdint>
#include <vector>

namespace velmar {

struct TacGrammarElement;
struct TacProduction;

// The rules of a grammar flattened into one array of small steps for the replay of a winning path. A walk
// over it stays within a few kilobytes, where the rule elements with their look-ahead sets spread over a
// hundred.
struct TacReplayProgram {
    struct Step {
        enum class Type : std::uint8_t { End, Token, Production, Option, Repetition, Alternatives };
        Type What;
        std::uint8_t Level; // for a production, whether its rule is a sole level (kSoleProduction, ...)
        union {
            std::int16_t Construct; // the construct's number within its production
            // A production's first step, here as well as in BodyOf: a descent through the productions then loads
            // one step after another instead of a step and then its production's body. Below kMaxSteps.
            std::uint16_t Body;
        };
        // A production's index; an option's or repetition's first body step; for alternatives, where their
        // branches begin in Branches.
        std::uint32_t Target;
    };

    // Records name a construct by its step in 16 bits.
    static constexpr std::size_t kMaxSteps = 65536;

    TacReplayProgram() = default;
    // Raises EacGrammarError for a grammar of more than kMaxSteps steps.
    explicit TacReplayProgram(const std::vector<TacProduction>& productions);

    // Each body, of a production, an option, a repetition or a branch, is a run of steps ending with End.
    std::vector<Step> Steps;
    std::vector<std::uint32_t> BodyOf; // per production, its first step
    std::vector<std::uint8_t> PassThrough; // per production, 1 where the grammar marks it %passthrough
    // Per production, 1 where its rule can hold the production again, through the rules of the productions it
    // holds: a nesting's levels.
    std::vector<std::uint8_t> Nests;
    // Per step, 1 for alternatives that begin the rule of a production marked %passthrough (the grammar allows
    // nothing but options and repetitions after them).
    std::vector<std::uint8_t> PassThroughBranches;
    // Per step, the number of steps from it to the End of its body where they are all options and repetitions,
    // else kNoOptionalTail.
    std::vector<std::uint16_t> OptionalTail;
    static constexpr std::uint16_t kNoOptionalTail = 0xFFFF;
    // Per step where a record goes on after its one item, whether it may pass that on: in the rule of a
    // production marked %passthrough, the step's OptionalTail (the decisions 0 that leave the rest out); the End
    // of a branch of the alternatives that begin such a rule, kPassOnBranch; else kNoOptionalTail.
    std::vector<std::uint16_t> PassOnTail;
    static constexpr std::uint16_t kPassOnBranch = 0xFFFE;
    std::vector<std::uint32_t> Branches; // the first step of each branch of each alternatives
    // Per branch, 1 where it holds one production alone and its alternatives begin the rule of a production
    // marked %passthrough: the branch leaves no record of its own.
    std::vector<std::uint8_t> SoleBranches;
    // What a production step's Level tells of the rule of its production, where that is marked %passthrough and
    // holds one element alone: the production always passes its one sub-production on (kSoleProduction), or it
    // does where the branch taken holds one production alone (kSoleAlternatives).
    static constexpr std::uint8_t kNoSoleLevel = 0;
    static constexpr std::uint8_t kSoleProduction = 1;
    static constexpr std::uint8_t kSoleAlternatives = 2;
    std::vector<std::uint32_t> Length; // per step that begins a body, the body's number of elements
    std::vector<const TacGrammarElement*> Elements; // per step, its element, for the decision trace
};

} // namespace velmar

#pragma once

#include "sql/engine/ParserTuning.h"

#include <string>
#include <vector>

namespace velmar::test {

// A pruning of the engine that may be switched off without changing any answer of the engine.
struct EngineSwitch {
    const char* Name;
    bool TacParserTuning::*Member;
};

inline const std::vector<EngineSwitch>& EngineSwitches() {
    static const std::vector<EngineSwitch> switches = {
        {"MergeSameTokenIndex", &TacParserTuning::MergeSameTokenIndex},
        {"PruneExits", &TacParserTuning::PruneExits},
        {"LeaveAtOnce", &TacParserTuning::LeaveAtOnce},
        {"PickSoleBranch", &TacParserTuning::PickSoleBranch},
        {"LookPastFirstItem", &TacParserTuning::LookPastFirstItem},
        {"CloseBodies", &TacParserTuning::CloseBodies},
        {"CloseRereadingBranches", &TacParserTuning::CloseRereadingBranches},
        {"MemoizeFailures", &TacParserTuning::MemoizeFailures},
        {"RememberProductions", &TacParserTuning::RememberProductions},
        {"CollapseChains", &TacParserTuning::CollapseChains},
        {"ReuseReplays", &TacParserTuning::ReuseReplays},
        {"DescendAtOnce", &TacParserTuning::DescendAtOnce},
        {"MemoOnlyDescentTops", &TacParserTuning::MemoOnlyDescentTops},
        {"ClimbAtOnce", &TacParserTuning::ClimbAtOnce},
        {"RuleOutBranches", &TacParserTuning::RuleOutBranches},
        {"LookPastRuns", &TacParserTuning::LookPastRuns},
        {"CloseUnfollowedBranches", &TacParserTuning::CloseUnfollowedBranches},
        {"SkipLevels", &TacParserTuning::SkipLevels},
    };
    return switches;
}

// The prunings switched off in one run of the engine.
struct EngineConfiguration {
    std::string Name;
    std::vector<const EngineSwitch*> Off;

    // The default tuning with the switches of the configuration off.
    TacParserTuning Tuning() const {
        TacParserTuning tuning;
        for (const EngineSwitch* s : Off) tuning.*(s->Member) = false;
        return tuning;
    }
    bool Has(bool TacParserTuning::*member) const {
        for (const EngineSwitch* s : Off)
            if (s->Member == member) return true;
        return false;
    }
};

// Every pruning on, every pruning off, and each one off alone: a pruning that is only wrong together with
// another one shows in the run without it.
inline const std::vector<EngineConfiguration>& EngineConfigurations() {
    static const std::vector<EngineConfiguration> configurations = [] {
        std::vector<EngineConfiguration> list{{"every pruning", {}}, {"no pruning", {}}};
        for (const EngineSwitch& s : EngineSwitches()) {
            list[1].Off.push_back(&s);
            list.push_back({std::string("without ") + s.Name, {&s}});
        }
        return list;
    }();
    return configurations;
}

} // namespace velmar::test

#pragma once

#include "sql/BaseParser.h"

#include <string>
#include <vector>

namespace velmar::test {

// A pruning of the engine that may be switched off without changing any answer of the engine.
struct EngineSwitch {
    const char* Name;
    bool TacBaseParser::*Member;
};

inline const std::vector<EngineSwitch>& EngineSwitches() {
    static const std::vector<EngineSwitch> switches = {
        {"MergeSameTokenIndex", &TacBaseParser::MergeSameTokenIndex},
        {"PruneExits", &TacBaseParser::PruneExits},
        {"LeaveAtOnce", &TacBaseParser::LeaveAtOnce},
        {"PickSoleBranch", &TacBaseParser::PickSoleBranch},
        {"LookPastFirstItem", &TacBaseParser::LookPastFirstItem},
        {"CloseBodies", &TacBaseParser::CloseBodies},
        {"CloseRereadingBranches", &TacBaseParser::CloseRereadingBranches},
        {"MemoizeFailures", &TacBaseParser::MemoizeFailures},
        {"RememberProductions", &TacBaseParser::RememberProductions},
        {"CollapseChains", &TacBaseParser::CollapseChains},
        {"ReuseReplays", &TacBaseParser::ReuseReplays},
        {"DescendAtOnce", &TacBaseParser::DescendAtOnce},
        {"MemoOnlyDescentTops", &TacBaseParser::MemoOnlyDescentTops},
        {"ClimbAtOnce", &TacBaseParser::ClimbAtOnce},
        {"RuleOutBranches", &TacBaseParser::RuleOutBranches},
        {"LookPastRuns", &TacBaseParser::LookPastRuns},
        {"CloseUnfollowedBranches", &TacBaseParser::CloseUnfollowedBranches},
        {"SkipLevels", &TacBaseParser::SkipLevels},
    };
    return switches;
}

// The prunings switched off in one run of the engine.
struct EngineConfiguration {
    std::string Name;
    std::vector<const EngineSwitch*> Off;

    void Apply(TacBaseParser& parser) const {
        for (const EngineSwitch* s : Off) parser.*(s->Member) = false;
    }
    bool Has(bool TacBaseParser::*member) const {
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

#pragma once

#include <memory>
#include <vector>

namespace velmar {

struct TacProduction;

// One production of the winning parse as the replay found it: its tokens and sub-productions in text order,
// and the decision of every construct it passed, in the order they were made.
struct TacConcreteNode {
    struct Item {
        int TokenIndex = -1; // -1 when the item is a sub-production
        std::unique_ptr<TacConcreteNode> Node;
    };
    struct Choice {
        int Construct; // the construct's number within the production, from 1
        int Decision;
    };

    int Production = -1;
    const TacProduction* Rule = nullptr;
    std::vector<Item> Items;
    std::vector<Choice> Choices;
};

} // namespace velmar

#pragma once

#include <memory>

namespace velmar {

class TastNodeBase;
class TacBaseSQLContext;

// What the tree knows of a node or extender class at run time: its name, its parent class and how to make
// one in a context. Every node and extender class has exactly one, so classes compare by address.
struct TastNodeClass {
    using Factory = std::unique_ptr<TastNodeBase> (*)(TacBaseSQLContext& context);

    const char* Name;
    const TastNodeClass* Parent;
    Factory Create;

    // The number of parent steps from this class to ancestor (0 for the class itself), or -1 when ancestor
    // is not among them.
    int DistanceTo(const TastNodeClass& ancestor) const {
        int distance = 0;
        for (const TastNodeClass* c = this; c != nullptr; c = c->Parent, ++distance)
            if (c == &ancestor) return distance;
        return -1;
    }
    bool InheritsFrom(const TastNodeClass& ancestor) const { return DistanceTo(ancestor) >= 0; }
};

} // namespace velmar

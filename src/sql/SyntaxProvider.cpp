#include "sql/SyntaxProvider.h"

#include "rtl/Exception.h"

namespace velmar {

TacBaseSyntaxProvider::TacBaseSyntaxProvider(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}

void TacBaseSyntaxProvider::RegisterExtender(const TastNodeClass& nodeClass, const TastNodeClass& extenderClass) {
    if (FindExtenderClass(nodeClass, false) != nullptr)
        throw Exception(std::string("Extender for \"") + nodeClass.Name + "\" already registered!");
    extenders_.push_back({&nodeClass, &extenderClass});
}

const TastNodeClass* TacBaseSyntaxProvider::FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const {
    const TastNodeClass* best = nullptr;
    int bestDistance = -1;
    for (const ExtenderEntry& entry : extenders_) {
        const int distance = nodeClass.DistanceTo(*entry.NodeClass);
        if (distance < 0 || (distance > 0 && !inherited)) continue;
        if (best == nullptr || distance < bestDistance) {
            best = entry.ExtenderClass;
            bestDistance = distance;
        }
    }
    return best;
}

void TacBaseSyntaxProvider::SetIdentCaseSens(TacIdentCaseSensitivity value) {
    if (GetIdentCaseSens() == value) return;
    identCaseSens_ = value;
    Changed();
}

} // namespace velmar

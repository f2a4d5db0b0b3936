/*
 * Keeps one process-wide list that maps a form class name to a test of the objects the form edits
 * and to the function that makes it. Every operation takes the same lock and searches the list
 * from front to back. Names stay unique because registering a known name overwrites its entry.
 */
#include "sql/PropertiesFormRegistry.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace velmar {

namespace {

struct Registration {
    std::u16string Name;
    TacPropertiesFormEdits Edits;
    TacQBPropertiesFormClass Make;
};

struct Registrations {
    std::mutex Lock;
    std::vector<Registration> List;

    std::vector<Registration>::iterator Named(std::u16string_view name) {
        return std::find_if(List.begin(), List.end(), [&](const Registration& r) { return r.Name == name; });
    }
};

// A local static is built on the first call, so code that registers during static initialisation
// of another source file still finds a constructed list.
Registrations& GetRegistrations() {
    static Registrations registrations;
    return registrations;
}

} // namespace

void TacPropertiesFormRegistry::Register(std::u16string_view formClassName, TacPropertiesFormEdits edits,
                                         TacQBPropertiesFormClass make) {
    Registrations& registrations = GetRegistrations();
    const std::lock_guard guard(registrations.Lock);
    const auto at = registrations.Named(formClassName);
    if (at != registrations.List.end()) {
        at->Edits = edits;
        at->Make = make;
    } else {
        registrations.List.push_back({std::u16string(formClassName), edits, make});
    }
}

void TacPropertiesFormRegistry::Unregister(std::u16string_view formClassName) {
    Registrations& registrations = GetRegistrations();
    const std::lock_guard guard(registrations.Lock);
    const auto at = registrations.Named(formClassName);
    if (at != registrations.List.end()) registrations.List.erase(at);
}

// The order of the names passed in decides, not the order of registration. A name that is
// registered but whose test refuses the object is passed over, and the next name is tried.
TacQBPropertiesFormClass TacPropertiesFormRegistry::Find(TacQueryBuilderControlOwner& object,
                                                         std::initializer_list<std::u16string_view> formClassNames) {
    Registrations& registrations = GetRegistrations();
    // The lock is held while Edits runs, so a test must not call back into the registry: the mutex
    // is not recursive.
    const std::lock_guard guard(registrations.Lock);
    for (std::u16string_view name : formClassNames) {
        const auto at = registrations.Named(name);
        if (at != registrations.List.end() && at->Edits(object)) return at->Make;
    }
    return nullptr;
}

} // namespace velmar

#pragma once

#include <string>

namespace velmar {

// Marks a virtual object or field as being written as its expression for as long as the guard lives. An
// expression that refers to itself, directly or through other virtual names, finds its mark taken and is
// written by its name instead, so that writing ends.
class TacExpansionGuard {
public:
    // The owner and name say what is expanded: a virtual object by itself, a virtual field by its datasource
    // and its name.
    TacExpansionGuard(const void* owner, std::u16string name);
    ~TacExpansionGuard();
    TacExpansionGuard(const TacExpansionGuard&) = delete;
    TacExpansionGuard& operator=(const TacExpansionGuard&) = delete;

    // False when the same was already being expanded further out.
    bool Entered() const { return entered_; }

private:
    bool entered_;
};

} // namespace velmar

#pragma once

#include <string>

namespace velmar::test {

// What one parse came to, in the engine's terms: accepted with the winner's decision trace, or rejected with
// the index of the unexpected token.
struct ParseOutcome {
    bool Accepted = false;
    std::string Trace;
    int ErrorIndex = -1;

    bool operator==(const ParseOutcome&) const = default;
    std::string Describe() const {
        return Accepted ? "accepted: " + Trace : "rejected at token " + std::to_string(ErrorIndex);
    }
};

} // namespace velmar::test

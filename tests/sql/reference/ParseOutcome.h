#pragma once

#include <string>

namespace velmar::test {

// What one parse came to, in the engine's terms: accepted with the winner's decision trace, or rejected with
// the index of the unexpected token. The engine's outcome also shows the records it builds, which the
// reference does not build: they are compared among the engine's configurations only.
struct ParseOutcome {
    bool Accepted = false;
    std::string Trace;
    int ErrorIndex = -1;
    std::string Records;

    bool operator==(const ParseOutcome& other) const {
        return Accepted == other.Accepted && Trace == other.Trace && ErrorIndex == other.ErrorIndex;
    }
    std::string Describe() const {
        return Accepted ? "accepted: " + Trace : "rejected at token " + std::to_string(ErrorIndex);
    }
};

} // namespace velmar::test

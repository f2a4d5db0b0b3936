#include "sql/engine/Grammar.h"
#include "sql/engine/GrammarFirstFollow.h"

#include <algorithm>

namespace velmar {

// A production that can reach itself before consuming a token makes the engine call it again at the same
// token without end; each cycle is named once, from the production where the search first met it.
void TacGrammar::CheckLeftRecursion() {
    const std::size_t count = productions_.size();
    std::vector<std::vector<int>> leftCalls(count);
    for (std::size_t i = 0; i < count; ++i) CollectLeftCalls(productions_, productions_[i].Body, leftCalls[i]);

    enum class Mark { New, Open, Done };
    std::vector<Mark> marks(count, Mark::New);
    std::vector<int> chain;
    auto visit = [&](auto& self, int production) -> void {
        marks[static_cast<std::size_t>(production)] = Mark::Open;
        chain.push_back(production);
        for (int callee : leftCalls[static_cast<std::size_t>(production)]) {
            if (marks[static_cast<std::size_t>(callee)] == Mark::Open) {
                auto from = std::find(chain.begin(), chain.end(), callee);
                std::string cycle;
                for (auto it = from; it != chain.end(); ++it)
                    cycle += productions_[static_cast<std::size_t>(*it)].Name + " -> ";
                const TacProduction& head = productions_[static_cast<std::size_t>(callee)];
                problems_.push_back("line " + std::to_string(head.Line) + ": production " + head.Name +
                                    " is left-recursive: " + cycle + head.Name);
            } else if (marks[static_cast<std::size_t>(callee)] == Mark::New) {
                self(self, callee);
            }
        }
        chain.pop_back();
        marks[static_cast<std::size_t>(production)] = Mark::Done;
    };
    for (std::size_t i = 0; i < count; ++i)
        if (marks[i] == Mark::New) visit(visit, static_cast<int>(i));
}

} // namespace velmar

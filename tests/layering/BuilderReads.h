#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// The builders of syntax-tree nodes read a replayed parse by the names the grammar gives its constructs, elements
// and branches; a number written in their place would silently name something else after a grammar edit.
struct NumericRead {
    int Line;
    std::string Text; // the offending read as written
};

// Every read of a construct, an option, a branch or an element position by a numeric literal in the text of a
// builder source (comments aside): view.Construct(2), view.Taken(1), view.Sub(0), view.Branch(3),
// view.Rounds(1), view.Round(1, k), view.Token(0), view.Text(0), view.IsToken(0), case 2:, Decision() == 1,
// TokenWithText<T>(view, 0).
std::vector<NumericRead> FindNumericReads(std::string_view text);

} // namespace velmar::test

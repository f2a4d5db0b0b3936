#pragma once

#include <cstddef>

namespace velmar {

// The names a grammar file gives what its builders read: an element (Element:Name), a construct
// ([ ... ]:Name, { ... }:Name, ( ... ):Name) or a branch of alternatives (( :Name ... | :Name ... )). The build
// makes them constants of these types for each dialect from its grammar file, so that a builder reading a name
// its grammar does not give fails to compile, and a grammar edit that moves an element or renumbers the
// constructs moves the number behind the name with it. A branch's name is its decision, a plain int, so that
// a switch can take it as a case.

// A construct by its number within its production, as the decision trace counts them.
struct TacConstructLabel {
    int Number = 0;
};

// An element by its position among the items of the record that holds it: a production's, a branch's, an
// option's or a round's.
struct TacItemLabel {
    std::size_t Position = 0;
};

} // namespace velmar

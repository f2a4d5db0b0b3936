#pragma once

namespace velmar::test {

// An object of a class that is only declared yet (syntax-tree nodes, the metadata model, the builder's
// objects), for code that hands such objects on and never reads them.
template <class T>
T& StandIn() {
    static char place;
    return *reinterpret_cast<T*>(&place);
}

} // namespace velmar::test

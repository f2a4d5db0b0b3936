// The parser engine against the plain reference engine: the bytes make the random choices of one generated
// comparison (the dialect, the entry pair, the parser conditions, the derivation of the grammar and its
// mutations). The engine in any pruning setting and the reference must pick the same winner or point at the
// same unexpected token.

#include "dialects/DialectRegistry.h"
#include "sql/reference/RandomComparison.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace velmar;

// Each dialect's grammar is made once, on first use; making the largest ones under the sanitizers takes longer
// than one input may, so they are all made before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    for (const TacDialect* dialect : RegisteredDialects()) dialect->Grammar();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t used = 0;
    // One byte a choice, two where the choice is among more than 256; zeros once the bytes are used up, which
    // takes the first option, the shortest way out and no more rounds.
    const test::ChoiceSource choose = [&](unsigned bound) {
        unsigned value = 0;
        for (unsigned range = 1; range < bound && used < size; range <<= 8) value = (value << 8) | data[used++];
        return value % bound;
    };
    const auto dialects = RegisteredDialects();
    const TacDialect& dialect = *dialects[choose(static_cast<unsigned>(dialects.size()))];
    const std::string difference = test::CompareOnRandomInput(dialect.Grammar(), choose, 5);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s: %s\n", std::string(dialect.Name()).c_str(), difference.c_str());
        std::abort();
    }
    return 0;
}

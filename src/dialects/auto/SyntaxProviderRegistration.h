#pragma once

namespace velmar {

// Registers the syntax-provider classes of the dialects built into the program with the program's registry,
// each at its dialect's rank, so that automatic detection asks them in that order. The program calls it at
// start-up before any window exists; later calls change nothing.
void RegisterSyntaxProviders();

} // namespace velmar

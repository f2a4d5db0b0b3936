#pragma once

namespace velmar {

// Fills the program's registries before any window exists: the dialects' syntax providers first, then the
// ADO metadata provider, then the reader of the ADO table writer's SELECT targets. Later calls change nothing.
void InitializeProgramUnits();

} // namespace velmar

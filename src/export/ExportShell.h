#pragma once

#include <string>
#include <vector>

namespace velmar {

// Runs a program found on PATH with its arguments and waits for it: its exit code, or -1 when it cannot
// be started.
int RunProgramAndWait(const std::vector<std::string>& argv);

// Starts a program found on PATH and lets it run on its own (no zombie is left behind); nothing is
// reported when it cannot be started.
void StartProgramDetached(const std::vector<std::string>& argv);

} // namespace velmar

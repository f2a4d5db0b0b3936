#pragma once

#include "drivers/ZDriver.h"

#include <chrono>
#include <functional>

namespace velmar {

// Closes a statement on a worker thread, so that a server that does not answer holds the caller for no longer
// than limit: past it the statement is interrupted, again while its close still blocks, and the answer is
// false. pump runs between the slices of the wait.
bool ZCloseStatement(ZStatement& statement, std::chrono::steady_clock::duration limit,
                     const std::function<void()>& pump);

} // namespace velmar

#pragma once

#include <functional>

namespace velmar {

// Shows the wait cursor while the views are set (true) and puts the cursor that was current back (false).
using TacWaitCursorHandler = std::function<void(bool waiting)>;

// The views install the handler; without one the pairs only count.
void SetWaitCursorHandler(TacWaitCursorHandler handler);
// Pairs nest: only the outermost pair changes the cursor. An end without a begin does nothing.
void BeginWaitCursor();
void EndWaitCursor();
int WaitCursorDepth();

} // namespace velmar

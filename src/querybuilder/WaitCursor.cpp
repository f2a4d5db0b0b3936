/*
 * Counts nested begin and end calls and tells the installed handler only when the count leaves
 * zero or returns to it.
 */
#include "querybuilder/WaitCursor.h"

namespace velmar {

namespace {

TacWaitCursorHandler& Handler() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static TacWaitCursorHandler handler;
    return handler;
}

int depth = 0;

} // namespace

void SetWaitCursorHandler(TacWaitCursorHandler handler) { Handler() = std::move(handler); }

void BeginWaitCursor() {
    if (depth == 0 && Handler()) Handler()(true);
    ++depth;
}

void EndWaitCursor() {
    if (depth <= 0) return;
    --depth;
    if (depth == 0 && Handler()) Handler()(false);
}

int WaitCursorDepth() { return depth; }

} // namespace velmar

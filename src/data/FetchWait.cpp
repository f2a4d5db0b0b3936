/*
 * Keeps one current wait per thread; nested scopes must end in reverse order to restore it.
 */
#include "data/FetchWait.h"

namespace velmar {

namespace {

thread_local TFetchWait* installed = nullptr;

} // namespace

TFetchWait* CurrentFetchWait() { return installed; }

TFetchWaitScope::TFetchWaitScope(TFetchWait& wait) : previous_(installed) { installed = &wait; }

TFetchWaitScope::~TFetchWaitScope() { installed = previous_; }

} // namespace velmar

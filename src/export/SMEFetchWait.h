#pragma once

#include "data/FetchWait.h"
#include "export/SMEProgress.h"
#include "export/SMEUserInterface.h"

namespace velmar {

// An export run's wait for a row that does not come: the desktop keeps being served, and the run's Cancel
// stops the read. Installed on the run's thread for the object's lifetime. The desktop is served only while
// the run's window is up: that window keeps the rest of the program disabled, so nothing the user does can
// reach the connection while a worker thread reads from it.
class TSMEFetchWait final : public TFetchWait {
public:
    TSMEFetchWait(TSMEUserInterface& ui, const TSMEProgress& progress) : ui_(ui), progress_(progress), scope_(*this) {}

    bool KeepWaiting() override;

private:
    TSMEUserInterface& ui_;
    const TSMEProgress& progress_;
    TFetchWaitScope scope_;
};

} // namespace velmar

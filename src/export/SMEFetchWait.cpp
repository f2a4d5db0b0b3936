#include "export/SMEFetchWait.h"

namespace velmar {

bool TSMEFetchWait::KeepWaiting() {
    ui_.ProcessMessages();
    return !progress_.IsCanceled();
}

} // namespace velmar

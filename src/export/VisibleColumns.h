#pragma once

#include "export/SMEColumns.h"

namespace velmar {

// The visible column at a 0-based visible index, as writers number their output columns; null past the end.
inline const TSMEColumn* VisibleColumnAt(const TSMEColumns& columns, int visibleIndex) {
    for (int c = 0; c < columns.Count(); ++c) {
        if (!columns[c].Visible) continue;
        if (visibleIndex-- == 0) return &columns[c];
    }
    return nullptr;
}

} // namespace velmar

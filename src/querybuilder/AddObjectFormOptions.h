#pragma once

namespace velmar {

// The images of the object kinds; -1 for none. The datasource windows take their icon from them.
struct TacAddObjectFormOptions {
    // The work area's menu offers "Add Object...".
    bool Enabled = true;
    int ImageIndexTables = -1;
    int ImageIndexViews = -1;
    int ImageIndexProcs = -1;
    int ImageIndexSynonyms = -1;
    int ImageIndexQueries = -1;
};

} // namespace velmar

#pragma once

namespace velmar {

// The add-object dialog's settings and the images of the object kinds (-1 for none); the datasource windows
// take their icon from the images.
struct TacAddObjectFormOptions {
    // The work area's menu offers "Add Object...".
    bool Enabled = true;
    // The pages of the add-object dialog.
    bool TablesVisible = true;
    bool ViewsVisible = true;
    bool ProceduresVisible = true;
    bool SynonymsVisible = true;
    int ImageIndexTables = -1;
    int ImageIndexViews = -1;
    int ImageIndexProcs = -1;
    int ImageIndexSynonyms = -1;
    int ImageIndexQueries = -1;
};

} // namespace velmar

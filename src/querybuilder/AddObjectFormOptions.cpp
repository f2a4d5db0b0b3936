#include "querybuilder/AddObjectFormOptions.h"

namespace velmar {

void TacAddObjectFormOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacAddObjectFormOptions& from) {
        SetEnabled(from.Enabled());
        SetShowAsModal(from.ShowAsModal());
        SetListViewStyle(from.ListViewStyle());
        SetImageIndexTables(from.ImageIndexTables());
        SetImageIndexViews(from.ImageIndexViews());
        SetImageIndexProcs(from.ImageIndexProcs());
        SetImageIndexSynonyms(from.ImageIndexSynonyms());
        SetImageIndexQueries(from.ImageIndexQueries());
        SetWidth(from.Width());
        SetHeight(from.Height());
        SetTablesVisible(from.TablesVisible());
        SetViewsVisible(from.ViewsVisible());
        SetProceduresVisible(from.ProceduresVisible());
        SetSynonymsVisible(from.SynonymsVisible());
    });
}

} // namespace velmar

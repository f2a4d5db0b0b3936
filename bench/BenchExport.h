#pragma once

#include "BenchTable.h"
#include "export/DBExportBaseComponent.h"

#include <stdexcept>
#include <string>

// Runs the writer over the bench table of the SQLite file, its titles (when it writes them) the field names;
// throws unless the run completes.
inline void ExportBenchTable(velmar::TDBExportBaseComponent& w, const std::string& database, bool uniDirectional) {
    using namespace velmar;
    BenchQuery table(database, uniDirectional);
    w.ColumnSource = csDataSet;
    w.DataSet = &table.Query;
    w.AnimatedStatus = false;
    w.Options = {soUseFieldNameAsCaption};
    w.Execute();
    if (w.Statistic.Result != erCompleted) throw std::runtime_error("export did not complete");
}

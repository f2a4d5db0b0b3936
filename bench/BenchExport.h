#pragma once

#include "BenchTable.h"
#include "export/DBExportBaseComponent.h"
#include "export/DBExportToText.h"
#include "export/SMEDataGrid.h"

#include <stdexcept>
#include <string>

// Runs the writer over the dataset, or over the grid showing it when one is given, its titles (when it
// writes them) the field names; firstRecordOnly cancels the run as it reaches its first record. Throws
// unless the run ends so.
inline void ExportDataSet(velmar::TDBExportBaseComponent& w, velmar::TDataSet& data,
                          velmar::TSMEDataGrid* grid = nullptr, bool firstRecordOnly = false) {
    using namespace velmar;
    if (grid != nullptr) {
        w.ColumnSource = csDBGrid;
        w.DBGrid = grid;
    } else {
        w.ColumnSource = csDataSet;
        w.DataSet = &data;
    }
    w.AnimatedStatus = false;
    w.Options = {soUseFieldNameAsCaption};
    if (firstRecordOnly) w.OnProgress = [](TDBExportBaseComponent&, int, int, bool& abort) { abort = true; };
    w.Execute();
    if (w.Statistic.Result != (firstRecordOnly ? erCanceled : erCompleted))
        throw std::runtime_error("export did not end as expected");
}

// Runs the writer over the bench table of the SQLite file; throws unless the run completes.
inline void ExportBenchTable(velmar::TDBExportBaseComponent& w, const std::string& database, bool uniDirectional) {
    BenchQuery table(database, uniDirectional);
    ExportDataSet(w, table.Query);
}

// The benchmarks' delimited text: comma-separated, text quoted with ", the field names as the title line.
inline void ConfigureCsv(velmar::TDBExportToText& w, const std::string& out) {
    w.FileName = out;
    w.Separator = ",";
    w.TextQualifier = "\"";
    w.AddTitle = true;
}

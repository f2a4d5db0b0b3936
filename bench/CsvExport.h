#pragma once

#include "data/TDataSet.h"
#include "export/DBExportToText.h"
#include "export/SMEDataGrid.h"

#include <stdexcept>
#include <string>

// The benchmarks' delimited text through the whole export run: comma-separated, text quoted with ", the
// field names as the title line. The run reads the dataset, or the grid over it when one is given;
// firstRecordOnly cancels the run as it reaches its first record.
inline void ExportCsv(velmar::TDataSet& data, velmar::TSMEDataGrid* grid, const std::string& out,
                      bool firstRecordOnly = false) {
    using namespace velmar;
    TDBExportToText w;
    w.FileName = out;
    w.AnimatedStatus = false;
    w.Options = {};
    w.Separator = ",";
    w.TextQualifier = "\"";
    w.AddTitle = true;
    w.Options.Include(soUseFieldNameAsCaption);
    if (grid != nullptr) {
        w.ColumnSource = csDBGrid;
        w.DBGrid = grid;
    } else {
        w.ColumnSource = csDataSet;
        w.DataSet = &data;
    }
    if (firstRecordOnly) w.OnProgress = [](TDBExportBaseComponent&, int, int, bool& abort) { abort = true; };
    w.Execute();
    if (w.Statistic.Result != (firstRecordOnly ? erCanceled : erCompleted))
        throw std::runtime_error("export did not end as expected");
}

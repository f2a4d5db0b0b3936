#pragma once

#include "data/Field.h"
#include "data/TDataSet.h"
#include "export/Graphics.h"

#include <string>
#include <vector>

namespace velmar {

class TDataSource;

// One column of a data grid as the export sees it.
struct TSMEGridColumn {
    std::string FieldName;
    TAlignment Alignment = taLeftJustify;
    TColor Color = clWindow;
    TFont Font;
    bool Visible = true;
    std::string TitleCaption;
    TAlignment TitleAlignment = taLeftJustify;
    TFont TitleFont;
    TColor TitleColor = clWindow;
};

// What the export needs of a data-aware grid; the application's result grid implements it.
class TSMEDataGrid {
public:
    virtual ~TSMEDataGrid() = default;
    virtual TDataSource* DataSource() const = 0;
    // The grid's columns, first to last, hidden ones included.
    virtual std::vector<TSMEGridColumn> Columns() const = 0;
    // Bookmarks of the selected rows, in the order of the grid's selection list.
    virtual std::vector<TBookmark> SelectedRows() const = 0;
};

} // namespace velmar

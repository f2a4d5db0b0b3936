#pragma once

#include "data/ClientDataSet.h"
#include "data/DataSource.h"

#include <string>
#include <vector>

namespace velmar {

class TacMetadataContainer;

// One row of the table list as the export commands read it: the whole name, never cut for display, with
// the schema it was listed in (empty where the database has no schemas).
struct TTableListRow {
    std::string Schema;
    std::string Name;
    bool Marked = false;
};

// The tables and views of the connection, each marked for export or not, behind the data source of the
// list's grid. It is closed until the first connection; emptying it writes the closed list to
// velmardatabase.xml in the working folder.
class TTableList {
public:
    TTableList();
    ~TTableList();
    TTableList(const TTableList&) = delete;
    TTableList& operator=(const TTableList&) = delete;

    TDataSource& Source() { return source_; }
    // The list made anew, empty and open.
    void Recreate();
    // The closed-dataset error while the list is closed.
    bool IsEmpty();
    // The visible, non-system tables and then views of the metadata, sorted by name, each unmarked. ODBC
    // lists a schema's objects as schema.name.
    void Build(const TacMetadataContainer& metadata, bool qualifiedNames);
    void MarkAll(bool marked);
    // Marks the current row when it is unmarked, else unmarks it; nothing in an empty list.
    void ToggleMark();
    // Every row in list order; the current row stays. Nothing while the list is closed.
    std::vector<TTableListRow> Rows();

private:
    void Close();
    void Append(const TacMetadataContainer& metadata, bool views, bool qualifiedNames);

    TClientDataSet list_;
    TDataSource source_;
};

} // namespace velmar

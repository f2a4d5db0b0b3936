#pragma once

namespace velmar {

// The main window's pages, in tab order.
enum class TMDIPage { Query, TablesExports, WizardQuery, ResultQuery, ConnectionSettings };

// What the page-change dispatch needs of the main window.
class PageChangeHost {
public:
    virtual ~PageChangeHost() = default;

    virtual TMDIPage ActivePage() const = 0;
    // Making another page active runs the dispatch again, nested; making the active page active does nothing.
    virtual void SetActivePage(TMDIPage page) = 0;
    // Hands the editor's SQL to the query builder, shows the builder and gives it the focus.
    virtual void OpenQueryBuilder() = 0;
    // The table list: IsTableListEmpty raises the closed-dataset error while the list is closed.
    virtual bool IsTableListEmpty() = 0;
    virtual void BuildTableList() = 0;
    // True when the result grid's data source has a dataset that stands on a record.
    virtual bool ResultHasRecord() = 0;
};

// Runs the page-change steps. Each step tests the page that is active at that moment, so a step that
// switches pages decides which of the later steps run.
void DispatchPageChange(PageChangeHost& host);

} // namespace velmar

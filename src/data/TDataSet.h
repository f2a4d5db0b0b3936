#pragma once

#include "data/Field.h"
#include "data/FieldDefs.h"
#include "data/RecordStore.h"
#include "rtl/Value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

class TDataSource;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A row's identity for GotoBookmark; 0 is no bookmark.
using TBookmark = std::uint64_t;

// A dataset reads rows on demand from a row source that a subclass implements (the four Internal
// hooks). A normal dataset keeps every row it has fetched (packed, see RecordStore) so that it can move
// back; a unidirectional one keeps only the current row.
//
// Errors (EDatabaseError): "Cannot perform this operation on a closed dataset", "Cannot perform this
// operation on an open dataset", "Cannot modify a read-only dataset", "Dataset not in edit or insert
// mode", "Operation not allowed on a unidirectional dataset", "Cannot perform this operation on an
// empty dataset", "Field '%s' must have a value", "Field '%s' not found".
//
// A subclass calls Close() in its own destructor: the base destructor cannot reach the hooks.
class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    void Open();
    void Close();
    bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active);
    TDataSetState State() const { return state_; }

    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    // The fields exist while the dataset is open.
    const TFields& Fields() const { return fields_; }
    int FieldCount() const { return fields_.Count(); }
    TField* FieldByName(const std::string& name) const { return fields_.FieldByName(name); }
    TField* FindField(const std::string& name) const { return fields_.FindField(name); }

    // Navigation. Moving while editing posts a modified row first (or cancels an unmodified one).
    void First();
    void Next();
    void Prior();
    void Last();
    // Moves up to distance rows (negative: back) and answers how many it moved.
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // The number of rows: a normal dataset fetches the remaining rows to count them; a unidirectional
    // one answers -1 (unknown) as it keeps no rows.
    int RecordCount();
    // The number of rows as far as it is known without fetching: when every row has been fetched (as a
    // client dataset's always are) or the row source can tell how many it has yet to deliver; -1
    // (unknown) otherwise, and for a unidirectional dataset as with RecordCount.
    int KnownRecordCount() const;
    // The 1-based position of the current row; 0 with no current row. While inserting, the position
    // the new row takes: before the row that was current, or after the last row when appending.
    int RecNo() const;
    // Moves to the row at that 1-based position (fetching as needed), or as far as the rows go.
    void SetRecNo(int recNo);
    bool IsEmpty() const;

    // The current row's bookmark; 0 when there is none to give (closed, empty or unidirectional).
    TBookmark GetBookmark() const;
    // Does nothing for 0; EDatabaseError "Record not found" when the row no longer exists.
    void GotoBookmark(TBookmark bookmark);
    void FreeBookmark(TBookmark& bookmark) { bookmark = 0; }
    bool BookmarkValid(TBookmark bookmark) const;

    // Nested: notifications to data sources stop until the outermost EnableControls, which sends one
    // refresh.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // Editing. Edit on an empty dataset starts an insert. Delete removes the current row.
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    virtual bool CanModify() const { return false; }
    // The statement the rows come from, for a writer that names its target after the source's table;
    // empty for a dataset without one.
    virtual std::string SourceSQL() const { return {}; }

    // Whether Refresh can run the row source again; a dataset whose rows live only in memory cannot.
    virtual bool CanRefresh() const { return false; }
    // Runs the row source again and shows its rows as they are now; a modified row is posted first. The
    // current row stays current where the new rows still hold it (a row of equal values, the one nearest its
    // old place among equals), else the row now at its place, or the last row. Fetches as far as that search
    // needs. EDatabaseError on a unidirectional dataset and where CanRefresh is false.
    void Refresh();

    // Only while closed.
    void SetUniDirectional(bool value);
    bool IsUniDirectional() const { return uniDirectional_; }
    // Rows the dataset holds in memory right now (the current row of a unidirectional dataset counts).
    std::size_t StoredRowCount() const;

    void CheckActive() const;
    void CheckInactive() const;

protected:
    // The row source.
    virtual void InternalInitFieldDefs() = 0; // fill FieldDefs from the source without fetching rows
    virtual void InternalOpen() = 0; // start the source (e.g. execute the statement); FieldDefs are set
    // Next row: row arrives holding one Null per field def; set row[i] for each field def, in order,
    // in the field's storage type (TFieldTypeDefaults::Storage) or a type the variant converts to it;
    // leave Null for SQL NULL. Answer false at the end of the rows.
    virtual bool InternalFetch(std::vector<Value>& row) = 0;
    virtual void InternalClose() = 0; // release the source; also called after a failed open
    // Rows InternalFetch has yet to deliver, when the source knows without reading them; -1 when it does not.
    virtual std::int64_t InternalRowsLeft() const { return -1; }

    // Fills FieldDefs before Open and for FieldDefs().Update(): clears them and calls
    // InternalInitFieldDefs. A dataset whose definitions are set by its user overrides it.
    virtual void InitFieldDefs();
    // The kept rows, for datasets that add rows of their own or sort them.
    RecordStore& Store() {
        fetchedId_ = 0;
        return store_;
    }
    // After a change of the store's order: shows the row with that id (or the first row) and notifies.
    void Resync(TBookmark current);

private:
    friend class TField;
    friend class TFieldDefs;
    friend class TDataSource;

    enum class Event { StateChange, DataSetChange, RecordChange, Scroll };

    // The field's value in the current row buffer.
    const Value& FieldValue(int index) const;
    void SetFieldValue(TField& field, Value value);

    void AddDataSource(TDataSource* source);
    void RemoveDataSource(TDataSource* source);
    void Notify(Event event, const TField* field = nullptr, int distance = 0);
    void SetState(TDataSetState state);

    void CheckBrowseMode();
    void CheckBiDirectional() const;
    void CheckCanModify() const;
    bool FetchRow();
    bool FetchOne();
    void FetchAll();
    bool FetchCurrentOnly();
    bool StepForward();
    bool StepBack();
    bool HasCurrent() const;
    void LoadCurrent();
    void ClearBuffer();
    void CreateFields();

    TFieldDefs fieldDefs_;
    TFields fields_;
    RecordStore store_;
    std::vector<Value> buffer_; // the current row, or the row being edited
    std::vector<Value> fetchRow_;
    // The row fetchRow_ holds as the store kept it, until the store or the buffer moves on; 0 for none.
    // Moving onto that row takes its values from there instead of unpacking them again.
    TBookmark fetchedId_ = 0;
    TDataSetState state_ = dsInactive;
    std::size_t position_ = 0; // view position of the current row in the store
    std::int64_t passed_ = 0; // rows a unidirectional dataset has moved past
    bool hasUniRow_ = false;
    bool eof_ = true;
    bool bof_ = true;
    bool fetchedAll_ = false;
    bool modified_ = false;
    bool uniDirectional_ = false;
    bool insertAtEnd_ = false;
    int disableCount_ = 0;
    bool pendingStateChange_ = false; // the state changed while controls were disabled
    std::vector<TDataSource*> dataSources_;
};

} // namespace velmar

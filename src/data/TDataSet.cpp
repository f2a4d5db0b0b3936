/*
 * Runs a cursor over the rows that InternalFetch delivers and tells the attached data sources what
 * changed. A bidirectional dataset gathers fetched rows in store_ as moves, counts and appends
 * need them; a unidirectional one holds just the current row, in buffer_. Fields read and write
 * buffer_, which Post packs into store_ and Cancel loads again from there. A move first settles a
 * pending edit through CheckBrowseMode, then sets position_, calls LoadCurrent and notifies.
 */
#include "data/TDataSet.h"

#include "data/DataSource.h"
#include "rtl/Exception.h"
#include "rtl/Finally.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace velmar {

namespace {

[[noreturn]] void UniDirectionalError() { throw EDatabaseError("Operation not allowed on a unidirectional dataset"); }

} // namespace

TDataSet::TDataSet() : fieldDefs_(this) {}

TDataSet::~TDataSet() {
    // Walks a copy, so the loop stays valid if a source takes itself off the list during the call.
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) source->DataSetGone();
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::CheckInactive() const {
    if (Active()) throw EDatabaseError("Cannot perform this operation on an open dataset");
}

void TDataSet::CheckBiDirectional() const {
    if (uniDirectional_) UniDirectionalError();
}

void TDataSet::CheckCanModify() const {
    if (uniDirectional_ || !CanModify()) throw EDatabaseError("Cannot modify a read-only dataset");
}

void TDataSet::InitFieldDefs() {
    fieldDefs_.Clear();
    InternalInitFieldDefs();
}

void TDataSet::CreateFields() {
    fields_.items_.clear();
    // Definition i, field i and buffer_[i] belong together; other methods index the buffer by the
    // field's index.
    for (int i = 0; i < fieldDefs_.Count(); ++i) fields_.items_.push_back(CreateField(this, fieldDefs_[i], i));
    ClearBuffer();
}

void TDataSet::ClearBuffer() { buffer_.assign(static_cast<std::size_t>(fieldDefs_.Count()), Value::Null()); }

void TDataSet::SetActive(bool active) {
    if (active)
        Open();
    else
        Close();
}

void TDataSet::Open() {
    if (Active()) return;
    try {
        // The definitions come first because CreateFields, ClearBuffer and FetchRow take their
        // number of values from them. The first row is loaded before the state changes, so an
        // error up to there reaches the catch block without dsBrowse having been announced.
        InitFieldDefs();
        InternalOpen();
        CreateFields();
        store_.Clear();
        fetchedAll_ = false;
        position_ = 0;
        passed_ = 0;
        hasUniRow_ = false;
        modified_ = false;
        if (uniDirectional_)
            FetchCurrentOnly();
        else
            FetchOne();
        LoadCurrent();
    } catch (...) {
        fields_.items_.clear();
        store_.Clear();
        try {
            // Also reached when InitFieldDefs or InternalOpen itself threw, so InternalClose has
            // to cope with an open that did not finish.
            InternalClose();
        } catch (...) {
            // the error that stopped the open is the one to report
        }
        throw;
    }
    bof_ = true;
    eof_ = !HasCurrent();
    SetState(dsBrowse);
}

void TDataSet::Close() {
    if (!Active()) return;
    // Changes not yet posted are dropped here. A caller that wants them kept must post first, as
    // Refresh does through CheckBrowseMode.
    if (state_ != dsBrowse) {
        state_ = dsBrowse;
        modified_ = false;
    }
    InternalClose();
    store_.Clear();
    fields_.items_.clear();
    buffer_.clear();
    fetchRow_.clear();
    fetchedAll_ = false;
    hasUniRow_ = false;
    position_ = 0;
    passed_ = 0;
    eof_ = bof_ = true;
    SetState(dsInactive);
}

void TDataSet::SetState(TDataSetState state) {
    state_ = state;
    Notify(Event::StateChange);
}

bool TDataSet::FetchRow() {
    // fetchRow_ is about to change: the row it held is found only in the store.
    fetchedId_ = 0;
    // Once the source has reported its end it is not asked again until the next Open.
    if (fetchedAll_) return false;
    const auto count = static_cast<std::size_t>(fieldDefs_.Count());
    // Set to Null in place: the values keep their text buffers for the row source to fill again.
    fetchRow_.resize(count);
    for (Value& value : fetchRow_) value.SetNull();
    if (!InternalFetch(fetchRow_)) {
        fetchedAll_ = true;
        return false;
    }
    // InternalFetch gets the vector itself and could resize it; a wrong length would break the
    // match between field index and value.
    if (fetchRow_.size() != count)
        throw EDatabaseError(Format("The row source delivered %d values for %d fields",
                                    {static_cast<std::int64_t>(fetchRow_.size()), static_cast<std::int64_t>(count)}));
    return true;
}

bool TDataSet::FetchOne() {
    if (!FetchRow()) return false;
    store_.Append(fetchRow_);
    // Remembers which stored row fetchRow_ still holds, so LoadCurrent can take it without
    // unpacking.
    fetchedId_ = store_.NewestId();
    return true;
}

void TDataSet::FetchAll() {
    while (FetchOne()) {}
}

bool TDataSet::FetchCurrentOnly() {
    // At the end of the source buffer_ and hasUniRow_ stay as they are, so the last row remains
    // current.
    if (!FetchRow()) return false;
    buffer_.swap(fetchRow_);
    hasUniRow_ = true;
    return true;
}

bool TDataSet::HasCurrent() const { return uniDirectional_ ? hasUniRow_ : position_ < store_.Count(); }

void TDataSet::LoadCurrent() {
    if (uniDirectional_) return;
    // Past the last row only when there is none.
    assert(position_ < store_.Count() || position_ == 0);
    // The row fetched last is still whole in fetchRow_: swapping saves unpacking it and leaves the
    // old buffer for the next fetch to fill.
    if (position_ < store_.Count() && fetchedId_ != 0 && store_.IdAt(position_) == fetchedId_)
        buffer_.swap(fetchRow_);
    else if (position_ < store_.Count())
        store_.ReadRow(position_, buffer_);
    else
        ClearBuffer();
    // After a swap fetchRow_ holds the former buffer, so an id left standing would let a later
    // load swap in the wrong values.
    fetchedId_ = 0;
    assert(buffer_.size() == static_cast<std::size_t>(fields_.Count()));
}

bool TDataSet::StepForward() {
    if (uniDirectional_) {
        if (!FetchCurrentOnly()) return false;
        ++passed_;
        return true;
    }
    // Asks the source only from the last stored row: with 5 rows stored and position_ 4, 4 + 1 >=
    // 5 fetches a sixth. If none comes, position_ stays.
    if (position_ + 1 >= store_.Count() && !FetchOne()) return false;
    ++position_;
    return true;
}

bool TDataSet::StepBack() {
    if (position_ == 0) return false;
    --position_;
    return true;
}

// Settles a pending edit before the caller goes on: a changed row is posted, an untouched one
// cancelled. If Post throws, for example for an empty required field, the caller stops too and the
// edit stays open.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TDataSet::Refresh() {
    CheckBrowseMode();
    CheckBiDirectional();
    if (!CanRefresh()) throw EDatabaseError("Cannot refresh this dataset");
    const int recNo = RecNo();
    // Copied before Close empties the buffer. The row must be found again by its values, as the
    // store gives the reopened rows new ids.
    const std::vector<Value> current = HasCurrent() ? buffer_ : std::vector<Value>();
    Close();
    Open();
    if (current.empty()) return;
    DisableControls();
    Finally(
        [&] {
            TBookmark found = 0;
            int foundDistance = 0;
            // Among equal rows the one nearest the old number wins, the earlier on a tie. With old
            // number 5 and equal rows at 3 and 7, row 3 is found at distance 2; at row 7 the
            // distance is 2 again and the loop breaks.
            for (First(); !Eof(); Next()) {
                const int distance = std::abs(RecNo() - recNo);
                // Every row further on lies further from the old place than the one found.
                if (found != 0 && RecNo() > recNo && distance >= foundDistance) break;
                if (buffer_ != current || (found != 0 && distance >= foundDistance)) continue;
                found = GetBookmark();
                foundDistance = distance;
            }
            if (found != 0)
                GotoBookmark(found);
            else
                SetRecNo(recNo);
        },
        [this] { EnableControls(); });
}

void TDataSet::First() {
    CheckBrowseMode();
    if (uniDirectional_) {
        // passed_ counts the steps taken since Open; while it is 0 the first row is still the
        // current one and First has nothing to undo.
        if (passed_ > 0) UniDirectionalError();
    } else {
        position_ = 0;
        if (store_.Count() == 0) FetchOne();
        LoadCurrent();
    }
    bof_ = true;
    eof_ = !HasCurrent();
    Notify(Event::DataSetChange);
}

void TDataSet::Last() {
    CheckBiDirectional();
    CheckBrowseMode();
    FetchAll();
    position_ = store_.Count() == 0 ? 0 : store_.Count() - 1;
    LoadCurrent();
    eof_ = true;
    // With a single row only eof_ is set, so a loop running backwards from Last still visits that
    // row.
    bof_ = store_.Count() == 0;
    Notify(Event::DataSetChange);
}

void TDataSet::Next() { MoveBy(1); }

void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::MoveBy(int distance) {
    if (distance < 0) CheckBiDirectional();
    CheckBrowseMode();
    int moved = 0;
    // The flags tell that a step failed, not that an end row was reached. From row 2 of 3,
    // MoveBy(2) steps to row 3, fails the next step, sets eof_ and returns 1. A MoveBy(1) that
    // lands on row 3 leaves eof_ false.
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = eof_ = false;
        while (moved < distance) {
            if (!StepForward()) {
                eof_ = true;
                break;
            }
            ++moved;
        }
        while (moved > distance) {
            if (!StepBack()) {
                bof_ = true;
                break;
            }
            --moved;
        }
    }
    if (moved != 0) {
        // Loaded once after all the steps, so rows passed on the way are not unpacked.
        LoadCurrent();
        Notify(Event::Scroll, nullptr, moved);
    }
    return moved;
}

int TDataSet::RecordCount() {
    CheckActive();
    if (uniDirectional_) return -1;
    FetchAll();
    return static_cast<int>(store_.Count());
}

int TDataSet::KnownRecordCount() const {
    CheckActive();
    if (uniDirectional_) return -1;
    if (fetchedAll_) return static_cast<int>(store_.Count());
    // Nothing is fetched here, unlike in RecordCount: 100 stored rows and 50 left give 150. A
    // negative answer means the number is unknown and becomes -1.
    const std::int64_t left = InternalRowsLeft();
    return left < 0 ? -1 : static_cast<int>(static_cast<std::int64_t>(store_.Count()) + left);
}

int TDataSet::RecNo() const {
    // The number the new row would take: with 5 rows stored, 6 at the end, or 3 when inserting
    // before position_ 2.
    if (state_ == dsInsert) return static_cast<int>(insertAtEnd_ ? store_.Count() : position_) + 1;
    if (!Active() || !HasCurrent()) return 0;
    return static_cast<int>(uniDirectional_ ? passed_ + 1 : static_cast<std::int64_t>(position_) + 1);
}

void TDataSet::SetRecNo(int recNo) {
    CheckBiDirectional();
    CheckBrowseMode();
    const auto wanted = static_cast<std::size_t>(std::max(recNo, 1));
    while (store_.Count() < wanted && FetchOne()) {}
    if (store_.Count() == 0) return;
    // Numbers out of range are clamped: 10 with only 4 rows gives min(10, 4) - 1 = position 3, and
    // 0 or less gives the first row.
    const std::size_t target = std::min(wanted, store_.Count()) - 1;
    const int distance = static_cast<int>(target) - static_cast<int>(position_);
    position_ = target;
    LoadCurrent();
    bof_ = eof_ = false;
    if (distance != 0) Notify(Event::Scroll, nullptr, distance);
}

bool TDataSet::IsEmpty() const { return !Active() || (!HasCurrent() && state_ != dsInsert); }

std::size_t TDataSet::StoredRowCount() const { return uniDirectional_ ? (hasUniRow_ ? 1 : 0) : store_.Count(); }

TBookmark TDataSet::GetBookmark() const {
    // Ids start at 1, so 0 can stand for no bookmark. During an insert this is the id of the
    // stored row at position_, since the new row gets its own only in Post.
    return Active() && !uniDirectional_ && HasCurrent() ? store_.IdAt(position_) : 0;
}

void TDataSet::GotoBookmark(TBookmark bookmark) {
    if (bookmark == 0) return;
    CheckBiDirectional();
    CheckBrowseMode();
    std::size_t position = 0;
    // Looked up after CheckBrowseMode, because a Post there can shift positions. position_ changes
    // only when the row is found.
    if (!store_.Find(bookmark, position)) throw EDatabaseError("Record not found");
    position_ = position;
    LoadCurrent();
    bof_ = eof_ = false;
    Notify(Event::DataSetChange);
}

bool TDataSet::BookmarkValid(TBookmark bookmark) const {
    std::size_t position = 0;
    return Active() && !uniDirectional_ && bookmark != 0 && store_.Find(bookmark, position);
}

void TDataSet::Resync(TBookmark current) {
    std::size_t position = 0;
    // A bookmark of 0, or one whose row is gone, leads to the first row.
    position_ = current != 0 && store_.Find(current, position) ? position : 0;
    LoadCurrent();
    bof_ = position_ == 0;
    eof_ = !HasCurrent();
    Notify(Event::DataSetChange);
}

void TDataSet::DisableControls() {
    // Calls nest; only the outermost one starts with no state change pending.
    if (disableCount_++ == 0) pendingStateChange_ = false;
}

void TDataSet::EnableControls() {
    if (disableCount_ == 0 || --disableCount_ > 0) return;
    // While disabled, state changes shrink to this one flag and other events are dropped; the
    // DataSetChange below makes up for them. The state goes first, so sources know it before they
    // read the rows.
    if (pendingStateChange_) {
        pendingStateChange_ = false;
        Notify(Event::StateChange);
    }
    if (Active()) Notify(Event::DataSetChange);
}

void TDataSet::Notify(Event event, const TField* field, int distance) {
    if (disableCount_ > 0) {
        if (event == Event::StateChange) pendingStateChange_ = true;
        return;
    }
    for (TDataSource* source : std::vector<TDataSource*>(dataSources_)) {
        switch (event) {
        case Event::StateChange: source->StateChanged(); break;
        case Event::DataSetChange: source->DataSetChanged(); break;
        case Event::RecordChange: source->RecordChanged(field); break;
        case Event::Scroll: source->Scrolled(distance); break;
        }
    }
}

void TDataSet::AddDataSource(TDataSource* source) {
    // A source added twice is listed once, so it hears of each event once.
    if (std::find(dataSources_.begin(), dataSources_.end(), source) == dataSources_.end())
        dataSources_.push_back(source);
}

void TDataSet::RemoveDataSource(TDataSource* source) {
    dataSources_.erase(std::remove(dataSources_.begin(), dataSources_.end(), source), dataSources_.end());
}

const Value& TDataSet::FieldValue(int index) const {
    CheckActive();
    assert(index >= 0 && static_cast<std::size_t>(index) < buffer_.size());
    return buffer_[static_cast<std::size_t>(index)];
}

void TDataSet::SetFieldValue(TField& field, Value value) {
    if (state_ != dsEdit && state_ != dsInsert) throw EDatabaseError("Dataset not in edit or insert mode");
    if (field.ReadOnly()) throw EDatabaseError(Format("Field '%s' cannot be modified", {field.FieldName()}));
    buffer_[static_cast<std::size_t>(field.Index())] = std::move(value);
    // Makes CheckBrowseMode post this row instead of cancelling it.
    modified_ = true;
    Notify(Event::RecordChange, &field);
}

void TDataSet::Edit() {
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) return;
    CheckCanModify();
    // With no row to edit, Edit starts a new one.
    if (!HasCurrent()) {
        Insert();
        return;
    }
    modified_ = false;
    SetState(dsEdit);
}

void TDataSet::Append() {
    CheckBrowseMode();
    CheckCanModify();
    // All rows must be stored first, or those fetched later would land behind the new row.
    FetchAll();
    // position_ is left alone, so Cancel can return to the row that was current before.
    insertAtEnd_ = true;
    ClearBuffer();
    modified_ = false;
    SetState(dsInsert);
    Notify(Event::DataSetChange);
}

void TDataSet::Insert() {
    CheckBrowseMode();
    CheckCanModify();
    // Without a current row there is nothing to insert before, so Post appends.
    insertAtEnd_ = !HasCurrent();
    ClearBuffer();
    modified_ = false;
    SetState(dsInsert);
    Notify(Event::DataSetChange);
}

void TDataSet::Post() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) throw EDatabaseError("Dataset not in edit or insert mode");
    // Checked before the store is touched: on an error the dataset stays in its edit or insert
    // state with the buffer intact.
    for (const auto& field : fields_) {
        if (field->Required() && buffer_[static_cast<std::size_t>(field->Index())].IsEmptyOrNull())
            throw EDatabaseError(Format("Field '%s' must have a value", {field->FieldName()}));
    }
    assert(buffer_.size() == static_cast<std::size_t>(fields_.Count()));
    // The store returns where the row ended up, which in a sorted view can differ from where it
    // was. Update keeps the row's id, so bookmarks to it still work.
    if (state_ == dsEdit)
        position_ = store_.Update(position_, buffer_);
    else if (insertAtEnd_)
        position_ = store_.Append(buffer_);
    else
        position_ = store_.InsertBefore(position_, buffer_);
    modified_ = false;
    LoadCurrent();
    bof_ = eof_ = false;
    SetState(dsBrowse);
    Notify(Event::DataSetChange);
}

void TDataSet::Cancel() {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert) return;
    modified_ = false;
    // Overwrites the edited values with the stored row, or with Null values when there is none.
    LoadCurrent();
    if (!HasCurrent()) eof_ = bof_ = true;
    SetState(dsBrowse);
    Notify(Event::DataSetChange);
}

void TDataSet::Delete() {
    CheckActive();
    // A row being inserted is not in the store yet, so dropping the buffer is enough.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    CheckCanModify();
    if (!HasCurrent()) throw EDatabaseError("Cannot perform this operation on an empty dataset");
    const bool wasEditing = state_ == dsEdit;
    // Set without notice; the sources hear of it below, once store, position and buffer agree
    // again.
    state_ = dsBrowse;
    modified_ = false;
    store_.Erase(position_);
    // The next row moves into the erased place. If the last stored row went, one more is fetched;
    // failing that, the cursor steps back: erasing row 3 of 3 leaves position_ 2 >= 2, which
    // becomes 1.
    if (position_ >= store_.Count() && !FetchOne() && position_ > 0) --position_;
    LoadCurrent();
    eof_ = !HasCurrent();
    bof_ = eof_ || position_ == 0;
    if (wasEditing) Notify(Event::StateChange);
    Notify(Event::DataSetChange);
}

void TDataSet::SetUniDirectional(bool value) {
    // Allowed only while closed, because the flag decides whether the current row comes from
    // store_ or from buffer_ alone.
    CheckInactive();
    uniDirectional_ = value;
}

} // namespace velmar

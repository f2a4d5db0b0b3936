/*
 * Passes a dataset's notifications on to data links and to the two events. State gives dsInactive
 * for a missing dataset or a disabled source, and Announce compares it with lastState_ to choose
 * between ActiveChanged and EditingChanged. Row notifications are dropped while the state is
 * inactive. Links and source hold plain pointers to each other, so each destructor detaches the
 * other side.
 */
#include "data/DataSource.h"

#include <algorithm>

namespace velmar {

// TDataLink

TDataLink::~TDataLink() {
    if (dataSource_ != nullptr) dataSource_->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* source) {
    if (source == dataSource_) return;
    if (dataSource_ != nullptr) dataSource_->RemoveLink(this);
    dataSource_ = source;
    if (dataSource_ != nullptr) dataSource_->AddLink(this);
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return dataSource_ != nullptr ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const { return dataSource_ != nullptr && dataSource_->State() != dsInactive; }

// TDataSource

TDataSource::~TDataSource() {
    if (dataSet_ != nullptr) dataSet_->RemoveDataSource(this);
    // Clears the links' pointers so that their destructors do not call into a destroyed source.
    for (TDataLink* link : links_) link->dataSource_ = nullptr;
}

TDataSetState TDataSource::State() const { return dataSet_ != nullptr && enabled_ ? dataSet_->State() : dsInactive; }

void TDataSource::SetDataSet(TDataSet* dataSet) {
    if (dataSet == dataSet_) return;
    if (dataSet_ != nullptr) dataSet_->RemoveDataSource(this);
    dataSet_ = dataSet;
    if (dataSet_ != nullptr) dataSet_->AddDataSource(this);
    // Another open dataset in place of an open one is a new set of rows and fields for the links.
    Announce(lastState_ != dsInactive && State() != dsInactive);
}

void TDataSource::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Announce(false);
}

template <typename Call>
void TDataSource::ForEachLink(Call call) {
    // A callback may add or remove links, so the loop runs over a copy and skips links that have
    // been removed meanwhile.
    for (TDataLink* link : std::vector<TDataLink*>(links_)) {
        if (std::find(links_.begin(), links_.end(), link) != links_.end()) call(*link);
    }
}

void TDataSource::AddLink(TDataLink* link) { links_.push_back(link); }

void TDataSource::RemoveLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSource::StateChanged() { Announce(false); }

void TDataSource::Announce(bool dataSetReplaced) {
    const TDataSetState state = State();
    if (state == lastState_ && !dataSetReplaced) return;
    const bool activeChanged = dataSetReplaced || (state == dsInactive) != (lastState_ == dsInactive);
    // Stored before the callbacks, so a nested Announce compares with the new state.
    lastState_ = state;
    ForEachLink([&](TDataLink& link) {
        if (activeChanged)
            link.ActiveChanged();
        else
            link.EditingChanged();
    });
    if (OnStateChange) OnStateChange(*this);
    // Opening also puts a new current row before the listeners; closing leaves none to report.
    if (activeChanged && state != dsInactive && OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::DataSetChanged() {
    if (State() == dsInactive) return;
    ForEachLink([](TDataLink& link) { link.DataSetChanged(); });
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::RecordChanged(const TField* field) {
    if (State() == dsInactive) return;
    ForEachLink([&](TDataLink& link) { link.RecordChanged(field); });
    if (OnDataChange) OnDataChange(*this, field);
}

void TDataSource::Scrolled(int distance) {
    if (State() == dsInactive) return;
    ForEachLink([&](TDataLink& link) { link.DataSetScrolled(distance); });
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::DataSetGone() {
    // Cleared first, so State is already dsInactive when the links are told.
    dataSet_ = nullptr;
    Announce(false);
}

} // namespace velmar

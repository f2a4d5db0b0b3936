#pragma once

#include "data/TDataSet.h"

#include <functional>
#include <vector>

namespace velmar {

class TDataSource;
class TField;

// An observer of the dataset behind a data source (a grid, an export run). The dataset's notifications
// reach it through the data source while the source is enabled and the dataset's controls are enabled.
class TDataLink {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    // The data source's dataset, or nullptr.
    TDataSet* DataSet() const;
    // The linked dataset is open and the source is enabled.
    bool Active() const;

protected:
    // The dataset opened or closed, or the link moved to another dataset.
    virtual void ActiveChanged() {}
    // The dataset's state changed between browsing, editing and inserting.
    virtual void EditingChanged() {}
    // Rows were added, removed or reordered, or everything needs a refresh.
    virtual void DataSetChanged() {}
    // The current row's values changed; field is the changed field, nullptr for the whole row.
    virtual void RecordChanged(const TField* field) { (void)field; }
    // The current row moved by distance rows (0 when unknown).
    virtual void DataSetScrolled(int distance) { (void)distance; }

private:
    friend class TDataSource;
    TDataSource* dataSource_ = nullptr;
};

// Connects data links to one dataset and turns the dataset's notifications into link calls and events.
class TDataSource {
public:
    TDataSource() = default;
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    // Disabling acts on the links as closing the dataset would; enabling again as opening it.
    void SetEnabled(bool enabled);
    // The dataset's state, dsInactive without a dataset or while disabled.
    TDataSetState State() const;

    // Fired when the current row moves or changes (field nullptr) or one field changes.
    std::function<void(TDataSource& sender, const TField* field)> OnDataChange;
    // Fired when the dataset opens, closes, or changes between browsing, editing and inserting.
    std::function<void(TDataSource& sender)> OnStateChange;

private:
    friend class TDataLink;
    friend class TDataSet;

    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    void StateChanged();
    void Announce(bool dataSetReplaced);
    void DataSetChanged();
    void RecordChanged(const TField* field);
    void Scrolled(int distance);
    void DataSetGone();
    template <typename Call>
    void ForEachLink(Call call);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    TDataSetState lastState_ = dsInactive;
    std::vector<TDataLink*> links_;
};

} // namespace velmar

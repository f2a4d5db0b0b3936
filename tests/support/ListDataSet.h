#pragma once

#include "data/TDataSet.h"

#include <functional>
#include <string>
#include <vector>

namespace velmar::test {

// A dataset over rows held by the test, or made one by one by a generator, that counts how often each
// row-source hook runs.
class ListDataSet : public TDataSet {
public:
    struct Column {
        std::string Name;
        TFieldType Type;
        int Size = 0;
        bool Required = false;
    };
    using Rows = std::vector<std::vector<Value>>;
    // Fills the row from the row number (0-based); answers false when there is no such row.
    using Generator = std::function<bool(std::int64_t rowNumber, std::vector<Value>& row)>;

    ListDataSet(std::vector<Column> columns, Rows rows) : columns_(std::move(columns)), rows_(std::move(rows)) {}
    ListDataSet(std::vector<Column> columns, Generator generator)
        : columns_(std::move(columns)), generator_(std::move(generator)) {}
    ~ListDataSet() override { Close(); }

    bool Modifiable = false;
    // The source tells how many of its rows it has yet to deliver (rows held by the test only).
    bool TellsRowsLeft = false;
    int InitDefsCalls = 0;
    int OpenCalls = 0;
    int CloseCalls = 0;
    std::int64_t FetchCalls = 0;

    std::string SQL; // the statement it stands for
    // Refresh reads the rows again, as the test has changed them meanwhile.
    bool Refreshable = false;
    Rows& SourceRows() { return rows_; }
    bool CanModify() const override { return Modifiable; }
    bool CanRefresh() const override { return Refreshable; }
    std::string SourceSQL() const override { return SQL; }

protected:
    void InternalInitFieldDefs() override {
        ++InitDefsCalls;
        for (const Column& column : columns_) FieldDefs().Add(column.Name, column.Type, column.Size, column.Required);
    }
    void InternalOpen() override {
        ++OpenCalls;
        next_ = 0;
    }
    bool InternalFetch(std::vector<Value>& row) override {
        ++FetchCalls;
        if (generator_) return generator_(next_++, row);
        if (next_ >= static_cast<std::int64_t>(rows_.size())) return false;
        const std::vector<Value>& source = rows_[static_cast<std::size_t>(next_++)];
        for (std::size_t i = 0; i < source.size(); ++i) row[i] = source[i];
        return true;
    }
    void InternalClose() override { ++CloseCalls; }
    std::int64_t InternalRowsLeft() const override {
        return TellsRowsLeft && !generator_ ? static_cast<std::int64_t>(rows_.size()) - next_ : -1;
    }

private:
    std::vector<Column> columns_;
    Rows rows_;
    Generator generator_;
    std::int64_t next_ = 0;
};

} // namespace velmar::test

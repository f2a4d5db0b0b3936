#pragma once

#include "data/TDataSet.h"

#include <memory>
#include <string>

namespace velmar {

class TacBaseSQLContext;

// Exception "Executing SQL queries is not supported by this metadata provider." when the context's metadata
// provider cannot run SQL ("acQBNoMetadataProvider" without one).
void CheckCanExecuteSQL(const TacBaseSQLContext& context);
// The context's metadata provider's dataset of the SQL text, after CheckCanExecuteSQL.
std::unique_ptr<TDataSet> OpenFetcherQuery(TacBaseSQLContext& context, const std::u16string& sql);

// A fetcher that reads a dataset (FromDataset) over its own SQL text: Open opens the query through the
// context's metadata provider unless the creator already did, Close frees the dataset. A creator may call
// OpenQuery itself, inside its own guard, to learn whether the query runs before it loads.
template <class FromDataset>
class TacMetadataFetcherFromQuery : public FromDataset {
public:
    using FromDataset::FromDataset;
    ~TacMetadataFetcherFromQuery() override { CloseQuery(); }

    void OpenQuery() {
        CloseQuery();
        ownDataset_ = RunQuery();
        this->Dataset = ownDataset_.get();
    }
    void CloseQuery() {
        this->Dataset = nullptr;
        ownDataset_.reset();
    }
    bool IsQueryOpen() const { return ownDataset_ && ownDataset_->Active(); }

    std::u16string SQL;

protected:
    virtual std::unique_ptr<TDataSet> RunQuery() { return OpenFetcherQuery(this->Context(), SQL); }
    void Open() override {
        if (!IsQueryOpen()) OpenQuery();
        FromDataset::Open();
    }
    void Close() override {
        FromDataset::Close();
        CloseQuery();
    }

private:
    std::unique_ptr<TDataSet> ownDataset_;
};

} // namespace velmar

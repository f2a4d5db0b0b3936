#pragma once

#include <memory>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacMetadataField;

// An owning list of fields: an object's columns, a datasource's, a SELECT block's output.
class TacMetadataFieldsList {
public:
    explicit TacMetadataFieldsList(TacBaseSQLContext& context);
    ~TacMetadataFieldsList();
    TacMetadataFieldsList(const TacMetadataFieldsList&) = delete;
    TacMetadataFieldsList& operator=(const TacMetadataFieldsList&) = delete;

    TacBaseSQLContext& Context() const { return context_; }
    // Set by the first AddField and by Assign from a loaded list; Clear keeps it.
    bool Loaded = false;

    TacMetadataField& AddField();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises EListError for an index outside the list.
    TacMetadataField& GetItem(int index) const;
    void Clear();
    // Copies of the source's fields in this list's context, and its Loaded.
    void Assign(const TacMetadataFieldsList& source);
    // Each field takes the statistics of the source's field at its index; the entries added.
    int TakeStatistics(const TacMetadataFieldsList& source);

private:
    TacBaseSQLContext& context_;
    std::vector<std::unique_ptr<TacMetadataField>> items_;
};

} // namespace velmar

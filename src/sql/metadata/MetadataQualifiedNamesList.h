#pragma once

#include "sql/metadata/MetadataBase.h"

#include <memory>

namespace velmar {

class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Qualified names of the metadata model: the key and child columns of a relation, the user-defined
// aggregate functions of a container.
class TacMetadataQualifiedNamesList : public TacMetadataBase {
public:
    TacMetadataQualifiedNamesList(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataQualifiedNamesList() override;
    VELMAR_METADATA_CLASS(TacMetadataQualifiedNamesList)

    TSQLQualifiedNamesList& Names() const { return *names_; }
    // Appends a copy; the index of the copy.
    int Add(const TSQLQualifiedName& name);
    void Clear();
    // The first name the same by the context's name rules, or -1.
    int IndexOf(const TSQLQualifiedName& name) const;
    int GetCount() const;
    TSQLQualifiedName& GetItem(int index) const;
    void Assign(const TacUpdatablePersistent& source) override;

private:
    std::unique_ptr<TSQLQualifiedNamesList> names_;
};

} // namespace velmar

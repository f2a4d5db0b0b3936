/*
 * Wraps a list of qualified names as a metadata object: reads go straight to the inner list, while
 * Add, Clear and Assign also call Changed.
 */
#include "sql/metadata/MetadataQualifiedNamesList.h"

#include "sql/tree/QualifiedNamesList.h"

namespace velmar {

TacMetadataQualifiedNamesList::TacMetadataQualifiedNamesList(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataBase(owner, context), names_(std::make_unique<TSQLQualifiedNamesList>(context)) {}

TacMetadataQualifiedNamesList::~TacMetadataQualifiedNamesList() = default;

int TacMetadataQualifiedNamesList::Add(const TSQLQualifiedName& name) {
    // The clone is made in this list's own context, so the caller keeps its name.
    const int index = names_->Add(name.Clone(Context()));
    Changed();
    return index;
}

void TacMetadataQualifiedNamesList::Clear() {
    names_->Clear();
    Changed();
}

int TacMetadataQualifiedNamesList::IndexOf(const TSQLQualifiedName& name) const { return names_->IndexOf(name); }

int TacMetadataQualifiedNamesList::GetCount() const { return names_->GetCount(); }

TSQLQualifiedName& TacMetadataQualifiedNamesList::GetItem(int index) const { return *names_->GetItem(index); }

void TacMetadataQualifiedNamesList::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataQualifiedNamesList*>(&source);
        // A source of another class, or the list itself, leaves the names untouched; only the base
        // step has run by then.
        if (from == nullptr || from == this) return;
        names_->Assign(*from->names_);
        Changed();
    });
}

} // namespace velmar

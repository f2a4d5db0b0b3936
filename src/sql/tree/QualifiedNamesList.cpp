#include "sql/tree/QualifiedNamesList.h"

#include "rtl/Exception.h"

namespace velmar {

int TSQLQualifiedNamesList::Add(TastPtr<TSQLQualifiedName> name) {
    items_.push_back(std::move(name));
    return GetCount() - 1;
}

int TSQLQualifiedNamesList::AddName(const std::u16string& text, bool caseSensitive) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context_);
    name->AddName(text, caseSensitive);
    return Add(std::move(name));
}

int TSQLQualifiedNamesList::AddBuiltinName(const std::u16string& text) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context_);
    name->AddPart(NewToken<TastTokenBuiltin>(context_, text));
    return Add(std::move(name));
}

void TSQLQualifiedNamesList::Assign(const TSQLQualifiedNamesList& list) {
    if (&list == this) return;
    std::vector<TastPtr<TSQLQualifiedName>> copies;
    copies.reserve(list.items_.size());
    for (const TastPtr<TSQLQualifiedName>& name : list.items_) copies.push_back(name->Clone(context_));
    items_ = std::move(copies);
}

int TSQLQualifiedNamesList::IndexOf(const TSQLQualifiedName& name) const {
    for (int i = 0; i < GetCount(); ++i)
        if (items_[static_cast<std::size_t>(i)]->SameName(name)) return i;
    return -1;
}

TSQLQualifiedName* TSQLQualifiedNamesList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return items_[static_cast<std::size_t>(index)].get();
}

} // namespace velmar

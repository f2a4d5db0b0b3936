#pragma once

#include "sql/tree/QualifiedName.h"

#include <string>
#include <vector>

namespace velmar {

// An owning list of qualified names living in one context (function-name lists of a dialect, names of the
// metadata model). Index errors raise EListError.
class TSQLQualifiedNamesList {
public:
    explicit TSQLQualifiedNamesList(TacBaseSQLContext& context) : context_(context) {}

    TacBaseSQLContext& Context() const { return context_; }
    int Add(TastPtr<TSQLQualifiedName> name);
    // A new one-part name: an identifier with the text as given (not parsed).
    int AddName(const std::u16string& text, bool caseSensitive);
    // A new one-part name whose part is a built-in name.
    int AddBuiltinName(const std::u16string& text);
    // Clones of the names of the list, in this list's context.
    void Assign(const TSQLQualifiedNamesList& list);
    // The first index of a name that compares equal by the context's name rules, or -1.
    int IndexOf(const TSQLQualifiedName& name) const;
    // By the context's name rules: fewer parts first, then part by part from the rightmost.
    void Sort();
    TSQLQualifiedName* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }

private:
    TacBaseSQLContext& context_;
    std::vector<TastPtr<TSQLQualifiedName>> items_;
};

} // namespace velmar

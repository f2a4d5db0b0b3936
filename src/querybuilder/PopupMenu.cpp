/*
 * Fills and searches a popup menu, a tree in which the menu owns the top-level items and an item
 * owns those under it.
 */
#include "querybuilder/PopupMenu.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/language/QBMessages.h"

#include <algorithm>

namespace velmar {

std::u16string MenuCaption(const TacQBMessage& message) { return Utf8ToUtf16(QBMessageText(message)); }

TacMenuItem& TacPopupMenu::Add(TacMenuItem* parent, std::u16string caption, bool enabled, bool checked, bool isDefault,
                               std::function<void()> onClick) {
    auto item = std::make_unique<TacMenuItem>();
    item->Caption = std::move(caption);
    item->Enabled = enabled;
    item->Checked = checked;
    item->Default = isDefault;
    item->OnClick = std::move(onClick);
    std::vector<std::unique_ptr<TacMenuItem>>& list = parent != nullptr ? parent->Items : items_;
    // The list holds pointers, so the returned reference stays valid while more items are added;
    // clearing the menu ends it.
    list.push_back(std::move(item));
    return *list.back();
}

TacMenuItem& TacPopupMenu::GetItem(int index) const {
    // Tested before the cast, which would turn -1 into a huge index. With three items, 0 to 2
    // pass.
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

TacMenuItem* TacPopupMenu::Find(const std::u16string& caption) const {
    const auto at =
        std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item->Caption == caption; });
    return at != items_.end() ? at->get() : nullptr;
}

} // namespace velmar

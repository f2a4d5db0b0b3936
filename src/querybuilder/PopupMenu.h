#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

struct TacQBMessage;

// The caption of a menu item: the current language's text of the message.
std::u16string MenuCaption(const TacQBMessage& message);

// An item of the builder's shared popup menu; the caption "-" makes a separator.
struct TacMenuItem {
    std::u16string Caption;
    bool Enabled = true;
    bool Checked = false;
    // The item a double click runs.
    bool Default = false;
    // The key shown beside the caption, as "Ctrl+Up"; the control that shows the menu handles the key itself.
    std::u16string ShortCut;
    std::function<void()> OnClick;
    std::vector<std::unique_ptr<TacMenuItem>> Items;

    bool IsSeparator() const { return Caption == u"-"; }
    void Click() const {
        if (Enabled && OnClick) OnClick();
    }
};

// The one popup menu of the builder: each model object fills it anew for the control clicked, and the views
// show it.
class TacPopupMenu {
public:
    void Clear() { items_.clear(); }
    // Under parent when given, else at the top level.
    TacMenuItem& Add(TacMenuItem* parent, std::u16string caption, bool enabled, bool checked, bool isDefault,
                     std::function<void()> onClick);
    int GetCount() const { return static_cast<int>(items_.size()); }
    TacMenuItem& GetItem(int index) const;
    // The first top-level item of that caption; null for none.
    TacMenuItem* Find(const std::u16string& caption) const;

private:
    std::vector<std::unique_ptr<TacMenuItem>> items_;
};

} // namespace velmar

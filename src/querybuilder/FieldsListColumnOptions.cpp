#include "querybuilder/FieldsListColumnOptions.h"

namespace velmar {
namespace {

// A column class copies the shared properties, then its own when the source is of its class.
template <class Column, class CopyOwn>
void AssignColumn(Column& target, const TacUpdatablePersistent& source, CopyOwn copyOwn) {
    target.WithinUpdate([&] {
        target.TacFieldsListBaseColumnOptions::Assign(source);
        if (const auto* from = dynamic_cast<const Column*>(&source)) copyOwn(*from);
    });
}

} // namespace

void TacFieldsListBaseColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacFieldsListBaseColumnOptions& from) {
        SetVisible(from.Visible());
        SetDrawOrder(from.DrawOrder());
        SetMargin(from.Margin());
        SetWidth(from.Width());
        SetPrefix(from.Prefix());
        SetSuffix(from.Suffix());
    });
}

void TacFieldsListBaseColumnOptions::SetDefaults(bool visible, int drawOrder, int margin, int width) {
    visible_ = visible;
    drawOrder_ = drawOrder;
    margin_ = margin;
    width_ = width;
}

TacFieldsListMarkColumnOptions::TacFieldsListMarkColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseColumnOptions(owner) {
    SetDefaults(true, 0, 0, 10);
}

TacFieldsListNameColumnOptions::TacFieldsListNameColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    SetDefaults(true, 1, 2, 0);
}

TacFieldsListTypeColumnOptions::TacFieldsListTypeColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    SetDefaults(true, 2, 3, 0);
}

void TacFieldsListTypeColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn(*this, source,
                 [this](const TacFieldsListTypeColumnOptions& from) { SetFieldTypeCase(from.FieldTypeCase()); });
}

TacFieldsListDescriptionColumnOptions::TacFieldsListDescriptionColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    SetDefaults(false, 3, 3, 0);
}

void TacFieldsListDescriptionColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn(*this, source, [this](const TacFieldsListDescriptionColumnOptions& from) {
        SetShowLongDescription(from.ShowLongDescription());
    });
}

} // namespace velmar

#include "querybuilder/FieldsListColumnOptions.h"

#include <array>

namespace velmar {
namespace {

constexpr std::array<const char*, 3> FieldTypeCaseNames{"ftcCapitalize", "ftcLowerCase", "ftcUpperCase"};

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
    visible_ = defaultVisible_ = visible;
    drawOrder_ = defaultDrawOrder_ = drawOrder;
    margin_ = defaultMargin_ = margin;
    width_ = defaultWidth_ = width;
}

std::vector<TacPublishedProperty> TacFieldsListBaseColumnOptions::PublishedProperties() {
    return {BoolProperty("Visible", visible_, defaultVisible_),
            IntProperty("DrawOrder", drawOrder_, defaultDrawOrder_),
            IntProperty("Margin", margin_, defaultMargin_),
            IntProperty("Width", width_, defaultWidth_),
            StringProperty("Prefix", prefix_, {}),
            StringProperty("Suffix", suffix_, {})};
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

std::vector<TacPublishedProperty> TacFieldsListTypeColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseColumnOptions::PublishedProperties();
    properties.push_back(
        EnumProperty("FieldTypeCase", fieldTypeCase_, TacFieldTypeCase::ftcCapitalize, FieldTypeCaseNames));
    return properties;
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

std::vector<TacPublishedProperty> TacFieldsListDescriptionColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseColumnOptions::PublishedProperties();
    properties.push_back(BoolProperty("ShowLongDescription", showLongDescription_, false));
    return properties;
}

} // namespace velmar

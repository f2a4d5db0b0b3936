/*
 * Copies column options from one object to another and lists them as named properties. Both work
 * up the class chain: Assign and PublishedProperties in a column class run the base class's
 * version first, then add what the class itself declares. The constructors here lay down each
 * class's defaults, which the properties carry beside the current values. Font styles and colours
 * pass through text forms built and parsed here, and parsed values enter the fields through
 * SetOption, as they do from the public setters.
 */
#include "querybuilder/FieldsListColumnOptions.h"

#include "rtl/Exception.h"
#include "rtl/StrToNumber.h"
#include "rtl/StringUtils.h"

#include <array>

namespace velmar {
namespace {

constexpr std::array<const char*, 3> FieldTypeCaseNames{"ftcCapitalize", "ftcLowerCase", "ftcUpperCase"};
// This table and FontStyleMembers run in parallel: index i is a style's name in one and its member
// in the other, so a new style needs the same index in both.
constexpr std::array<const char*, 4> FontStyleNames{"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<bool TacFontStyles::*, 4> FontStyleMembers{&TacFontStyles::Bold, &TacFontStyles::Italic,
                                                                &TacFontStyles::Underline, &TacFontStyles::StrikeOut};

// Walks the table in its fixed order, so equal sets give equal texts: bold with underline gives
// "[fsBold,fsUnderline]", no styles give "[]".
std::string FontStylesText(TacFontStyles styles) {
    std::string text;
    for (std::size_t i = 0; i < FontStyleNames.size(); ++i)
        if (styles.*FontStyleMembers[i]) text += (text.empty() ? "" : ",") + std::string(FontStyleNames[i]);
    return "[" + text + "]";
}

// Raises EReadError for a text that is no set of style names.
TacFontStyles FontStylesFromText(const std::string& text) {
    // The length is tested first because front and back must not be called on an empty string; it
    // also keeps size() - 2 below from wrapping around.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') throw EReadError("Invalid property value");
    TacFontStyles styles;
    const std::string names = text.substr(1, text.size() - 2);
    // For "fsBold, fsItalic" the first comma is at 6, so the first name is "fsBold" and start
    // becomes 7; the second name runs to the end at 16 and loses its leading space in Trim. For
    // "[]" names is empty and the loop does not run.
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = names.find(',', start);
        if (end == std::string::npos) end = names.size();
        const std::size_t index = EnumIndexFromPropertyText(Trim(names.substr(start, end - start)),
                                                            FontStyleNames.data(), FontStyleNames.size());
        styles.*FontStyleMembers[index] = true;
        start = end + 1;
    }
    return styles;
}

// A column class copies what its base class copies, then its own properties when the source is of its class.
template <class Base, class Column, class CopyOwn>
void AssignColumn(Column& target, const TacUpdatablePersistent& source, CopyOwn copyOwn) {
    // The base version is called by its qualified name, since a virtual call would come back to
    // the column's own Assign without end. A source of another class fails the cast: assigning a
    // type column to a name column copies the shared and font properties and leaves PKFontStyle
    // and PKFontColor alone.
    target.WithinUpdate([&] {
        target.Base::Assign(source);
        if (const auto* from = dynamic_cast<const Column*>(&source)) copyOwn(*from);
    });
}

} // namespace

// Copies current values only; the target keeps its own class's defaults.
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

// Sets value and default together, so a new column starts at its defaults. It bypasses SetOption,
// which matters because the columns are built while their owner is still under construction and
// its other columns may not exist yet. A later call would overwrite changed settings.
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
    // The width of 10 is fixed; with 0 the row layout would use the key icon's width.
    SetDefaults(true, 0, 0, 10);
}

void TacFieldsListMarkColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn<TacFieldsListBaseColumnOptions>(
        *this, source, [this](const TacFieldsListMarkColumnOptions& from) { SetPKIcon(from.PKIcon()); });
}

std::vector<TacPublishedProperty> TacFieldsListMarkColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseColumnOptions::PublishedProperties();
    // The lambdas capture this, so the returned properties may be used only while the column
    // lives.
    properties.push_back({"PKIcon", [this] { return pkIcon_; }, [this](const std::string& text) { SetPKIcon(text); },
                          DefaultPKIcon, nullptr});
    return properties;
}

void TacFieldsListBaseTextColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn<TacFieldsListBaseColumnOptions>(*this, source, [this](const TacFieldsListBaseTextColumnOptions& from) {
        SetFontStyle(from.FontStyle());
        SetFontColor(from.FontColor());
    });
}

TacPublishedProperty TacFieldsListBaseTextColumnOptions::FontStylesProperty(std::string name, TacFontStyles& field,
                                                                            TacFontStyles defaultValue) {
    // The text is parsed before SetOption is entered, so a malformed one raises and leaves the
    // field as it was. The lambdas refer to the field itself, which must outlive the property.
    return {std::move(name), [&field] { return FontStylesText(field); },
            [this, &field](const std::string& text) { SetOption(field, FontStylesFromText(text)); },
            FontStylesText(defaultValue), nullptr};
}

TacPublishedProperty TacFieldsListBaseTextColumnOptions::ColorProperty(std::string name, TacColor& field,
                                                                       TacColor defaultValue) {
    // The number is written in decimal: kGrayText, 0x808080, becomes "8421504".
    const auto text = [](TacColor colour) { return colour ? IntToStr(static_cast<int>(*colour)) : std::string(); };
    return {std::move(name), [&field, text] { return text(field); },
            [this, &field](const std::string& stored) {
                // Only an empty text means no colour; "0" is read as the colour value 0.
                SetOption(field, stored.empty() ? TacColor()
                                                : TacColor(static_cast<std::uint32_t>(IntFromPropertyText(stored))));
            },
            text(defaultValue), nullptr};
}

std::vector<TacPublishedProperty> TacFieldsListBaseTextColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseColumnOptions::PublishedProperties();
    properties.push_back(FontStylesProperty("FontStyle", fontStyle_, {}));
    properties.push_back(ColorProperty("FontColor", fontColor_, defaultFontColor_));
    return properties;
}

TacFieldsListNameColumnOptions::TacFieldsListNameColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    SetDefaults(true, 1, 2, 0);
}

void TacFieldsListNameColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn<TacFieldsListBaseTextColumnOptions>(*this, source, [this](const TacFieldsListNameColumnOptions& from) {
        SetPKFontStyle(from.PKFontStyle());
        SetPKFontColor(from.PKFontColor());
    });
}

std::vector<TacPublishedProperty> TacFieldsListNameColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseTextColumnOptions::PublishedProperties();
    // The default repeats the initialiser of pkFontStyle_; if the two differed, an untouched
    // column would not hold its declared default.
    properties.push_back(FontStylesProperty("PKFontStyle", pkFontStyle_, FontStyles(true)));
    properties.push_back(ColorProperty("PKFontColor", pkFontColor_, {}));
    return properties;
}

TacFieldsListTypeColumnOptions::TacFieldsListTypeColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    // A width of 0 lets the row layout size the column to each row's text.
    SetDefaults(true, 2, 3, 0);
    SetDefaultFontColor(kGrayText);
}

void TacFieldsListTypeColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn<TacFieldsListBaseTextColumnOptions>(
        *this, source, [this](const TacFieldsListTypeColumnOptions& from) { SetFieldTypeCase(from.FieldTypeCase()); });
}

std::vector<TacPublishedProperty> TacFieldsListTypeColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseTextColumnOptions::PublishedProperties();
    properties.push_back(
        EnumProperty("FieldTypeCase", fieldTypeCase_, TacFieldTypeCase::ftcCapitalize, FieldTypeCaseNames));
    return properties;
}

TacFieldsListDescriptionColumnOptions::TacFieldsListDescriptionColumnOptions(TacUpdatablePersistent* owner)
    : TacFieldsListBaseTextColumnOptions(owner) {
    SetDefaults(false, 3, 3, 0);
    SetDefaultFontColor(kGrayText);
}

void TacFieldsListDescriptionColumnOptions::Assign(const TacUpdatablePersistent& source) {
    AssignColumn<TacFieldsListBaseTextColumnOptions>(*this, source,
                                                     [this](const TacFieldsListDescriptionColumnOptions& from) {
                                                         SetShowLongDescription(from.ShowLongDescription());
                                                     });
}

std::vector<TacPublishedProperty> TacFieldsListDescriptionColumnOptions::PublishedProperties() {
    std::vector<TacPublishedProperty> properties = TacFieldsListBaseTextColumnOptions::PublishedProperties();
    properties.push_back(BoolProperty("ShowLongDescription", showLongDescription_, false));
    return properties;
}

} // namespace velmar

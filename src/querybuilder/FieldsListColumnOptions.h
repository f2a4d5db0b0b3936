#pragma once

#include "querybuilder/DisplaySettings.h"
#include "sql/UpdatablePersistent.h"

#include <cstdint>
#include <string>

namespace velmar {

// How one column of a datasource window's fields list is drawn; its changes reach the fields-list options that
// own it.
class TacFieldsListBaseColumnOptions : public TacUpdatablePersistent {
public:
    explicit TacFieldsListBaseColumnOptions(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}
    std::string ClassName() const override { return "TacFieldsListBaseColumnOptions"; }
    // Copies the properties every column has, then a column class its own when the source is of that class.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    bool Visible() const { return visible_; }
    void SetVisible(bool value) { SetOption(visible_, value); }
    int DrawOrder() const { return drawOrder_; }
    void SetDrawOrder(int value) { SetOption(drawOrder_, value); }
    int Margin() const { return margin_; }
    void SetMargin(int value) { SetOption(margin_, value); }
    int Width() const { return width_; }
    void SetWidth(int value) { SetOption(width_, value); }
    const std::u16string& Prefix() const { return prefix_; }
    void SetPrefix(const std::u16string& value) { SetOption(prefix_, value); }
    const std::u16string& Suffix() const { return suffix_; }
    void SetSuffix(const std::u16string& value) { SetOption(suffix_, value); }

protected:
    // For the column classes, whose defaults differ; sets the values without a notification.
    void SetDefaults(bool visible, int drawOrder, int margin, int width);

private:
    bool visible_ = true;
    int drawOrder_ = 0;
    int margin_ = 2;
    int width_ = 0;
    std::u16string prefix_;
    // The column class's defaults, against which the stored values are written.
    bool defaultVisible_ = true;
    int defaultDrawOrder_ = 0;
    int defaultMargin_ = 2;
    int defaultWidth_ = 0;
    std::u16string suffix_;
};

// The grey of secondary texts, the type and description columns' default colour.
inline constexpr std::uint32_t kGrayText = 0x808080;

// The key-mark column.
class TacFieldsListMarkColumnOptions : public TacFieldsListBaseColumnOptions {
public:
    // The image name of the key mark drawn by default.
    static constexpr const char* DefaultPKIcon = "primarykey";

    explicit TacFieldsListMarkColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListMarkColumnOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // The image drawn in front of a primary-key field, by the name the option groups' image lists use; empty
    // for none.
    const std::string& PKIcon() const { return pkIcon_; }
    void SetPKIcon(const std::string& value) { SetOption(pkIcon_, value); }

private:
    std::string pkIcon_ = DefaultPKIcon;
};

// A column that shows text in the builder's table font with the column's styles and colour (none: the table
// font's colour).
class TacFieldsListBaseTextColumnOptions : public TacFieldsListBaseColumnOptions {
public:
    using TacFieldsListBaseColumnOptions::TacFieldsListBaseColumnOptions;
    std::string ClassName() const override { return "TacFieldsListBaseTextColumnOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    TacFontStyles FontStyle() const { return fontStyle_; }
    void SetFontStyle(TacFontStyles value) { SetOption(fontStyle_, value); }
    TacColor FontColor() const { return fontColor_; }
    void SetFontColor(TacColor value) { SetOption(fontColor_, value); }

protected:
    // For the columns drawn in another colour by default; sets it without a notification.
    void SetDefaultFontColor(TacColor value) { fontColor_ = defaultFontColor_ = value; }
    // A font-styles option stored as its set of styles, "[fsBold,fsItalic]".
    TacPublishedProperty FontStylesProperty(std::string name, TacFontStyles& field, TacFontStyles defaultValue);
    // A colour option stored as its RGB number; empty for none.
    TacPublishedProperty ColorProperty(std::string name, TacColor& field, TacColor defaultValue);

private:
    TacFontStyles fontStyle_;
    TacColor fontColor_;
    TacColor defaultFontColor_;
};

// The field-name column; primary-key fields take their own styles and colour.
class TacFieldsListNameColumnOptions : public TacFieldsListBaseTextColumnOptions {
public:
    explicit TacFieldsListNameColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListNameColumnOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    TacFontStyles PKFontStyle() const { return pkFontStyle_; }
    void SetPKFontStyle(TacFontStyles value) { SetOption(pkFontStyle_, value); }
    TacColor PKFontColor() const { return pkFontColor_; }
    void SetPKFontColor(TacColor value) { SetOption(pkFontColor_, value); }

private:
    TacFontStyles pkFontStyle_ = FontStyles(true);
    TacColor pkFontColor_;
};

enum class TacFieldTypeCase : std::uint8_t { ftcCapitalize, ftcLowerCase, ftcUpperCase };

// The field-type column.
class TacFieldsListTypeColumnOptions : public TacFieldsListBaseTextColumnOptions {
public:
    explicit TacFieldsListTypeColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListTypeColumnOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    TacFieldTypeCase FieldTypeCase() const { return fieldTypeCase_; }
    void SetFieldTypeCase(TacFieldTypeCase value) { SetOption(fieldTypeCase_, value); }

private:
    TacFieldTypeCase fieldTypeCase_ = TacFieldTypeCase::ftcCapitalize;
};

// The field-description column, hidden unless asked for.
class TacFieldsListDescriptionColumnOptions : public TacFieldsListBaseTextColumnOptions {
public:
    explicit TacFieldsListDescriptionColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListDescriptionColumnOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // The column, and sorting by description, use the long description.
    bool ShowLongDescription() const { return showLongDescription_; }
    void SetShowLongDescription(bool value) { SetOption(showLongDescription_, value); }

private:
    bool showLongDescription_ = false;
};

} // namespace velmar

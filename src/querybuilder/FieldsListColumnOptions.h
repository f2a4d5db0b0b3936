#pragma once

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

// The key-mark column.
class TacFieldsListMarkColumnOptions : public TacFieldsListBaseColumnOptions {
public:
    explicit TacFieldsListMarkColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListMarkColumnOptions"; }
};

// A column that shows text.
class TacFieldsListBaseTextColumnOptions : public TacFieldsListBaseColumnOptions {
public:
    using TacFieldsListBaseColumnOptions::TacFieldsListBaseColumnOptions;
    std::string ClassName() const override { return "TacFieldsListBaseTextColumnOptions"; }
};

// The field-name column.
class TacFieldsListNameColumnOptions : public TacFieldsListBaseTextColumnOptions {
public:
    explicit TacFieldsListNameColumnOptions(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TacFieldsListNameColumnOptions"; }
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

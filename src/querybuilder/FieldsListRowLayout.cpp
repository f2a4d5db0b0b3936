/*
 * Turns one field, or the "*" row, into the cells to draw, with their texts, fonts and horizontal
 * positions. Cells walks the builder's sorted columns with a running left edge, asks ColumnText
 * and ColumnFont about each text column and measures the result with the caller's width function.
 * The options are read on each call, so changed settings apply without a new layout object, but
 * the builder is held by reference and must outlive it.
 */
#include "querybuilder/FieldsListRowLayout.h"

#include "querybuilder/FieldsListOptions.h"
#include "querybuilder/QueryBuilder.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/FieldTypeNames.h"
#include "sql/metadata/MetadataField.h"

#include <algorithm>
#include <utility>

namespace velmar {

namespace {

std::u16string NumberText(int value) { return Utf8ToUtf16(IntToStr(value)); }

} // namespace

TacFieldsListRowLayout::TacFieldsListRowLayout(TacQueryBuilder& builder, TextWidth textWidth, int iconWidth)
    : builder_(builder), textWidth_(std::move(textWidth)), iconWidth_(iconWidth) {}

std::u16string TacFieldsListRowLayout::TypeText(const TacMetadataField& field, const TacBaseSyntaxProvider* provider,
                                                TacFieldTypeCase typeCase) {
    const std::u16string& typeName = field.FieldTypeName;
    // A VARCHAR of size 20, in a dialect that writes its length, goes from "varchar" to
    // "varchar(20)" and, capitalised, to "Varchar(20)". Without a syntax provider no numbers are
    // added.
    std::u16string text = typeName.empty() ? FieldTypeDisplayName(field.FieldType) : WideLowerCase(typeName);
    if (field.Precision != 0 && provider != nullptr && provider->HasPrecisionAndScale(typeName))
        text += u"(" + NumberText(field.Precision) + u"," + NumberText(field.Scale) + u")";
    else if (field.Size != 0 && !typeName.empty() && provider != nullptr && !provider->HasNoLength(typeName))
        text += u"(" + NumberText(field.Size) + u")";
    switch (typeCase) {
    case TacFieldTypeCase::ftcCapitalize:
        if (!text.empty()) text.front() = WideUpperCaseUnit(text.front());
        return text;
    case TacFieldTypeCase::ftcLowerCase: return WideLowerCase(text);
    case TacFieldTypeCase::ftcUpperCase: return WideUpperCase(text);
    }
    return text;
}

std::u16string TacFieldsListRowLayout::ColumnText(const TacFieldsListBaseColumnOptions& column,
                                                  const TacMetadataField* field) const {
    const TacFieldsListOptions& options = builder_.FieldsListOptions();
    // Columns are recognised by address, so the argument must be one of the builder's own option
    // objects; a copy would fall through to the description.
    if (&column == &options.NameColumnOptions()) {
        if (field == nullptr) return u"*";
        return builder_.UseAltNames() && !field->AltName.empty() ? field->AltName : field->GetNameStrNotQuoted();
    }
    if (field == nullptr) return {};
    if (&column == &options.TypeColumnOptions())
        return TypeText(*field, builder_.SyntaxProvider(), options.TypeColumnOptions().FieldTypeCase());
    return options.DescriptionColumnOptions().ShowLongDescription() ? field->LongDescription : field->ShortDescription;
}

TacFont TacFieldsListRowLayout::ColumnFont(const TacFieldsListBaseTextColumnOptions& column,
                                           const TacMetadataField* field) const {
    const TacFieldsListNameColumnOptions& name = builder_.FieldsListOptions().NameColumnOptions();
    // The key styles and colour replace the column's own and are not added to them.
    if (&column == &name && field != nullptr && field->PrimaryKey)
        return WithStyles(builder_.TableFont(), name.PKFontStyle(), name.PKFontColor());
    return WithStyles(builder_.TableFont(), column.FontStyle(), column.FontColor());
}

std::vector<TacFieldsListCell> TacFieldsListRowLayout::Cells(const TacMetadataField* field) const {
    const TacFieldsListOptions& options = builder_.FieldsListOptions();
    std::vector<TacFieldsListCell> cells;
    int left = 0;
    for (const TacFieldsListBaseColumnOptions* column : options.SortedColumns()) {
        if (!column->Visible()) continue;
        TacFieldsListCell cell;
        cell.Column = column;
        cell.Left = left;
        if (column == &options.MarkColumnOptions()) {
            const std::string& icon = options.MarkColumnOptions().PKIcon();
            // The width does not depend on the field, so the next column starts at the same place
            // in rows with and without a key mark.
            cell.Width = column->Width() != 0 || icon.empty() ? column->Width() : iconWidth_;
            if (field != nullptr && field->PrimaryKey && !icon.empty()) {
                cell.Icon = icon;
                // Centres the icon in the cell, then shifts it by the margin: left 0, width 10,
                // icon width 8 and margin 0 give 1.
                cell.IconLeft = (2 * left + cell.Width - iconWidth_) / 2 + column->Margin();
            }
        } else {
            const std::u16string text = ColumnText(*column, field);
            // The cast holds because the mark column, the one column without text, is handled in
            // the branch above.
            const auto& textColumn = static_cast<const TacFieldsListBaseTextColumnOptions&>(*column);
            cell.Font = ColumnFont(textColumn, field);
            cell.Text = column->Prefix() + text + column->Suffix();
            cell.TextLeft = left + column->Margin();
            const int textWidth = textWidth_(cell.Text, cell.Font);
            // For the name column Width is a minimum and the margin comes on top: text 50, Width
            // 80 and margin 2 give 82. For the others a nonzero Width is the whole cell; with
            // Width 0, text 40 and margin 3 give 44, and an empty field text leaves 0 even when
            // there is a prefix or suffix.
            if (column == &options.NameColumnOptions())
                cell.Width = std::max(textWidth, column->Width()) + column->Margin();
            else if (column->Width() != 0)
                cell.Width = column->Width();
            else if (!text.empty())
                cell.Width = textWidth + column->Margin() + 1;
        }
        // A column without width yields no cell and does not move the left edge, so the next one
        // takes its place.
        if (cell.Width == 0) continue;
        left += cell.Width;
        cells.push_back(std::move(cell));
    }
    return cells;
}

} // namespace velmar

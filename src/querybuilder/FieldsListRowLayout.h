#pragma once

#include "querybuilder/DisplaySettings.h"
#include "querybuilder/FieldsListColumnOptions.h"

#include <functional>
#include <string>
#include <vector>

namespace velmar {

class TacBaseSyntaxProvider;
class TacMetadataField;
class TacQueryBuilder;

// One column of a fields-list row as it is drawn, its edges counted from where the row's columns start.
struct TacFieldsListCell {
    const TacFieldsListBaseColumnOptions* Column = nullptr;
    int Left = 0;
    int Width = 0;
    // Text columns: the prefix, the text and the suffix, written from TextLeft in Font.
    std::u16string Text;
    int TextLeft = 0;
    TacFont Font;
    // The mark column of a primary-key field: the image drawn from IconLeft; empty for none.
    std::string Icon;
    int IconLeft = 0;
};

// Lays out the columns of the rows of a datasource window's fields list as the builder's fields-list options
// give them: the visible columns left to right in drawing order, each from where the one before it ends.
class TacFieldsListRowLayout {
public:
    // The width of a text written in a font, in pixels.
    using TextWidth = std::function<int(const std::u16string& text, const TacFont& font)>;

    // iconWidth is the width of the key mark's image as it is drawn.
    TacFieldsListRowLayout(TacQueryBuilder& builder, TextWidth textWidth, int iconWidth);

    // The row of the field; null is the "*" row.
    std::vector<TacFieldsListCell> Cells(const TacMetadataField* field) const;

    // The field's type as the type column writes it: the type name in lower case, or the name of its data type
    // when it has none, with precision and scale or the size where the dialect writes them, then in the case
    // asked for.
    static std::u16string TypeText(const TacMetadataField& field, const TacBaseSyntaxProvider* provider,
                                   TacFieldTypeCase typeCase);

private:
    std::u16string ColumnText(const TacFieldsListBaseColumnOptions& column, const TacMetadataField* field) const;
    TacFont ColumnFont(const TacFieldsListBaseTextColumnOptions& column, const TacMetadataField* field) const;

    TacQueryBuilder& builder_;
    TextWidth textWidth_;
    int iconWidth_;
};

} // namespace velmar

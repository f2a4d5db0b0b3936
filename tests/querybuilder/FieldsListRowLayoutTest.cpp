#include "querybuilder/FieldsListRowLayout.h"
#include "ModelFixture.h"
#include "querybuilder/FieldsListOptions.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataField.h"

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// Ten pixels a character, eleven in bold; key marks 6 pixels wide.
class FieldsListRowLayoutTest : public BuilderTest {
protected:
    FieldsListRowLayoutTest() {
        key.SetNameStr(u"ID");
        key.PrimaryKey = true;
        key.FieldTypeName = u"INTEGER";
        key.ShortDescription = u"number";
        key.LongDescription = u"order number";
        plain.SetNameStr(u"zip");
        plain.FieldTypeName = u"VARCHAR";
        plain.Size = 8;
    }

    std::vector<TacFieldsListCell> Cells(const TacMetadataField* field) {
        const TacFieldsListRowLayout layout(
            builder,
            [](const std::u16string& text, const TacFont& font) {
                return static_cast<int>(text.size()) * (font.Bold ? 11 : 10);
            },
            6);
        return layout.Cells(field);
    }
    // Each cell as "left+width:text" ("left+width:<icon>" for a mark with its image, "left+width" without).
    std::vector<std::string> Shown(const TacMetadataField* field) {
        std::vector<std::string> shown;
        for (const TacFieldsListCell& cell : Cells(field)) {
            std::string text = std::to_string(cell.Left) + "+" + std::to_string(cell.Width);
            if (!cell.Text.empty()) text += ":" + Utf16ToUtf8(cell.Text);
            if (!cell.Icon.empty()) text += ":<" + cell.Icon + ">";
            shown.push_back(text);
        }
        return shown;
    }
    TacFieldsListOptions& Options() { return builder.FieldsListOptions(); }

    TacMetadataField key{builder.SQLContext()};
    TacMetadataField plain{builder.SQLContext()};
};

TEST_F(FieldsListRowLayoutTest, TheDefaultColumnsAreMarkNameAndType) {
    // Name: the text's width and its margin; type: the text, its margin and one pixel.
    EXPECT_EQ(Shown(&key), (std::vector<std::string>{"0+10:<primarykey>", "10+24:ID", "34+74:Integer"}));
    EXPECT_EQ(Shown(&plain), (std::vector<std::string>{"0+10", "10+32:zip", "42+104:Varchar(8)"}));
    // The "*" row has no type.
    EXPECT_EQ(Shown(nullptr), (std::vector<std::string>{"0+10", "10+12:*"}));
    // The key mark is centred in its column.
    EXPECT_EQ(Cells(&key)[0].IconLeft, 2);
}

TEST_F(FieldsListRowLayoutTest, TheOptionsOrderHideAndSizeTheColumns) {
    TacFieldsListDescriptionColumnOptions& description = Options().DescriptionColumnOptions();
    description.SetVisible(true);
    description.SetDrawOrder(-1);
    description.SetWidth(50);
    Options().TypeColumnOptions().SetVisible(false);
    Options().NameColumnOptions().SetWidth(40);
    Options().NameColumnOptions().SetPrefix(u"[");
    Options().NameColumnOptions().SetSuffix(u"]");
    EXPECT_EQ(Shown(&key), (std::vector<std::string>{"0+50:number", "50+10:<primarykey>", "60+46:[ID]"}));
    // A fixed width keeps an empty description's room; a wider name is not cut to the width.
    EXPECT_EQ(Shown(&plain), (std::vector<std::string>{"0+50", "50+10", "60+52:[zip]"}));
    description.SetShowLongDescription(true);
    description.SetWidth(0);
    EXPECT_EQ(Cells(&key)[0].Text, u"order number");
    // Without a width an empty description takes no room.
    EXPECT_EQ(Shown(&plain), (std::vector<std::string>{"0+10", "10+52:[zip]"}));
}

TEST_F(FieldsListRowLayoutTest, TheMarkColumnTakesTheImagesWidthWhenItHasNoneOfItsOwn) {
    TacFieldsListMarkColumnOptions& mark = Options().MarkColumnOptions();
    mark.SetWidth(0);
    mark.SetMargin(3);
    EXPECT_EQ(Shown(&key).front(), "0+6:<primarykey>");
    EXPECT_EQ(Cells(&key).front().IconLeft, 3);
    // Without an image and without a width there is no mark column.
    mark.SetPKIcon("");
    EXPECT_EQ(Shown(&key).front(), "0+24:ID");
}

TEST_F(FieldsListRowLayoutTest, TextsAreWrittenInTheTableFontWithTheColumnsStylesAndColours) {
    TacFont table;
    table.Family = "Serif";
    table.Color = 0x102030;
    builder.SetTableFont(table);
    const auto fonts = [&](const TacMetadataField* field) {
        std::vector<TacFont> made;
        for (const TacFieldsListCell& cell : Cells(field))
            if (!cell.Text.empty()) made.push_back(cell.Font);
        return made;
    };
    // Key names bold in the table font's colour, other names plain, types grey.
    std::vector<TacFont> keyFonts = fonts(&key);
    ASSERT_EQ(keyFonts.size(), 2U);
    EXPECT_TRUE(keyFonts[0].Bold);
    EXPECT_EQ(keyFonts[0].Color, table.Color);
    EXPECT_EQ(keyFonts[0].Family, "Serif");
    EXPECT_FALSE(fonts(&plain)[0].Bold);
    EXPECT_EQ(keyFonts[1].Color, kGrayText);

    Options().NameColumnOptions().SetPKFontStyle(FontStyles(false, true, true));
    Options().NameColumnOptions().SetPKFontColor(0xFF0000);
    Options().NameColumnOptions().SetFontStyle(FontStyles(false, false, false, true));
    Options().TypeColumnOptions().SetFontColor({});
    keyFonts = fonts(&key);
    EXPECT_EQ(keyFonts[0], WithStyles(table, FontStyles(false, true, true), 0xFF0000));
    EXPECT_EQ(keyFonts[1].Color, table.Color);
    EXPECT_TRUE(fonts(&plain)[0].StrikeOut);
}

struct TypeCase {
    const char16_t* TypeName;
    TFieldType FieldType;
    int Size;
    int Precision;
    TacFieldTypeCase Case;
    const char16_t* Expected;
};

class FieldTypeTextTest : public BuilderTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(FieldTypeTextTest, WritesTheTypeAsTheColumnShowsIt) {
    const TypeCase& example = GetParam();
    TacMetadataField field(builder.SQLContext());
    field.FieldTypeName = example.TypeName;
    field.FieldType = example.FieldType;
    field.Size = example.Size;
    field.Precision = example.Precision;
    field.Scale = 2;
    EXPECT_EQ(TacFieldsListRowLayout::TypeText(field, &sql92, example.Case), example.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Types, FieldTypeTextTest,
    ::testing::Values(TypeCase{u"VARCHAR", ftString, 30, 0, TacFieldTypeCase::ftcCapitalize, u"Varchar(30)"},
                      TypeCase{u"varchar", ftString, 30, 0, TacFieldTypeCase::ftcUpperCase, u"VARCHAR(30)"},
                      TypeCase{u"DECIMAL", ftBCD, 8, 10, TacFieldTypeCase::ftcLowerCase, u"decimal(10,2)"},
                      // A type the dialect writes without a length, and a precision where it has none.
                      TypeCase{u"INTEGER", ftInteger, 4, 10, TacFieldTypeCase::ftcCapitalize, u"Integer"},
                      // Without a type name: the data type's name, and no size.
                      TypeCase{u"", ftDateTime, 8, 0, TacFieldTypeCase::ftcCapitalize, u"Datetime"},
                      TypeCase{u"", ftUnknown, 0, 0, TacFieldTypeCase::ftcUpperCase, u""}));

} // namespace
} // namespace velmar::test

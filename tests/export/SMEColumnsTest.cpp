/*
 * Checks how exported columns are typed and kept: the mapping from a field type and value to a
 * cell type, the mapping back to a field type, and the column list with its defaults, name lookup,
 * band counting and copying. The two mappings are checked against tables of cases. The list tests
 * each build their own TSMEColumns and fill it through the reference that Add returns, so no state
 * passes from one test to the next.
 */
#include "export/SMEColumns.h"

#include <gtest/gtest.h>

namespace velmar {
namespace {

// One row of the mapping table. The generator at the end of the table turns name into the test
// name suffix, so it must be unique and hold only letters, digits or underscores.
struct CellTypeCase {
    const char* name;
    TFieldType type;
    Value value;
    bool blankIfZero;
    TCellType expected;
};

class CellTypeOfValueTest : public testing::TestWithParam<CellTypeCase> {};

TEST_P(CellTypeOfValueTest, MapsFieldTypeAndValue) {
    const CellTypeCase& c = GetParam();
    EXPECT_EQ(CellTypeOfValue(c.type, c.value, c.blankIfZero), c.expected);
}

// With blankIfZero set, numbers, dates and times lose their own type: null or zero gives ctBlank
// and anything else ctString, so integer 5 and float 0.5 both become ctString. Midnight is stored
// as 0 and therefore counts as blank, while noon is 0.5 and does not. Without the flag the value
// plays no part, and a null date stays ctDate. Text, memo, graphic and boolean cells ignore the
// flag, so the text "0" stays ctString.
INSTANTIATE_TEST_SUITE_P(
    Cases, CellTypeOfValueTest,
    testing::Values(CellTypeCase{"IntegerZero", ftInteger, Value(0), false, ctInteger},
                    CellTypeCase{"IntegerZeroBlank", ftInteger, Value(0), true, ctBlank},
                    CellTypeCase{"IntegerFiveBlank", ftInteger, Value(5), true, ctString},
                    CellTypeCase{"LargeintNullBlank", ftLargeint, Value::Null(), true, ctBlank},
                    CellTypeCase{"FloatHalfBlank", ftFloat, Value(0.5), true, ctString},
                    CellTypeCase{"FloatZeroBlank", ftFloat, Value(0.0), true, ctBlank},
                    CellTypeCase{"Bcd", ftFMTBcd, Value(1.5), false, ctDouble},
                    CellTypeCase{"Currency", ftCurrency, Value(Currency{0}), false, ctCurrency},
                    CellTypeCase{"CurrencyZeroBlank", ftCurrency, Value(Currency{0}), true, ctBlank},
                    CellTypeCase{"DateNull", ftDate, Value::Null(), false, ctDate},
                    CellTypeCase{"DateNullBlank", ftDate, Value::Null(), true, ctBlank},
                    CellTypeCase{"DateSetBlank", ftDate, Value::FromDateTime(45000), true, ctString},
                    CellTypeCase{"DateZeroBlank", ftDate, Value::FromDateTime(0), true, ctBlank},
                    CellTypeCase{"MidnightBlank", ftTime, Value::FromDateTime(0), true, ctBlank},
                    CellTypeCase{"NoonBlank", ftTime, Value::FromDateTime(0.5), true, ctString},
                    CellTypeCase{"Time", ftTime, Value::FromDateTime(0.5), false, ctTime},
                    CellTypeCase{"DateTime", ftDateTime, Value::FromDateTime(1.5), false, ctDateTime},
                    CellTypeCase{"TextZeroBlankStaysText", ftString, Value("0"), true, ctString},
                    CellTypeCase{"MemoBlank", ftMemo, Value(""), true, ctMEMO},
                    CellTypeCase{"Blob", ftBlob, Value::Null(), false, ctMEMO},
                    CellTypeCase{"Graphic", ftGraphic, Value::Null(), true, ctGraphic},
                    CellTypeCase{"Boolean", ftBoolean, Value(false), true, ctString}),
    [](const testing::TestParamInfo<CellTypeCase>& param) { return std::string(param.param.name); });

// The mapping back is not one to one: ctBlank has no field type of its own and shares ftString
// with ctString.
TEST(FieldTypeOfCellTypeTest, MapsEveryCellType) {
    const std::pair<TCellType, TFieldType> cases[] = {
        {ctBlank, ftString},      {ctInteger, ftInteger}, {ctDouble, ftFloat},      {ctString, ftString},
        {ctDateTime, ftDateTime}, {ctDate, ftDate},       {ctCurrency, ftCurrency}, {ctTime, ftTime},
        {ctMEMO, ftMemo},         {ctGraphic, ftGraphic}};
    for (const auto& [cell, field] : cases) EXPECT_EQ(FieldTypeOfCellType(cell), field) << cell;
}

TEST(SMEColumnsTest, NewColumnDefaults) {
    TSMEColumns columns;
    const TSMEColumn& c = columns.Add();
    EXPECT_EQ(c.BandIndex, -1);
    EXPECT_EQ(c.DataType, ctString);
    EXPECT_EQ(c.ColumnKind, ckField);
    EXPECT_EQ(c.Color, clWhite);
    EXPECT_EQ(c.Title.Color, clSilver);
    EXPECT_TRUE(c.Visible);
}

// Two columns share "Name", so the result 1 shows that the first match wins; -1 means not found.
TEST(SMEColumnsTest, IndexOfFieldNameIsCaseSensitive) {
    TSMEColumns columns;
    columns.Add().FieldName = "Id";
    columns.Add().FieldName = "Name";
    columns.Add().FieldName = "Name";
    EXPECT_EQ(columns.IndexOfFieldName("Name"), 1);
    EXPECT_EQ(columns.IndexOfFieldName("NAME"), -1);
}

TEST(SMEColumnsTest, BandColumnCount) {
    struct Case {
        const char* name;
        bool secondVisible;
        int start;
        int expected;
    };
    // The bands of the three columns are 0, 0 and 1. Hiding the second leaves only the first to
    // count, and starting at index 2 meets band 1 at once. A start of 3 equals the column count
    // and must give 0 without reading past the list.
    const Case cases[] = {{"TwoOfBandZero", true, 0, 2},
                          {"HiddenSecondStops", false, 0, 1},
                          {"StartInOtherBand", true, 2, 0},
                          {"PastTheEnd", true, 3, 0}};
    for (const Case& c : cases) {
        TSMEColumns columns;
        columns.Add().BandIndex = 0;
        columns.Add().BandIndex = 0;
        columns.Add().BandIndex = 1;
        columns[1].Visible = c.secondVisible;
        EXPECT_EQ(columns.BandColumnCount(0, c.start), c.expected) << c.name;
    }
}

TEST(SMEColumnsTest, CopyIsDeep) {
    TSMEColumns columns;
    columns.Add().FieldName = "A";
    TSMEColumns copy = columns;
    // The copy has to own its columns; if it shared them, this rename would show up in the
    // original.
    copy[0].FieldName = "B";
    EXPECT_EQ(columns[0].FieldName, "A");
}

} // namespace
} // namespace velmar

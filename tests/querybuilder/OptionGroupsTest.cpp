/*
 * Checks the builder's option groups: their defaults, change notifications, copying and storage.
 * Properties<Options>() gives a table for each group, and the typed tests walk that table, so the
 * same rules are applied to each listed property of the six groups. The plain tests after them
 * cover what a table cannot express, such as ignored widths, column order, older stored names and
 * silent changes. Defaults matter throughout, because storage leaves them out and the typed tests
 * judge a property by whether it still holds its default.
 */
#include "querybuilder/AddObjectFormOptions.h"
#include "querybuilder/FieldsListOptions.h"
#include "querybuilder/LinkOptions.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SelectListOptions.h"
#include "querybuilder/TreeOptions.h"
#include "rtl/Exception.h"
#include "sql/SQLBuilderSelectFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velmar::test {
namespace {

// One property of an option group: whether it holds its default, how to give it another value, and whether
// Assign copies it.
template <class Options>
struct PropertyCase {
    const char* name;
    // The tests ask only this question of a property, so the value that change sets has to differ
    // from the default, or a copy or a read could not be told from doing nothing.
    std::function<bool(const Options&)> isDefault;
    std::function<void(Options&)> change;
    // False marks a property that Assign leaves alone in the target. Storage ignores this flag,
    // and such a property must still be written and read back.
    bool copied;
};

// Builds one row from a property name and expects an alias O in the enclosing function.
// VELMAR_PROPERTY(TreeWidth, 150, 90, false) gives the name "TreeWidth", a test for o.TreeWidth()
// == (150), a call of o.SetTreeWidth(90) and copied = false. Commas inside an argument need round
// brackets around them, as in TacImageList(3, "query"); braces would not protect them.
#define VELMAR_PROPERTY(Name, defaultValue, otherValue, copied)                                                        \
    PropertyCase<O> {                                                                                                  \
#Name, [](const O& o) { return o.Name() == (defaultValue); }, [](O & o) { o.Set##Name(otherValue); }, copied   \
    }

// Declared without a body, so a group added to OptionGroups without its own specialization fails
// to build. Specializations must stand above the typed tests that use them.
template <class Options>
std::vector<PropertyCase<Options>> Properties();

template <>
std::vector<PropertyCase<TacTreeOptions>> Properties() {
    using O = TacTreeOptions;
    // "unions" differs from the default "UNIONS" only in case, so a setter that compared without
    // regard to case would drop the change and fail the test. TreeWidth is the one row here that
    // Assign does not copy.
    return {
        VELMAR_PROPERTY(TreeVisible, true, false, true),
        VELMAR_PROPERTY(TreeWidth, 150, 90, false),
        VELMAR_PROPERTY(TreeColor, TacColor(), TacColor(0xFFFFE0), true),
        VELMAR_PROPERTY(ImageList, TacImageList(), TacImageList(3, "query"), true),
        VELMAR_PROPERTY(UnionsNodeText, u"UNIONS", u"unions", true),
        VELMAR_PROPERTY(ShowFields, true, false, true),
        VELMAR_PROPERTY(FieldsNodeText, u"FIELDS", u"Columns", true),
        VELMAR_PROPERTY(ShowFrom, true, false, true),
        VELMAR_PROPERTY(FromNodeText, u"FROM", u"Sources", true),
        VELMAR_PROPERTY(QueriesImageIndex, -1, 1, true),
        VELMAR_PROPERTY(FieldsImageIndex, -1, 2, true),
        VELMAR_PROPERTY(FieldImageIndex, -1, 3, true),
        VELMAR_PROPERTY(FromImageIndex, -1, 4, true),
        VELMAR_PROPERTY(FromObjImageIndex, -1, 5, true),
        VELMAR_PROPERTY(ExpandQueryNodes, true, false, true),
        VELMAR_PROPERTY(ExpandUnionsNodes, true, false, true),
        VELMAR_PROPERTY(ExpandFieldsNodes, true, false, true),
        VELMAR_PROPERTY(ExpandFromNodes, true, false, true),
    };
}

template <>
std::vector<PropertyCase<TacMetadataTreeOptions>> Properties() {
    using O = TacMetadataTreeOptions;
    using enum TacQBObjectsGroupingType;
    using enum TacQBObjectsSortingType;
    // Zero serves as the changed value for the width, the colour and the database image index, so
    // zero must count as a real value and not as "unset"; the unset index is -1. Four rows are not
    // copied by Assign: TreeWidth, SynonymsNodeImageIndex, DefaultExpandLevel and
    // HideSingleDatabaseNode.
    return {
        VELMAR_PROPERTY(TreeVisible, true, false, true),
        VELMAR_PROPERTY(TreeWidth, 150, 0, false),
        VELMAR_PROPERTY(TreeColor, TacColor(), TacColor(0), true),
        VELMAR_PROPERTY(ImageList, TacImageList(), TacImageList(2, "table"), true),
        VELMAR_PROPERTY(ShowUserTables, true, false, true),
        VELMAR_PROPERTY(ShowUserViews, true, false, true),
        VELMAR_PROPERTY(ShowUserProcedures, true, false, true),
        VELMAR_PROPERTY(ShowUserSynonyms, true, false, true),
        VELMAR_PROPERTY(ShowSystemTables, false, true, true),
        VELMAR_PROPERTY(ShowSystemViews, false, true, true),
        VELMAR_PROPERTY(ShowSystemProcedures, false, true, true),
        VELMAR_PROPERTY(ShowSystemSynonyms, false, true, true),
        VELMAR_PROPERTY(TablesNodeName, u"Tables", u"tables", true),
        VELMAR_PROPERTY(ViewsNodeName, u"Views", u"Sichten", true),
        VELMAR_PROPERTY(ProceduresNodeName, u"Procedures", u"Routines", true),
        VELMAR_PROPERTY(SynonymsNodeName, u"Synonyms", u"Aliases", true),
        VELMAR_PROPERTY(GroupingType, ogtDatabaseSchema, ogtNone, true),
        VELMAR_PROPERTY(SortingType, ostName, ostNone, true),
        VELMAR_PROPERTY(DatabaseImageIndex, -1, 0, true),
        VELMAR_PROPERTY(SchemaImageIndex, -1, 1, true),
        VELMAR_PROPERTY(TablesNodeImageIndex, -1, 2, true),
        VELMAR_PROPERTY(ViewsNodeImageIndex, -1, 3, true),
        VELMAR_PROPERTY(ProceduresNodeImageIndex, -1, 4, true),
        VELMAR_PROPERTY(SynonymsNodeImageIndex, -1, 5, false),
        VELMAR_PROPERTY(UserTablesImageIndex, -1, 6, true),
        VELMAR_PROPERTY(SystemTablesImageIndex, -1, 7, true),
        VELMAR_PROPERTY(UserViewsImageIndex, -1, 8, true),
        VELMAR_PROPERTY(SystemViewsImageIndex, -1, 9, true),
        VELMAR_PROPERTY(UserProceduresImageIndex, -1, 10, true),
        VELMAR_PROPERTY(SystemProceduresImageIndex, -1, 11, true),
        VELMAR_PROPERTY(UserSynonymsImageIndex, -1, 12, true),
        VELMAR_PROPERTY(SystemSynonymsImageIndex, -1, 13, true),
        VELMAR_PROPERTY(DefaultExpandLevel, -1, 2, false),
        VELMAR_PROPERTY(HideSingleDatabaseNode, true, false, false),
    };
}

template <>
std::vector<PropertyCase<TacSelectListOptions>> Properties() {
    using O = TacSelectListOptions;
    // Each width moves by a single unit, so even the smallest difference must notify and be
    // stored. ShowNullOrderingInSortTypeColumn and CreateColumnAliasesFromAltNames stay behind on
    // Assign.
    return {
        VELMAR_PROPERTY(UseMSStyleGrouping, false, true, true),
        VELMAR_PROPERTY(AcceptTabs, true, false, true),
        VELMAR_PROPERTY(ShowToolbarColumn, false, true, true),
        VELMAR_PROPERTY(SelectColumnWidth, 40, 41, true),
        VELMAR_PROPERTY(ExpressionColumnWidth, 100, 101, true),
        VELMAR_PROPERTY(AggregateColumnWidth, 80, 81, true),
        VELMAR_PROPERTY(AliasColumnWidth, 60, 61, true),
        VELMAR_PROPERTY(SortTypeColumnWidth, 60, 61, true),
        VELMAR_PROPERTY(SortOrderColumnWidth, 55, 56, true),
        VELMAR_PROPERTY(GroupingColumnWidth, 50, 51, true),
        VELMAR_PROPERTY(GroupingTypeColumnWidth, 80, 81, true),
        VELMAR_PROPERTY(ConditionsTypeColumnWidth, 80, 81, true),
        VELMAR_PROPERTY(ConditionsColumnWidth, 80, 81, true),
        VELMAR_PROPERTY(ShowNullOrderingInSortTypeColumn, false, true, false),
        VELMAR_PROPERTY(CreateColumnAliasesFromAltNames, false, true, false),
        VELMAR_PROPERTY(OLEDragAndDrop, false, true, true),
    };
}

template <>
std::vector<PropertyCase<TacAddObjectFormOptions>> Properties() {
    using O = TacAddObjectFormOptions;
    // Constraints is written out by hand because it is a nested group and not a plain getter and
    // setter pair. Its default is a pair of 430s, and raising the minimum width alone to 500 is
    // enough to make the check fail. The change is made through the nested object, yet the options
    // group itself must notify.
    return {
        VELMAR_PROPERTY(Enabled, true, false, true),
        VELMAR_PROPERTY(ShowAsModal, true, false, true),
        VELMAR_PROPERTY(ListViewStyle, TViewStyle::vsList, TViewStyle::vsReport, true),
        VELMAR_PROPERTY(ImageListSmall, TacImageList(), TacImageList(1, "view"), true),
        VELMAR_PROPERTY(ImageListLarge, TacImageList(), TacImageList(1, "table"), true),
        VELMAR_PROPERTY(ImageIndexTables, -1, 0, true),
        VELMAR_PROPERTY(ImageIndexViews, -1, 1, true),
        VELMAR_PROPERTY(ImageIndexProcs, -1, 2, true),
        VELMAR_PROPERTY(ImageIndexSynonyms, -1, 3, true),
        VELMAR_PROPERTY(ImageIndexQueries, -1, 4, true),
        VELMAR_PROPERTY(Width, 294, 500, true),
        VELMAR_PROPERTY(Height, 342, 480, true),
        VELMAR_PROPERTY(TablesVisible, true, false, true),
        VELMAR_PROPERTY(ViewsVisible, true, false, true),
        VELMAR_PROPERTY(ProceduresVisible, true, false, true),
        VELMAR_PROPERTY(SynonymsVisible, true, false, true),
        {"Constraints",
         [](const O& o) { return o.Constraints().MinWidth() == 430 && o.Constraints().MinHeight() == 430; },
         [](O& o) { o.Constraints().SetMinWidth(500); }, true},
    };
}

// CreateWhereJoinsByDefault notifies nobody and has its own test.
template <>
std::vector<PropertyCase<TacLinkOptions>> Properties() {
    using O = TacLinkOptions;
    // A row needs exactly one notification for a change, which is why the silent property cannot
    // be listed here.
    return {
        VELMAR_PROPERTY(LinkManipulations, TacLinkManipulations::lmAllow, TacLinkManipulations::lmDeny, true),
        VELMAR_PROPERTY(CreateLinksFromRelations, true, false, true),
        VELMAR_PROPERTY(CreateLinksByIdenticalFieldNames, false, true, true),
        VELMAR_PROPERTY(LinkCompatibleTypesOnly, false, true, true),
    };
}

// The column groups are reached through their owner, so that their changes are seen as its changes.
#define VELMAR_COLUMN_PROPERTY(Column, Name, defaultValue, otherValue)                                                 \
    PropertyCase<O> {                                                                                                  \
#Column "." #Name,                                                                                             \
            [](const O&                                                                                                \
                   o) { return o.Column().Name() == (defaultValue); },                                                 \
                                                                    [](O & o) { o.Column().Set##Name(otherValue); },   \
                                                                                                                  true \
    }

template <>
std::vector<PropertyCase<TacFieldsListOptions>> Properties() {
    using O = TacFieldsListOptions;
    // A column row such as "MarkColumnOptions.Width" changes the column object directly and
    // expects the notification from the owning group. The default draw orders 0, 1, 2 and 3 give
    // mark, name, type, description, the order that the column tests below start from.
    // KeyFieldsFirst is the only row that Assign does not copy.
    return {
        VELMAR_PROPERTY(SortType, TacFieldsListSortType::flsNone, TacFieldsListSortType::flsName, true),
        VELMAR_PROPERTY(KeyFieldsFirst, true, false, false),
        VELMAR_PROPERTY(HideAsteriskItem, false, true, true),
        VELMAR_PROPERTY(SelectAllFieldsByDefault, false, true, true),
        VELMAR_COLUMN_PROPERTY(MarkColumnOptions, Visible, true, false),
        VELMAR_COLUMN_PROPERTY(MarkColumnOptions, DrawOrder, 0, 5),
        VELMAR_COLUMN_PROPERTY(MarkColumnOptions, Margin, 0, 1),
        VELMAR_COLUMN_PROPERTY(MarkColumnOptions, Width, 10, 12),
        VELMAR_COLUMN_PROPERTY(MarkColumnOptions, PKIcon, TacFieldsListMarkColumnOptions::DefaultPKIcon, "table"),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, DrawOrder, 1, 6),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, Margin, 2, 4),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, Width, 0, 80),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, Prefix, u"", u"["),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, Suffix, u"", u"]"),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, FontStyle, TacFontStyles{}, FontStyles(false, true)),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, FontColor, TacColor(), TacColor(0x0000FF)),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, PKFontStyle, FontStyles(true), FontStyles(false, false, true, true)),
        VELMAR_COLUMN_PROPERTY(NameColumnOptions, PKFontColor, TacColor(), TacColor(0xFF0000)),
        VELMAR_COLUMN_PROPERTY(TypeColumnOptions, DrawOrder, 2, 7),
        VELMAR_COLUMN_PROPERTY(TypeColumnOptions, Margin, 3, 1),
        VELMAR_COLUMN_PROPERTY(TypeColumnOptions, FieldTypeCase, TacFieldTypeCase::ftcCapitalize,
                               TacFieldTypeCase::ftcUpperCase),
        VELMAR_COLUMN_PROPERTY(TypeColumnOptions, FontColor, TacColor(kGrayText), TacColor()),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, Visible, false, true),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, DrawOrder, 3, -1),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, Margin, 3, 0),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, ShowLongDescription, false, true),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, FontStyle, TacFontStyles{}, FontStyles(true)),
        VELMAR_COLUMN_PROPERTY(DescriptionColumnOptions, FontColor, TacColor(kGrayText), TacColor(0)),
    };
}

#undef VELMAR_COLUMN_PROPERTY
#undef VELMAR_PROPERTY

template <class Options>
class OptionGroupTest : public ::testing::Test {
protected:
    // Counts the group's change notifications from now on.
    int& CountChanges(Options& options) {
        changes_ = 0;
        options.AddChangeHandler([this](TacUpdatablePersistent*) { ++changes_; });
        return changes_;
    }

private:
    int changes_ = 0;
};

using OptionGroups = ::testing::Types<TacTreeOptions, TacMetadataTreeOptions, TacSelectListOptions,
                                      TacAddObjectFormOptions, TacLinkOptions, TacFieldsListOptions>;
// Each typed test runs once for each of the six groups, so the five of them make thirty tests.
TYPED_TEST_SUITE(OptionGroupTest, OptionGroups);

TYPED_TEST(OptionGroupTest, StartsWithTheDefaults) {
    const TypeParam options;
    for (const auto& property : Properties<TypeParam>()) EXPECT_TRUE(property.isDefault(options)) << property.name;
}

// The first call of change must move the property off its default and notify once. The second sets
// the value it already has, so the count has to stay at 1.
TYPED_TEST(OptionGroupTest, AChangeNotifiesOnceAndTheSameValueAgainNotAtAll) {
    for (const auto& property : Properties<TypeParam>()) {
        // A new group for each property keeps one row's change from affecting the next, and
        // CountChanges starts from zero again.
        TypeParam options;
        // The fixture is a template here, so its members are reached through this; without it the
        // name would not be looked up in the base class.
        int& changes = this->CountChanges(options);
        property.change(options);
        EXPECT_FALSE(property.isDefault(options)) << property.name;
        property.change(options);
        EXPECT_EQ(changes, 1) << property.name;
    }
}

// All properties differ in the source, yet the target may notify only once, so Assign has to
// gather its changes into one notification. Afterwards a copied property is off its default and
// the others still hold it: TreeWidth is 90 in the source and stays 150 in the target. The check
// shows that a value arrived, not which one.
TYPED_TEST(OptionGroupTest, AssignCopiesTheGroupWholeWithOneNotification) {
    TypeParam source;
    for (const auto& property : Properties<TypeParam>()) property.change(source);
    TypeParam target;
    int& changes = this->CountChanges(target);
    target.Assign(source);
    EXPECT_EQ(changes, 1);
    for (const auto& property : Properties<TypeParam>())
        EXPECT_EQ(property.isDefault(target), !property.copied) << property.name;
}

TYPED_TEST(OptionGroupTest, StoredDataGivesEveryPropertyBack) {
    TypeParam fresh;
    // A group that holds only defaults stores nothing, so a property missing from stored data
    // means its default.
    EXPECT_TRUE(fresh.WriteProperties().empty());
    TypeParam source;
    for (const auto& property : Properties<TypeParam>()) property.change(source);
    TypeParam target;
    int& changes = this->CountChanges(target);
    // Reading many values also counts as one change. The copied flag plays no part here:
    // TreeWidth, which Assign skips, has to come back from storage.
    target.ReadProperties(source.WriteProperties());
    EXPECT_EQ(changes, 1);
    for (const auto& property : Properties<TypeParam>()) EXPECT_FALSE(property.isDefault(target)) << property.name;
}

// The call compiles with an unrelated type, so the refusal can only come at run time, as an
// exception.
TYPED_TEST(OptionGroupTest, AssignRefusesAnotherKindOfSource) {
    TypeParam target;
    const TSQLBuilderItemsListFormat other(nullptr);
    EXPECT_THROW(target.Assign(other), EConvertError);
}

// A refused width keeps the previous value instead of being raised to zero: -5 leaves 150. Going
// from 0 to 120 shows that a collapsed pane can be opened again.
TEST(TreeOptionsTest, ANegativeWidthIsIgnoredAndZeroCollapsesThePane) {
    TacTreeOptions options;
    options.SetTreeWidth(-5);
    EXPECT_EQ(options.TreeWidth(), 150);
    options.SetTreeWidth(0);
    EXPECT_EQ(options.TreeWidth(), 0);
    options.SetTreeWidth(120);
    EXPECT_EQ(options.TreeWidth(), 120);
    TacMetadataTreeOptions metadata;
    metadata.SetTreeWidth(-1);
    EXPECT_EQ(metadata.TreeWidth(), 150);
}

TEST(TreeOptionsTest, TheBuilderCopiesAGivenGroupIntoItsOwn) {
    TacQueryBuilder builder;
    // The reference is taken before the group is set, and the address is compared afterwards. The
    // builder must copy into the same object, or references held by others would go stale.
    TacTreeOptions& own = builder.TreeOptions();
    TacTreeOptions given;
    given.SetFromNodeText(u"Sources");
    builder.SetTreeOptions(given);
    EXPECT_EQ(&builder.TreeOptions(), &own);
    EXPECT_EQ(own.FromNodeText(), u"Sources");
}

TEST(FieldsListOptionsTest, ColumnsAreDrawnInTheirDrawOrder) {
    TacFieldsListOptions options;
    // Takes a fresh list of pointers at each call, so a comparison sees the order after the latest
    // SetDrawOrder.
    const auto order = [&] {
        std::vector<const TacFieldsListBaseColumnOptions*> columns(options.SortedColumns().begin(),
                                                                   options.SortedColumns().end());
        return columns;
    };
    using Columns = std::vector<const TacFieldsListBaseColumnOptions*>;
    EXPECT_EQ(order(), (Columns{&options.MarkColumnOptions(), &options.NameColumnOptions(),
                                &options.TypeColumnOptions(), &options.DescriptionColumnOptions()}));
    // Negative orders are allowed: with -1 the description comes before the mark column's 0, and
    // the other three keep their places.
    options.DescriptionColumnOptions().SetDrawOrder(-1);
    EXPECT_EQ(order(), (Columns{&options.DescriptionColumnOptions(), &options.MarkColumnOptions(),
                                &options.NameColumnOptions(), &options.TypeColumnOptions()}));
    // Equal orders keep the columns' own order.
    options.MarkColumnOptions().SetDrawOrder(2);
    // The orders are now description -1, name 1, mark 2 and type 2. Mark and type tie, and mark
    // goes first because it precedes type in the default order.
    EXPECT_EQ(order(), (Columns{&options.DescriptionColumnOptions(), &options.NameColumnOptions(),
                                &options.MarkColumnOptions(), &options.TypeColumnOptions()}));
}

TEST(FieldsListOptionsTest, AColumnTakesTheSharedPropertiesOfAnotherKindOfColumn) {
    TacFieldsListOptions source;
    source.NameColumnOptions().SetPrefix(u"[");
    source.NameColumnOptions().SetFontStyle(FontStyles(false, true));
    TacFieldsListOptions target;
    target.TypeColumnOptions().Assign(source.NameColumnOptions());
    EXPECT_EQ(target.TypeColumnOptions().Prefix(), u"[");
    EXPECT_EQ(target.TypeColumnOptions().FontStyle(), FontStyles(false, true));
    // Text properties stay with the text columns.
    target.MarkColumnOptions().Assign(source.NameColumnOptions());
    EXPECT_EQ(target.MarkColumnOptions().Prefix(), u"[");
    // The draw order is a shared property as well, so the type column's own 2 is replaced by the
    // name column's 1. FieldTypeCase is not taken from the name column and keeps its default.
    EXPECT_EQ(target.TypeColumnOptions().DrawOrder(), 1);
    EXPECT_EQ(target.TypeColumnOptions().FieldTypeCase(), TacFieldTypeCase::ftcCapitalize);
}

TEST(FieldsListOptionsTest, FontStylesAreStoredAsSetsOfStyles) {
    TacFieldsListOptions options;
    // The arguments stand for bold, italic, underline and strikeout in that order, as the stored
    // text below shows.
    options.NameColumnOptions().SetFontStyle(FontStyles(true, false, false, true));
    const TacStoredProperties stored = options.NameColumnOptions().WriteProperties();
    // Only the changed property is stored, as its name, its text and an empty list of nested
    // properties. Styles are written without a blank after the comma.
    EXPECT_EQ(stored, (TacStoredProperties{{"FontStyle", "[fsBold,fsStrikeOut]", {}}}));
    TacFieldsListOptions read;
    // "[]" is a valid set with no styles and clears the bold that PKFontStyle starts with. The
    // blank after the comma in the second set is accepted on reading.
    read.NameColumnOptions().ReadProperties({{"PKFontStyle", "[]", {}}, {"FontStyle", "[fsItalic, fsUnderline]", {}}});
    EXPECT_EQ(read.NameColumnOptions().PKFontStyle(), TacFontStyles{});
    EXPECT_EQ(read.NameColumnOptions().FontStyle(), FontStyles(false, true, true));
    // A name that is no style, or a text that is no set, is refused and changes nothing.
    for (const char* bad : {"[fsBold,fsHeavy]", "fsBold", ""}) {
        // In "[fsBold,fsHeavy]" the first name is valid, yet bold must not be applied: the whole
        // text has to be read before the property is set.
        EXPECT_THROW(read.NameColumnOptions().ReadProperties({{"PKFontStyle", bad, {}}}), EReadError) << bad;
        EXPECT_EQ(read.NameColumnOptions().PKFontStyle(), TacFontStyles{});
    }
}

// Data stored under "DefExpressionColumnWidth" and "DefConditionColumnWidth" must stay readable,
// so removing these names would lose saved widths. Writing uses the current names, so old data is
// converted the next time it is stored.
TEST(SelectListOptionsTest, WidthsStoredUnderTheirOlderNamesAreReadButNotWritten) {
    TacSelectListOptions options;
    options.ReadProperties({{"DefExpressionColumnWidth", "150", {}}, {"DefConditionColumnWidth", "90", {}}});
    EXPECT_EQ(options.ExpressionColumnWidth(), 150);
    EXPECT_EQ(options.ConditionsColumnWidth(), 90);
    EXPECT_EQ(options.WriteProperties(),
              (TacStoredProperties{{"ExpressionColumnWidth", "150", {}}, {"ConditionsColumnWidth", "90", {}}}));
}

// Reading follows the same rule as the setter: the bad width is dropped without an exception and
// the default of 150 remains, unlike a bad font style, which is refused with EReadError.
TEST(TreeOptionsTest, AStoredNegativeWidthIsIgnored) {
    TacTreeOptions options;
    options.ReadProperties({{"TreeWidth", "-5", {}}});
    EXPECT_EQ(options.TreeWidth(), 150);
}

// The dialog's limits start at 430 by 430, above the limits' own defaults; setting them copies the given
// ones and notifies even when nothing differs.
TEST(AddObjectFormOptionsTest, ConstraintsStartAt430AndSettingThemAlwaysNotifies) {
    TacAddObjectFormOptions options;
    // A constraints object on its own starts at 294 by 342; the options group raises both to 430.
    // Code that builds one to pass in must therefore set both minimums, or it lowers the dialog's
    // limits.
    const TacAddObjectSizeConstraints own;
    EXPECT_EQ(own.MinWidth(), 294);
    EXPECT_EQ(own.MinHeight(), 342);
    EXPECT_EQ(options.Constraints().MinWidth(), 430);
    EXPECT_EQ(options.Constraints().MinHeight(), 430);
    int changes = 0;
    options.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    TacAddObjectSizeConstraints given;
    given.SetMinWidth(430);
    given.SetMinHeight(430);
    // The given limits equal the current ones, and the count still goes to 1. The setter does not
    // compare first, unlike the properties in the tables.
    options.SetConstraints(given);
    EXPECT_EQ(changes, 1);
    given.SetMaxHeight(800);
    options.SetConstraints(given);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(options.Constraints().MaxHeight(), 800);
    // Only the maximum height is stored, nested under "Constraints". The minimums of 430 are left
    // out, so storage measures them against the group's starting values and not against the 294
    // and 342 of a separate object.
    EXPECT_EQ(options.WriteProperties(), (TacStoredProperties{{"Constraints", {}, {{"MaxHeight", "800", {}}}}}));
}

// Setting the flag leaves the count at 0, so code that relies on change handlers will not hear of
// it and has to read the value when needed. Assign still carries it over.
TEST(LinkOptionsTest, WhereJoinsByDefaultChangesSilentlyAndIsCopied) {
    TacLinkOptions options;
    int changes = 0;
    options.AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    options.SetCreateWhereJoinsByDefault(true);
    EXPECT_EQ(changes, 0);
    TacLinkOptions target;
    target.Assign(options);
    EXPECT_TRUE(target.CreateWhereJoinsByDefault());
}

TEST(LinkOptionsTest, TheBuilderCopiesAGivenGroupIntoItsOwn) {
    TacQueryBuilder builder;
    int changes = 0;
    // The handler is added to the builder's own group before the group is set. Its single call
    // shows that the copy goes into that same object and notifies once, so handlers stay attached
    // when a new group is given.
    builder.LinkOptions().AddChangeHandler([&](TacUpdatablePersistent*) { ++changes; });
    TacLinkOptions given;
    given.SetLinkManipulations(TacLinkManipulations::lmAllowRelationsOnly);
    builder.SetLinkOptions(given);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(builder.LinkOptions().LinkManipulations(), TacLinkManipulations::lmAllowRelationsOnly);
}

} // namespace
} // namespace velmar::test

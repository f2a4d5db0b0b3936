/*
 * Carries the tree settings in and out of their objects, as copies between objects and as named
 * text properties. Both Assign methods pass a lambda to AssignOptions; it copies the shared pane
 * part through AssignPane and then the subclass's own values through their setters. Both
 * PublishedProperties methods build their own list and give it to WithPaneProperties, which puts
 * the shared entries in front. A new setting therefore needs an entry in the property list, a
 * decision about Assign, and a default here equal to the field's initial value in the header.
 */
#include "querybuilder/TreeOptions.h"

#include "rtl/StrToNumber.h"

#include <array>
#include <utility>

namespace velmar {
namespace {

// The order follows TacQBObjectsGroupingType: ogtDatabaseSchema has the value 3 and its name
// stands at index 3. Insert a new value at the same place in both and raise the size; with too few
// names the array still compiles and ends in null pointers.
constexpr std::array<const char*, 9> GroupingTypeNames{"ogtNone",
                                                       "ogtDatabase",
                                                       "ogtType",
                                                       "ogtDatabaseSchema",
                                                       "ogtDatabaseType",
                                                       "ogtTypeDatabase",
                                                       "ogtDatabaseSchemaType",
                                                       "ogtDatabaseTypeSchema",
                                                       "ogtTypeDatabaseSchema"};
// Same order as TacQBObjectsSortingType, from ostName at 0 to ostNone at 3.
constexpr std::array<const char*, 4> SortingTypeNames{"ostName", "ostTypeName", "ostSchemaTypeName", "ostNone"};

} // namespace

// The check sits in the setter, so a width from code and one read from property text both pass it.
// With the initial 150, a value of -5 leaves 150 in place, while 0 is stored.
void TacTreePaneOptions::SetTreeWidth(int value) {
    if (value >= 0) SetOption(treeWidth_, value);
}

// Takes the subclass's list by value so that its entries can be moved, not copied. The entries
// built here capture this, so the returned list must not be used after the options object is gone.
std::vector<TacPublishedProperty> TacTreePaneOptions::WithPaneProperties(std::vector<TacPublishedProperty> own) {
    // The entries written out by hand give name, reader, writer and default text. TreeWidth is one
    // of them because its writer has to go through SetTreeWidth and its range check. The default
    // 150 repeats the initial value of treeWidth_.
    std::vector<TacPublishedProperty> properties{
        BoolProperty("TreeVisible", treeVisible_, true),
        {"TreeWidth", [this] { return IntToStr(TreeWidth()); },
         [this](const std::string& text) { SetTreeWidth(IntFromPropertyText(text)); }, IntToStr(150), nullptr},
        {"TreeColor", [this] { return treeColor_ ? IntToStr(static_cast<int>(*treeColor_)) : std::string(); },
         [this](const std::string& text) {
             // Empty text stands for no colour, matching the reader above. The number travels as a
             // signed int, so a colour value of 4294967295 is written as -1, and the cast to
             // uint32_t turns -1 back into 4294967295.
             SetTreeColor(text.empty() ? TacColor() : TacColor(static_cast<std::uint32_t>(IntFromPropertyText(text))));
         },
         std::string(), nullptr},
        {"ImageList", [this] { return ImageListText(imageList_); },
         [this](const std::string& text) { SetImageList(ImageListFromText(text)); }, std::string(), nullptr}};
    // The subclass's entries keep their own order behind the four shared ones.
    for (TacPublishedProperty& property : own) properties.push_back(std::move(property));
    return properties;
}

// Copies through the setters, so a copied value takes the same path as one set singly. A setting
// added to the pane must be added here as well, or neither tree's Assign will carry it.
void TacTreePaneOptions::AssignPane(const TacTreePaneOptions& from) {
    SetTreeVisible(from.TreeVisible());
    SetTreeColor(from.TreeColor());
    SetImageList(from.ImageList());
}

// The lambda receives the source already typed as TacTreeOptions, so it can use the getters
// directly. It names the settings one by one; one that is not listed keeps the target's old value.
void TacTreeOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacTreeOptions& from) {
        AssignPane(from);
        SetUnionsNodeText(from.UnionsNodeText());
        SetShowFields(from.ShowFields());
        SetFieldsNodeText(from.FieldsNodeText());
        SetShowFrom(from.ShowFrom());
        SetFromNodeText(from.FromNodeText());
        // The image indexes have meaning only within an image list, so they are copied together
        // with the list that AssignPane has just set.
        SetQueriesImageIndex(from.QueriesImageIndex());
        SetFieldsImageIndex(from.FieldsImageIndex());
        SetFieldImageIndex(from.FieldImageIndex());
        SetFromImageIndex(from.FromImageIndex());
        SetFromObjImageIndex(from.FromObjImageIndex());
        SetExpandQueryNodes(from.ExpandQueryNodes());
        SetExpandUnionsNodes(from.ExpandUnionsNodes());
        SetExpandFieldsNodes(from.ExpandFieldsNodes());
        SetExpandFromNodes(from.ExpandFromNodes());
    });
}

// The settings left out of this copy still appear in PublishedProperties, so property text carries
// them although Assign does not.
void TacMetadataTreeOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacMetadataTreeOptions& from) {
        AssignPane(from);
        SetShowUserTables(from.ShowUserTables());
        SetShowUserViews(from.ShowUserViews());
        SetShowUserProcedures(from.ShowUserProcedures());
        SetShowUserSynonyms(from.ShowUserSynonyms());
        SetShowSystemTables(from.ShowSystemTables());
        SetShowSystemViews(from.ShowSystemViews());
        SetShowSystemProcedures(from.ShowSystemProcedures());
        SetShowSystemSynonyms(from.ShowSystemSynonyms());
        SetTablesNodeName(from.TablesNodeName());
        SetViewsNodeName(from.ViewsNodeName());
        SetProceduresNodeName(from.ProceduresNodeName());
        SetSynonymsNodeName(from.SynonymsNodeName());
        // Grouping and sorting are copied as enum values; their names matter only for property
        // text.
        SetGroupingType(from.GroupingType());
        SetSortingType(from.SortingType());
        SetDatabaseImageIndex(from.DatabaseImageIndex());
        SetSchemaImageIndex(from.SchemaImageIndex());
        SetTablesNodeImageIndex(from.TablesNodeImageIndex());
        SetViewsNodeImageIndex(from.ViewsNodeImageIndex());
        SetProceduresNodeImageIndex(from.ProceduresNodeImageIndex());
        SetUserTablesImageIndex(from.UserTablesImageIndex());
        SetSystemTablesImageIndex(from.SystemTablesImageIndex());
        SetUserViewsImageIndex(from.UserViewsImageIndex());
        SetSystemViewsImageIndex(from.SystemViewsImageIndex());
        SetUserProceduresImageIndex(from.UserProceduresImageIndex());
        SetSystemProceduresImageIndex(from.SystemProceduresImageIndex());
        SetUserSynonymsImageIndex(from.UserSynonymsImageIndex());
        SetSystemSynonymsImageIndex(from.SystemSynonymsImageIndex());
    });
}

// The last argument of each entry is the default and must equal the field's initial value in the
// header, such as -1 for an image index. Change the two together.
std::vector<TacPublishedProperty> TacTreeOptions::PublishedProperties() {
    return WithPaneProperties(
        {StringProperty("UnionsNodeText", unionsNodeText_, u"UNIONS"), BoolProperty("ShowFields", showFields_, true),
         StringProperty("FieldsNodeText", fieldsNodeText_, u"FIELDS"), BoolProperty("ShowFrom", showFrom_, true),
         StringProperty("FromNodeText", fromNodeText_, u"FROM"),
         IntProperty("QueriesImageIndex", queriesImageIndex_, -1),
         IntProperty("FieldsImageIndex", fieldsImageIndex_, -1), IntProperty("FieldImageIndex", fieldImageIndex_, -1),
         IntProperty("FromImageIndex", fromImageIndex_, -1), IntProperty("FromObjImageIndex", fromObjImageIndex_, -1),
         BoolProperty("ExpandQueryNodes", expandQueryNodes_, true),
         BoolProperty("ExpandUnionsNodes", expandUnionsNodes_, true),
         BoolProperty("ExpandFieldsNodes", expandFieldsNodes_, true),
         BoolProperty("ExpandFromNodes", expandFromNodes_, true)});
}

// The same rule on defaults holds here: the user flags start true and the system flags false, as
// in the fields. The enum entries also take their name tables, whose order must follow the enums.
std::vector<TacPublishedProperty> TacMetadataTreeOptions::PublishedProperties() {
    return WithPaneProperties(
        {BoolProperty("ShowUserTables", showUserTables_, true),
         BoolProperty("ShowUserViews", showUserViews_, true),
         BoolProperty("ShowUserProcedures", showUserProcedures_, true),
         BoolProperty("ShowUserSynonyms", showUserSynonyms_, true),
         BoolProperty("ShowSystemTables", showSystemTables_, false),
         BoolProperty("ShowSystemViews", showSystemViews_, false),
         BoolProperty("ShowSystemProcedures", showSystemProcedures_, false),
         BoolProperty("ShowSystemSynonyms", showSystemSynonyms_, false),
         StringProperty("TablesNodeName", tablesNodeName_, u"Tables"),
         StringProperty("ViewsNodeName", viewsNodeName_, u"Views"),
         StringProperty("ProceduresNodeName", proceduresNodeName_, u"Procedures"),
         StringProperty("SynonymsNodeName", synonymsNodeName_, u"Synonyms"),
         EnumProperty("GroupingType", groupingType_, TacQBObjectsGroupingType::ogtDatabaseSchema, GroupingTypeNames),
         EnumProperty("SortingType", sortingType_, TacQBObjectsSortingType::ostName, SortingTypeNames),
         IntProperty("DatabaseImageIndex", databaseImageIndex_, -1),
         IntProperty("SchemaImageIndex", schemaImageIndex_, -1),
         IntProperty("TablesNodeImageIndex", tablesNodeImageIndex_, -1),
         IntProperty("ViewsNodeImageIndex", viewsNodeImageIndex_, -1),
         IntProperty("ProceduresNodeImageIndex", proceduresNodeImageIndex_, -1),
         IntProperty("SynonymsNodeImageIndex", synonymsNodeImageIndex_, -1),
         IntProperty("UserTablesImageIndex", userTablesImageIndex_, -1),
         IntProperty("SystemTablesImageIndex", systemTablesImageIndex_, -1),
         IntProperty("UserViewsImageIndex", userViewsImageIndex_, -1),
         IntProperty("SystemViewsImageIndex", systemViewsImageIndex_, -1),
         IntProperty("UserProceduresImageIndex", userProceduresImageIndex_, -1),
         IntProperty("SystemProceduresImageIndex", systemProceduresImageIndex_, -1),
         IntProperty("UserSynonymsImageIndex", userSynonymsImageIndex_, -1),
         IntProperty("SystemSynonymsImageIndex", systemSynonymsImageIndex_, -1),
         IntProperty("DefaultExpandLevel", defaultExpandLevel_, -1),
         BoolProperty("HideSingleDatabaseNode", hideSingleDatabaseNode_, true)});
}

} // namespace velmar

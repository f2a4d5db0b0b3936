/*
 * Holds the display settings of two trees as plain values, with a common base for the pane that
 * each tree sits in. A setter hands its field and the new value to SetOption; only the width is
 * checked first. The same fields can also be reached in bulk, by Assign from another options
 * object and by PublishedProperties as named text entries. The initial values below are repeated
 * as defaults in those entries, so a change to one must be made in the other.
 */
#pragma once

#include "querybuilder/DisplaySettings.h"
#include "sql/UpdatablePersistent.h"

#include <cstdint>
#include <string>

namespace velmar {

// What the two trees' settings share: whether the tree's pane shows, its width, the tree's background colour
// (none for the platform's) and the images its nodes take by index.
class TacTreePaneOptions : public TacUpdatablePersistent {
public:
    // Neither subclass declares a constructor, so a new options object starts from the field
    // initialisers below.
    TacTreePaneOptions() : TacUpdatablePersistent(nullptr) {}

    // Hiding the pane leaves its width, colour and images untouched, so they still hold when it is
    // shown again.
    bool TreeVisible() const { return treeVisible_; }
    // Setters pass the field itself to SetOption, which does the store. Writing to a field
    // directly would bypass the single point through which changes go.
    void SetTreeVisible(bool value) { SetOption(treeVisible_, value); }
    int TreeWidth() const { return treeWidth_; }
    // Negative widths are ignored; 0 collapses the pane.
    void SetTreeWidth(int value);
    // May hold no colour. Test it before reading the value, as the TreeColor property does.
    TacColor TreeColor() const { return treeColor_; }
    // Passing a default-made TacColor goes back to the platform's colour.
    void SetTreeColor(TacColor value) { SetOption(treeColor_, value); }
    // Returned by reference, so it is valid only as long as this object and shows later changes.
    // Copy it to keep the present state.
    const TacImageList& ImageList() const { return imageList_; }
    // The image indexes in the subclasses are not adjusted when the list changes, so a caller who
    // swaps lists must set indexes that fit the new one.
    void SetImageList(const TacImageList& value) { SetOption(imageList_, value); }

protected:
    // TreeVisible and TreeWidth (read through its setter), then the subclass's own.
    std::vector<TacPublishedProperty> WithPaneProperties(std::vector<TacPublishedProperty> own);
    // Everything shared but the width, which belongs to the pane it sizes.
    void AssignPane(const TacTreePaneOptions& from);

private:
    // Must agree with the default true given to the TreeVisible property.
    bool treeVisible_ = true;
    // The same 150 is the default text of the TreeWidth property. It is also the value that stays
    // when a first call to SetTreeWidth passes a negative number.
    int treeWidth_ = 150;
    // Starts with no colour, which the property list writes as empty text.
    TacColor treeColor_;
    TacImageList imageList_;
};

// The settings of the query-structure tree; the tree rebuilds itself on every change. Image indexes are -1 for
// none. The tree is rebuilt only while it is shown, and the union-group nodes follow ExpandQueryNodes.
class TacTreeOptions : public TacTreePaneOptions {
public:
    std::string ClassName() const override { return "TacTreeOptions"; }
    // Copies everything but the width, which belongs to the pane it sizes.
    void Assign(const TacUpdatablePersistent& source) override;
    // Not const, because the returned entries can write the settings as well as read them.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    const std::u16string& UnionsNodeText() const { return unionsNodeText_; }
    // Stores any text, the empty one included; no fallback to the initial caption takes place.
    void SetUnionsNodeText(const std::u16string& value) { SetOption(unionsNodeText_, value); }
    bool ShowFields() const { return showFields_; }
    // The flag is separate from the folder's caption and image index, so switching it off and on
    // again brings back the same folder settings.
    void SetShowFields(bool value) { SetOption(showFields_, value); }
    const std::u16string& FieldsNodeText() const { return fieldsNodeText_; }
    void SetFieldsNodeText(const std::u16string& value) { SetOption(fieldsNodeText_, value); }
    bool ShowFrom() const { return showFrom_; }
    // Independent of ShowFields: either folder can be switched off while the other stays.
    void SetShowFrom(bool value) { SetOption(showFrom_, value); }
    const std::u16string& FromNodeText() const { return fromNodeText_; }
    void SetFromNodeText(const std::u16string& value) { SetOption(fromNodeText_, value); }
    int QueriesImageIndex() const { return queriesImageIndex_; }
    // The index is not checked against ImageList here. Keeping the two in step is up to the
    // caller.
    void SetQueriesImageIndex(int value) { SetOption(queriesImageIndex_, value); }
    int FieldsImageIndex() const { return fieldsImageIndex_; }
    void SetFieldsImageIndex(int value) { SetOption(fieldsImageIndex_, value); }
    int FieldImageIndex() const { return fieldImageIndex_; }
    // Separate from FieldsImageIndex, so the folder and the entries in it can have different
    // images.
    void SetFieldImageIndex(int value) { SetOption(fieldImageIndex_, value); }
    int FromImageIndex() const { return fromImageIndex_; }
    void SetFromImageIndex(int value) { SetOption(fromImageIndex_, value); }
    int FromObjImageIndex() const { return fromObjImageIndex_; }
    // Relates to FromImageIndex as FieldImageIndex does to FieldsImageIndex.
    void SetFromObjImageIndex(int value) { SetOption(fromObjImageIndex_, value); }
    bool ExpandQueryNodes() const { return expandQueryNodes_; }
    // The four expand flags are stored independently; setting one does not alter the others.
    void SetExpandQueryNodes(bool value) { SetOption(expandQueryNodes_, value); }
    bool ExpandUnionsNodes() const { return expandUnionsNodes_; }
    void SetExpandUnionsNodes(bool value) { SetOption(expandUnionsNodes_, value); }
    bool ExpandFieldsNodes() const { return expandFieldsNodes_; }
    void SetExpandFieldsNodes(bool value) { SetOption(expandFieldsNodes_, value); }
    bool ExpandFromNodes() const { return expandFromNodes_; }
    void SetExpandFromNodes(bool value) { SetOption(expandFromNodes_, value); }

private:
    // This and the other two captions are repeated as property defaults in
    // TacTreeOptions::PublishedProperties.
    std::u16string unionsNodeText_ = u"UNIONS";
    bool showFields_ = true;
    std::u16string fieldsNodeText_ = u"FIELDS";
    bool showFrom_ = true;
    std::u16string fromNodeText_ = u"FROM";
    // With all indexes at -1, setting an image list alone gives no node an image; the indexes have
    // to be set too.
    int queriesImageIndex_ = -1;
    int fieldsImageIndex_ = -1;
    int fieldImageIndex_ = -1;
    int fromImageIndex_ = -1;
    int fromObjImageIndex_ = -1;
    // All four kinds of node start expanded.
    bool expandQueryNodes_ = true;
    bool expandUnionsNodes_ = true;
    bool expandFieldsNodes_ = true;
    bool expandFromNodes_ = true;
};

// The folder levels of the metadata tree, outermost first.
enum class TacQBObjectsGroupingType : std::uint8_t {
    // No folder levels at all. The position of each value is also its index in GroupingTypeNames,
    // so values cannot be reordered or inserted here alone.
    ogtNone,
    ogtDatabase,
    ogtType,
    // The initial grouping: schema folders inside database folders, with no level for the object
    // type.
    ogtDatabaseSchema,
    ogtDatabaseType,
    ogtTypeDatabase,
    // Has the same three levels as the next value but nests them differently: database, schema,
    // type here; database, type, schema there.
    ogtDatabaseSchemaType,
    ogtDatabaseTypeSchema,
    ogtTypeDatabaseSchema
};

// The values index SortingTypeNames, so a change in their order must be made there as well.
enum class TacQBObjectsSortingType : std::uint8_t { ostName, ostTypeName, ostSchemaTypeName, ostNone };

// The settings of the metadata tree; the tree rebuilds itself on every change. Image indexes are -1 for none.
class TacMetadataTreeOptions : public TacTreePaneOptions {
public:
    std::string ClassName() const override { return "TacMetadataTreeOptions"; }
    // Leaves the width, the synonyms folder's image, the expand level and the single-database setting as they
    // are.
    void Assign(const TacUpdatablePersistent& source) override;
    // Covers more than Assign does: the settings that Assign leaves alone are listed here too.
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Visibility is held as eight separate flags, one for each pair of user or system with table,
    // view, procedure or synonym. Showing all tables, for example, takes both ShowUserTables and
    // ShowSystemTables.
    bool ShowUserTables() const { return showUserTables_; }
    void SetShowUserTables(bool value) { SetOption(showUserTables_, value); }
    bool ShowUserViews() const { return showUserViews_; }
    void SetShowUserViews(bool value) { SetOption(showUserViews_, value); }
    bool ShowUserProcedures() const { return showUserProcedures_; }
    void SetShowUserProcedures(bool value) { SetOption(showUserProcedures_, value); }
    bool ShowUserSynonyms() const { return showUserSynonyms_; }
    void SetShowUserSynonyms(bool value) { SetOption(showUserSynonyms_, value); }
    // The system flags start false, so system objects have to be asked for kind by kind.
    bool ShowSystemTables() const { return showSystemTables_; }
    void SetShowSystemTables(bool value) { SetOption(showSystemTables_, value); }
    bool ShowSystemViews() const { return showSystemViews_; }
    void SetShowSystemViews(bool value) { SetOption(showSystemViews_, value); }
    bool ShowSystemProcedures() const { return showSystemProcedures_; }
    void SetShowSystemProcedures(bool value) { SetOption(showSystemProcedures_, value); }
    bool ShowSystemSynonyms() const { return showSystemSynonyms_; }
    void SetShowSystemSynonyms(bool value) { SetOption(showSystemSynonyms_, value); }
    const std::u16string& TablesNodeName() const { return tablesNodeName_; }
    // A folder's caption is plain text and plays no part in which objects are shown or how they
    // are grouped.
    void SetTablesNodeName(const std::u16string& value) { SetOption(tablesNodeName_, value); }
    const std::u16string& ViewsNodeName() const { return viewsNodeName_; }
    void SetViewsNodeName(const std::u16string& value) { SetOption(viewsNodeName_, value); }
    const std::u16string& ProceduresNodeName() const { return proceduresNodeName_; }
    void SetProceduresNodeName(const std::u16string& value) { SetOption(proceduresNodeName_, value); }
    const std::u16string& SynonymsNodeName() const { return synonymsNodeName_; }
    void SetSynonymsNodeName(const std::u16string& value) { SetOption(synonymsNodeName_, value); }
    TacQBObjectsGroupingType GroupingType() const { return groupingType_; }
    // Only the enum value is stored; the folder levels it stands for are set out at the enum.
    void SetGroupingType(TacQBObjectsGroupingType value) { SetOption(groupingType_, value); }
    TacQBObjectsSortingType SortingType() const { return sortingType_; }
    // Independent of the grouping, so any sorting can be combined with any grouping.
    void SetSortingType(TacQBObjectsSortingType value) { SetOption(sortingType_, value); }
    int DatabaseImageIndex() const { return databaseImageIndex_; }
    // As in the other tree, image indexes are stored without a check against ImageList.
    void SetDatabaseImageIndex(int value) { SetOption(databaseImageIndex_, value); }
    int SchemaImageIndex() const { return schemaImageIndex_; }
    void SetSchemaImageIndex(int value) { SetOption(schemaImageIndex_, value); }
    // A kind's folder has one image index, while the objects of that kind have two, one for user
    // and one for system objects.
    int TablesNodeImageIndex() const { return tablesNodeImageIndex_; }
    void SetTablesNodeImageIndex(int value) { SetOption(tablesNodeImageIndex_, value); }
    int ViewsNodeImageIndex() const { return viewsNodeImageIndex_; }
    void SetViewsNodeImageIndex(int value) { SetOption(viewsNodeImageIndex_, value); }
    int ProceduresNodeImageIndex() const { return proceduresNodeImageIndex_; }
    void SetProceduresNodeImageIndex(int value) { SetOption(proceduresNodeImageIndex_, value); }
    int SynonymsNodeImageIndex() const { return synonymsNodeImageIndex_; }
    void SetSynonymsNodeImageIndex(int value) { SetOption(synonymsNodeImageIndex_, value); }
    // Objects take their index from the user or the system set, so the two can be told apart by
    // image even in one folder.
    int UserTablesImageIndex() const { return userTablesImageIndex_; }
    void SetUserTablesImageIndex(int value) { SetOption(userTablesImageIndex_, value); }
    int SystemTablesImageIndex() const { return systemTablesImageIndex_; }
    void SetSystemTablesImageIndex(int value) { SetOption(systemTablesImageIndex_, value); }
    int UserViewsImageIndex() const { return userViewsImageIndex_; }
    void SetUserViewsImageIndex(int value) { SetOption(userViewsImageIndex_, value); }
    int SystemViewsImageIndex() const { return systemViewsImageIndex_; }
    void SetSystemViewsImageIndex(int value) { SetOption(systemViewsImageIndex_, value); }
    int UserProceduresImageIndex() const { return userProceduresImageIndex_; }
    void SetUserProceduresImageIndex(int value) { SetOption(userProceduresImageIndex_, value); }
    int SystemProceduresImageIndex() const { return systemProceduresImageIndex_; }
    void SetSystemProceduresImageIndex(int value) { SetOption(systemProceduresImageIndex_, value); }
    int UserSynonymsImageIndex() const { return userSynonymsImageIndex_; }
    void SetUserSynonymsImageIndex(int value) { SetOption(userSynonymsImageIndex_, value); }
    int SystemSynonymsImageIndex() const { return systemSynonymsImageIndex_; }
    void SetSystemSynonymsImageIndex(int value) { SetOption(systemSynonymsImageIndex_, value); }
    // The depth to which folders open after a rebuild (root nodes have depth 1); below 0 opens everything.
    int DefaultExpandLevel() const { return defaultExpandLevel_; }
    // Stored without a range check. Any negative value means the same as -1, so code that reads it
    // should test for below 0 and not for equality with -1.
    void SetDefaultExpandLevel(int value) { SetOption(defaultExpandLevel_, value); }
    // No database folder when every object lies in one database.
    bool HideSingleDatabaseNode() const { return hideSingleDatabaseNode_; }
    void SetHideSingleDatabaseNode(bool value) { SetOption(hideSingleDatabaseNode_, value); }

private:
    // These eight initial values must match the defaults in
    // TacMetadataTreeOptions::PublishedProperties.
    bool showUserTables_ = true;
    bool showUserViews_ = true;
    bool showUserProcedures_ = true;
    bool showUserSynonyms_ = true;
    bool showSystemTables_ = false;
    bool showSystemViews_ = false;
    bool showSystemProcedures_ = false;
    bool showSystemSynonyms_ = false;
    // The initial captions are repeated there too, letter for letter.
    std::u16string tablesNodeName_ = u"Tables";
    std::u16string viewsNodeName_ = u"Views";
    std::u16string proceduresNodeName_ = u"Procedures";
    std::u16string synonymsNodeName_ = u"Synonyms";
    // Grouping by database and schema, sorted by name, is what an object has before anything is
    // assigned or loaded.
    TacQBObjectsGroupingType groupingType_ = TacQBObjectsGroupingType::ogtDatabaseSchema;
    TacQBObjectsSortingType sortingType_ = TacQBObjectsSortingType::ostName;
    int databaseImageIndex_ = -1;
    int schemaImageIndex_ = -1;
    int tablesNodeImageIndex_ = -1;
    int viewsNodeImageIndex_ = -1;
    int proceduresNodeImageIndex_ = -1;
    int synonymsNodeImageIndex_ = -1;
    int userTablesImageIndex_ = -1;
    int systemTablesImageIndex_ = -1;
    int userViewsImageIndex_ = -1;
    int systemViewsImageIndex_ = -1;
    int userProceduresImageIndex_ = -1;
    int systemProceduresImageIndex_ = -1;
    int userSynonymsImageIndex_ = -1;
    int systemSynonymsImageIndex_ = -1;
    // Starts with all folders open.
    int defaultExpandLevel_ = -1;
    // With this initial value, a tree whose objects share one database starts at the next folder
    // level of the grouping.
    bool hideSingleDatabaseNode_ = true;
};

} // namespace velmar

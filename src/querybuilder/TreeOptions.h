#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// The settings of the query-structure tree. Image indexes are -1 for none.
struct TacTreeOptions {
    // The tree is rebuilt only while it is shown.
    bool TreeVisible = true;
    int TreeWidth = 150;
    std::u16string UnionsNodeText = u"UNIONS";
    bool ShowFields = true;
    std::u16string FieldsNodeText = u"FIELDS";
    bool ShowFrom = true;
    std::u16string FromNodeText = u"FROM";
    int QueriesImageIndex = -1;
    int FieldsImageIndex = -1;
    int FieldImageIndex = -1;
    int FromImageIndex = -1;
    int FromObjImageIndex = -1;
    bool ExpandQueryNodes = true;
    // Kept with the other settings; the union-group nodes follow ExpandQueryNodes.
    bool ExpandUnionsNodes = true;
    bool ExpandFieldsNodes = true;
    bool ExpandFromNodes = true;
};

// The folder levels of the metadata tree, outermost first.
enum class TacQBObjectsGroupingType : std::uint8_t {
    ogtNone,
    ogtDatabase,
    ogtType,
    ogtDatabaseSchema,
    ogtDatabaseType,
    ogtTypeDatabase,
    ogtDatabaseSchemaType,
    ogtDatabaseTypeSchema,
    ogtTypeDatabaseSchema
};

enum class TacQBObjectsSortingType : std::uint8_t { ostName, ostTypeName, ostSchemaTypeName, ostNone };

// The settings of the metadata tree. Image indexes are -1 for none.
struct TacMetadataTreeOptions {
    bool TreeVisible = true;
    int TreeWidth = 150;
    bool ShowUserTables = true;
    bool ShowUserViews = true;
    bool ShowUserProcedures = true;
    bool ShowUserSynonyms = true;
    bool ShowSystemTables = false;
    bool ShowSystemViews = false;
    bool ShowSystemProcedures = false;
    bool ShowSystemSynonyms = false;
    std::u16string TablesNodeName = u"Tables";
    std::u16string ViewsNodeName = u"Views";
    std::u16string ProceduresNodeName = u"Procedures";
    std::u16string SynonymsNodeName = u"Synonyms";
    TacQBObjectsGroupingType GroupingType = TacQBObjectsGroupingType::ogtDatabaseSchema;
    TacQBObjectsSortingType SortingType = TacQBObjectsSortingType::ostName;
    int DatabaseImageIndex = -1;
    int SchemaImageIndex = -1;
    int TablesNodeImageIndex = -1;
    int ViewsNodeImageIndex = -1;
    int ProceduresNodeImageIndex = -1;
    int SynonymsNodeImageIndex = -1;
    int UserTablesImageIndex = -1;
    int SystemTablesImageIndex = -1;
    int UserViewsImageIndex = -1;
    int SystemViewsImageIndex = -1;
    int UserProceduresImageIndex = -1;
    int SystemProceduresImageIndex = -1;
    int UserSynonymsImageIndex = -1;
    int SystemSynonymsImageIndex = -1;
    // The depth to which folders open after a rebuild (root nodes have depth 1); below 0 opens everything.
    int DefaultExpandLevel = -1;
    // No database folder when every object lies in one database.
    bool HideSingleDatabaseNode = true;
};

} // namespace velmar

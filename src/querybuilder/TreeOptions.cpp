#include "querybuilder/TreeOptions.h"

namespace velmar {

void TacTreeOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacTreeOptions& from) {
        SetTreeVisible(from.TreeVisible());
        SetUnionsNodeText(from.UnionsNodeText());
        SetShowFields(from.ShowFields());
        SetFieldsNodeText(from.FieldsNodeText());
        SetShowFrom(from.ShowFrom());
        SetFromNodeText(from.FromNodeText());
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

void TacTreeOptions::SetTreeWidth(int value) {
    if (value >= 0) SetOption(treeWidth_, value);
}

void TacMetadataTreeOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacMetadataTreeOptions& from) {
        SetTreeVisible(from.TreeVisible());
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

void TacMetadataTreeOptions::SetTreeWidth(int value) {
    if (value >= 0) SetOption(treeWidth_, value);
}

} // namespace velmar

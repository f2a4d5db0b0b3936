#pragma once

#include "querybuilder/UnionSubQueryBase.h"

#include <pugixml.hpp>

#include <vector>

namespace velmar {

class TacDatasource;
class TacDatasourceGroup;
class TacLink;
struct TacMenuItem;
class TacMetadataField;
class TacMetadataFieldsList;
class TacMetadataRelation;
class TacPopupMenu;
class TacMetadataObject;
class TSQLBuilder;
class TacSelectList;
class TSQLExpressionColumn;
class TSQLQualifiedName;
class TastTokenIdentifier;
class TSQLFromSource;

// The model of one SELECT block. It keeps the parsed block as its SELECT shell: loading takes the clauses the
// model edits (select items, FROM, WHERE, GROUP BY, HAVING) out of it, and building copies the shell and puts
// those clauses back, so that every other part of the block (select mode, ORDER BY, row limits, dialect
// clauses) survives loading, editing and rebuilding unchanged. The FROM clause becomes its join tree: a root
// datasource group holding the datasources, the nested groups of bracketed joins and the links between them.
// The select list holds the rows of the criteria grid, from which the select items, WHERE, GROUP BY and HAVING
// are built.
class TacUnionSubQuery : public TacUnionSubQueryBase {
public:
    // Owned by the parent sub-query; made by union groups only.
    TacUnionSubQuery(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacUnionSubQuery() override;

    // The SELECT shell.
    TSQLSubQuerySelectExpression* SelectExpression() const;
    void LoadFromSelectExpression(TastPtr<TSQLSubQuerySelectExpression> node) override;
    TastPtr<TSQLSubQuerySelectExpression> GetSelectExpressionCopy();

    TastPtr<TastNode> BuildNode() override;
    // Adds the datasources of the block.
    void CollectVisibleSources(std::vector<TSQLWithClauseItem*>& ctes, std::vector<TSQLFromSource*>& datasources,
                               bool addDatasources) override;
    // 0 the panel of the block (shown by the sub-query for its active member), 1 the union button, 2 the
    // set-operator glyph.
    int GetControlCount() override { return 3; }
    bool IsControlVisible(int index) override { return index != 0; }
    TControl* GetUnionOperatorControl() override { return GetControl(2); }
    // Frees what the SELECT shell keeps (a dialect's own clauses) that uses the datasource. The block
    // itself stays: it answers false, so its links and select items are asked in turn.
    bool ReferencesDatasource(TacQueryBuilderControlOwner& datasource) override;

    TacSelectList& SelectList() const { return *selectList_; }
    // The root group of the FROM clause.
    TacDatasourceGroup& DatasourceGroup() const { return *datasourceGroup_; }
    // The datasources in the order of the FROM clause.
    std::vector<TacDatasource*> GetDatasources() const;
    // Called by a datasource that goes: everything that refers to it goes with it.
    void DatasourceGone(TacDatasource& datasource);
    // Frees the select rows, criteria and sort items that use a column of the node named in names.
    void RemoveColumnReferences(const TSQLFromSource& node, const TacMetadataFieldsList& names);

    // A new datasource for the FROM source (taken over) in the root group, under an alias that no other
    // datasource uses; null when OnBeforeAddDatasource refuses it.
    TacDatasource* AddSource(TastPtr<TSQLFromSource> source, int left = 0, int top = 0);
    // A FROM object naming a copy of the name, with a copy of the alias when given.
    TacDatasource* AddObject(const TSQLQualifiedName& name, const TastTokenIdentifier* alias = nullptr);
    TacDatasource* AddObjectAt(const TSQLQualifiedName& name, int left, int top,
                               const TastTokenIdentifier* alias = nullptr);
    // A FROM object bound to the metadata object.
    TacDatasource* AddMetadataObject(TacMetadataObject& object, int left, int top,
                                     const TastTokenIdentifier* alias = nullptr);
    // The FROM object written in text, with the alias unless it is empty.
    TacDatasource* AddObjectByText(const std::u16string& text, const std::u16string& aliasText = {});
    TacDatasource* AddObjectByTextAt(const std::u16string& text, int left, int top,
                                     const std::u16string& aliasText = {});
    // The procedure named in nameText (SQL) called with the argument values the user enters in the views'
    // procedure-parameter dialog, under the alias unless it is empty; null when the user cancels. A name that
    // does not parse raises "Invalid object name".
    TacDatasource* AddProcedure(const std::u16string& nameText, const std::u16string& aliasText);
    TacDatasource* AddProcedureByName(const std::u16string& nameText, const std::u16string& aliasText);
    TacDatasource* EditProcedureCall(TSQLQualifiedName& name, TastTokenIdentifier* alias);
    // The source (taken over) under a copy of the alias when given; null without a syntax provider.
    TacDatasource* AddFromSource(TastPtr<TSQLFromSource> source, int left, int top,
                                 const TastTokenIdentifier* alias = nullptr);
    // The name by which the rest of the query refers to the source; null for none.
    TastPtr<TastTokenIdentifier> GetReferenceName(const TSQLFromSource& source) const;
    // Whether no datasource but except refers to itself by the name.
    bool IsNameUnused(const TastTokenIdentifier& name, const TacDatasource* except = nullptr) const;
    TastPtr<TastTokenIdentifier> MakeUniqueAlias(const std::u16string& base) const;

    // Links made by the user, from field to field.
    TacLink* CreateFieldLink(TacDatasource& left, const TSQLQualifiedName& leftField, TacDatasource& right,
                             const TSQLQualifiedName& rightField);
    TacLink* FindFieldLink(const TacDatasource& left, const TSQLQualifiedName& leftField, const TacDatasource& right,
                           const TSQLQualifiedName& rightField) const;
    // The metadata's relation that joins the two fields: a relation of from's object to to's object with
    // fromField as its only key field and toField as its only child field, else one the other way round; null
    // when none.
    const TacMetadataRelation* FindFieldRelation(const TacDatasource& from, const TacMetadataField& fromField,
                                                 const TacDatasource& to, const TacMetadataField& toField) const;
    // Whether the field of one datasource may be dropped on the field of another to link them: two datasources,
    // two fields (not the all-columns row), no such link yet either way, the link options allow it and
    // OnLinkDragOver agrees.
    bool CanLinkFields(TacDatasource& from, TacMetadataField* fromField, TacDatasource& to, TacMetadataField* toField);
    // The link "=" made by dropping fromField on toField, unless OnLinkCreating refuses it; null then.
    TacLink* LinkFields(TacDatasource& from, TacMetadataField& fromField, TacDatasource& to, TacMetadataField& toField);
    // Links along the metadata's relations between the datasource and every other named object, with the
    // datasource as key side first, then as child side; the number of matching relations plus that of the
    // links made.
    int CreateLinksFromRelations(TacDatasource& datasource);
    // Links between the fields of the datasource and those of the same name in the other named objects; the
    // number made.
    int CreateLinksByIdenticalFieldNames(TacDatasource& datasource);
    // New links follow the style the query already uses.
    bool NewLinksUseJoinSyntax() const;
    bool HasOnClauseLinks() const;
    bool HasWhereClauseLinks() const;

    // Where the window of a new datasource goes: the column of the diagram whose first free place is highest,
    // a place being free where no window stands and the new window overlaps neither another window nor what
    // covers the diagram.
    void FindFreePosition(TacDatasource& datasource, int& left, int& top);
    // The window layout of the datasources under an element "UnionSubQuery" of parent, and back from such an
    // element; the copy command carries its layout over this way.
    void SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder);
    void LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder);

    // The commands of the work area's menu: a new derived table, a new common table expression of the top
    // query and a reference to one that exists, each added to the FROM clause under a name no other
    // datasource uses.
    void AddDerivedTableClick();
    void AddNewCTEClick();
    void AddCTEReferenceClick(const TSQLWithClauseItem& cte);

    // The union button's menu: moves, then the union commands.
    TacPopupMenu* GetPopupMenu(TControl* forControl) override;
    // The diagram work area's menu: add an object, a derived table or a common table expression, the union
    // commands in a submenu, the properties.
    TacPopupMenu* GetWorkAreaPopupMenu(TControl* workArea);
    // "New", "Copy", "Enclose In Brackets" and "Remove" under parent (the top level for null).
    void FillUnionMenu(TacMenuItem* parent);
    void AddObjectClick();

    // The commands of the union button's menu.
    bool CanMoveLeft() const;
    bool CanMoveRight() const;
    bool CanAddUnionSubQuery() const;
    bool CanEncloseInBrackets() const;
    bool CanRemove() const;
    void NewUnionSubQueryClick();
    void CopyToNewUnionSubQueryClick();
    void EncloseInBracketsClick();
    void RemoveClick();
    void MoveLeftClick();
    void MoveRightClick();

private:
    void PassActiveRole();
    // Takes what uses the datasource node (or what the predicate says) out of the ORDER BY clauses that may
    // refer to the block.
    template <class TWhat>
    void RemoveFromOrderBy(const TWhat& what);
    // The FROM clause becomes the join tree.
    void LoadFromClause(TSQLSubQuerySelectExpression& shell);
    // The ON conditions and the joins in WHERE become links.
    void LoadLinks(TSQLSubQuerySelectExpression& shell);
    // The FROM clause of the join tree and the conditions of WHERE-clause links.
    void BuildFromClause(TSQLSubQuerySelectExpression& copy);
    TastPtr<TSQLExpressionColumn> CreateColumnExpression(TacDatasource& datasource, const TSQLQualifiedName& name);
    int CreateSameNameLinks(TacDatasource& from, TacDatasource& to);
    int CreateRelationLinks(TacDatasource& keySide, TacDatasource& childSide);
    TacDatasource* AddCTEReference(const TastTokenIdentifier& name);
    // The client width that the windows of the diagram have.
    int DiagramWidth() const;

    void LoadSelectList(TSQLSubQuerySelectExpression& shell);
    void BuildSelectList(TSQLSubQuerySelectExpression& copy);

    TacSelectList* selectList_;
    TacDatasourceGroup* datasourceGroup_ = nullptr;
};

} // namespace velmar

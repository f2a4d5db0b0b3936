#pragma once

#include "querybuilder/DatasourceBase.h"
#include "rtl/Event.h"

#include <pugixml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class IacDatasourceControl;
class TacMetadataCollectionItemBase;
class TacMetadataField;
class TacMetadataFieldsList;
class TacMetadataObject;

// One entry of a FROM clause with its window on the diagram: a table, view, procedure or function call, or
// anything else the dialect allows there. A checked field is an output column of the select list; a null
// entry among them stands for the datasource's "*" row.
class TacDatasource : public TacDatasourceBase {
public:
    enum : std::uint8_t { okTable, okView, okProcedure, okTableFunction, okDerivedTable, okOther };

    TacDatasource(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder);
    ~TacDatasource() override;

    std::uint8_t ObjectKind() const { return objectKind_; }
    const std::u16string& Caption() const { return caption_; }
    const std::vector<TacMetadataField*>& CheckedFields() const { return checkedFields_; }
    // The fields as they were at the last change of the fields list; null before the first.
    TacMetadataFieldsList* PreviousFields() const { return previousFields_.get(); }

    std::u16string GetAlias() const;
    TSQLAliasObjectAlias* GetAliasNode() const;
    virtual void SetAlias(const std::u16string& text);
    TacMetadataFieldsList* GetFields() const;
    TacMetadataObject* GetMetadataObject() const;
    // The alias, else the entry's SQL text.
    virtual std::u16string GetDisplayName();

    // The window's geometry: the window's own while it exists, else the values kept for it.
    int GetLeft();
    int GetTop();
    int GetWidth();
    int GetHeight();
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    void CollectDatasources(std::vector<TacDatasource*>& list) override { list.push_back(this); }
    void DetermineKind();
    virtual bool HasSubQueryFields() const { return false; }

    // The checked fields anew from the select list, then the window and the caption.
    void UpdateFieldsList();
    void UpdateCaption();
    void SetCaption(const std::u16string& text);
    // Puts the fields in the order the builder's fields-list options ask for.
    void SortFields();
    // Binds the node anew, which reads its metadata object and fields again.
    virtual void ReloadFields();
    int GetImageIndex() const;
    void UpdateIcon();

    TControl* GetDatasourceControl() const { return GetControl(0); }
    IacDatasourceControl* GetDatasourceControlIntf() const;
    int GetControlCount() override { return 1; }
    void AfterChange() override;

    // The window's menu in the builder's shared popup menu.
    TacPopupMenu* GetPopupMenu(TControl* forControl) override;
    void AutofitHeightClick();

    // The element "DataSource" under parent with the entry's SQL and the window's geometry; loading takes the
    // geometry from the child of element whose SQL is the entry's.
    void SaveLayoutToXML(pugi::xml_node parent, TSQLBuilder& builder);
    void LoadLayoutFromXML(pugi::xml_node element, TSQLBuilder& builder);

    // Asks OnBeforeDeleteDatasource once; false when the deletion is refused, which leaves everything as it
    // was.
    bool AskDelete();
    // Checked fields: the datasource's output rows of the select list. "Check all" makes every field an output
    // row and stops at the first that cannot be one; "Uncheck all" removes the field rows that hold no
    // criteria and turns the others off. The checked fields follow the select list after each of its changes.
    void CheckAll();
    void UncheckAll();

    // "Remove": frees the datasource with everything that refers to it, unless the deletion is refused.
    void DeleteClick() override;

protected:
    // "Remove", the items of AddItemsAfterRemove, "Edit..." and "Autofit Object Height" into the shared menu.
    void AddDatasourceMenuItems();
    virtual void AddItemsAfterRemove() {}
    // Offers the filled shared menu to OnValidatePopupMenu and returns it.
    TacPopupMenu* ValidatedPopupMenu(TControl* forControl);
    // Frees the datasource without asking: what it stands for is gone.
    void FreeSelf();
    // Attaches FieldsChanged to the change notification of the node's fields list.
    void AttachFields();

private:
    int Geometry(int& stored, int (IacDatasourceControl::*get)() const) const;
    void SetGeometry(int& stored, int value, void (IacDatasourceControl::*set)(int),
                     int (IacDatasourceControl::*get)() const);
    // The fields whose columns the select list outputs.
    void CollectCheckedFields();
    void SyntaxChanged() override;
    void FieldsChanged();
    // Frees what uses fields gone since the last change; the datasource's fields come from a sub-query.
    void RemoveVanishedFieldReferences();
    static int CompareFieldNames(const TacMetadataCollectionItemBase& a, const TacMetadataCollectionItemBase& b);
    static int CompareFieldDescriptions(const TacMetadataCollectionItemBase& a, const TacMetadataCollectionItemBase& b);
    static int CompareFieldLongDescriptions(const TacMetadataCollectionItemBase& a,
                                            const TacMetadataCollectionItemBase& b);
    static void MoveKeyFieldsFirst(TacMetadataFieldsList& fields);

    std::uint8_t objectKind_ = okOther;
    std::u16string caption_;
    std::vector<TacMetadataField*> checkedFields_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool deleteApproved_ = false;
    std::unique_ptr<TacMetadataFieldsList> previousFields_;
    EventToken syntaxChangedToken_ = 0;
    EventToken fieldsChangedToken_ = 0;
    TacMetadataFieldsList* attachedFields_ = nullptr;
};

} // namespace velmar

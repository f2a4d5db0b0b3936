#pragma once

#include "querybuilder/DatasourceBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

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

    std::u16string GetAlias() const;
    TSQLAliasObjectAlias* GetAliasNode() const;
    virtual void SetAlias(const std::u16string& text);
    TacMetadataFieldsList* GetFields() const;
    TacMetadataObject* GetMetadataObject() const;
    // The alias, else the entry's SQL text.
    virtual std::u16string GetDisplayName();

    // The window's geometry, kept while no window exists.
    int GetLeft() const { return left_; }
    int GetTop() const { return top_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetLeft(int value) { left_ = value; }
    void SetTop(int value) { top_ = value; }
    void SetWidth(int value) { width_ = value; }
    void SetHeight(int value) { height_ = value; }

    bool LoadFromNode(TastPtr<TSQLFromSource> node) override;
    void CollectDatasources(std::vector<TacDatasource*>& list) override { list.push_back(this); }
    void DetermineKind();
    virtual bool HasSubQueryFields() const { return false; }

    // Asks OnBeforeDeleteDatasource once; false when the deletion is refused, which leaves everything as it
    // was.
    bool AskDelete();
    // Checked fields: the datasource's output rows of the select list. "Check all" makes every field an output
    // row and stops at the first that cannot be one; "Uncheck all" removes the field rows that hold no
    // criteria and turns the others off. The checked fields follow the select list after each of its changes.
    void CheckAll();
    void UncheckAll();
    void UpdateFieldsList();

    // "Remove": frees the datasource with everything that refers to it, unless the deletion is refused.
    void DeleteClick() override;

private:
    std::uint8_t objectKind_ = okOther;
    std::u16string caption_;
    std::vector<TacMetadataField*> checkedFields_;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool deleteApproved_ = false;
};

} // namespace velmar

/*
 * Holds the layout options of a SELECT statement as a tree of small persistent objects. Scalar
 * options change through SetOption, while nested formats change either through the reference their
 * getter returns or through a setter that copies values into the existing object. Each nested
 * format is created in its parent's constructor with that parent as owner, and it lives as long as
 * the parent. The same condition format class serves WHERE, HAVING and joins, and the same list
 * format class serves the select list, GROUP BY and ORDER BY, each as a separate instance with its
 * own settings.
 */
#pragma once

#include "sql/UpdatablePersistent.h"

#include <array>
#include <cstdint>
#include <memory>

namespace velmar {

// The order of the values is tied to the table of names used for publishing, which is looked up by
// position. Reordering them here without the table would attach the wrong names.
enum class TSQLBuilderConditionFormatNL : std::uint8_t { nlNone, nlTopmostOr, nlTopmostLogical, nlAllLogical };

// Line breaks and indentation inside a WHERE, HAVING or join condition.
class TSQLBuilderConditionFormat : public TacUpdatablePersistent {
public:
    // The owner goes straight to the base class; the options start from the initialisers below.
    explicit TSQLBuilderConditionFormat(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}
    std::string ClassName() const override { return "TSQLBuilderConditionFormat"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    TSQLBuilderConditionFormatNL NewLineAfter() const { return newLineAfter_; }
    // Goes through SetOption instead of writing the field directly, as the other scalar setters in
    // these classes do. Keep new options on the same path.
    void SetNewLineAfter(TSQLBuilderConditionFormatNL value) { SetOption(newLineAfter_, value); }
    int IndentNestedConditions() const { return indentNestedConditions_; }
    void SetIndentNestedConditions(int value) { SetOption(indentNestedConditions_, value); }

private:
    // This initialiser and the one below must agree with the defaults listed in
    // PublishedProperties.
    TSQLBuilderConditionFormatNL newLineAfter_ = TSQLBuilderConditionFormatNL::nlTopmostOr;
    int indentNestedConditions_ = 2;
};

// Line breaks in a select list, GROUP BY or ORDER BY list.
class TSQLBuilderItemsListFormat : public TacUpdatablePersistent {
public:
    explicit TSQLBuilderItemsListFormat(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}
    std::string ClassName() const override { return "TSQLBuilderItemsListFormat"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    bool NewLineAfterItem() const { return newLineAfterItem_; }
    void SetNewLineAfterItem(bool value) { SetOption(newLineAfterItem_, value); }

private:
    // Also given as false in PublishedProperties; the two values belong together.
    bool newLineAfterItem_ = false;
};

// Line breaks of the FROM clause and the format of join conditions.
class TSQLBuilderFromClauseFormat : public TacUpdatablePersistent {
public:
    explicit TSQLBuilderFromClauseFormat(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TSQLBuilderFromClauseFormat"; }
    // Copies the two line-break options; the join condition format stays as it is.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    bool NewLineAfterDatasource() const { return newLineAfterDatasource_; }
    void SetNewLineAfterDatasource(bool value) { SetOption(newLineAfterDatasource_, value); }
    bool NewLineAfterJoin() const { return newLineAfterJoin_; }
    void SetNewLineAfterJoin(bool value) { SetOption(newLineAfterJoin_, value); }
    // The method is const but returns a modifiable reference, since constness does not pass
    // through the unique_ptr. Code holding a const FROM format can therefore still edit the join
    // condition format.
    TSQLBuilderConditionFormat& JoinConditionFormat() const { return *joinConditionFormat_; }
    // Copies the values of the given format and keeps the owned object, so the caller retains its
    // own instance and earlier references remain usable.
    void SetJoinConditionFormat(const TSQLBuilderConditionFormat& value) { joinConditionFormat_->Assign(value); }

private:
    bool newLineAfterJoin_ = true;
    bool newLineAfterDatasource_ = false;
    // Filled by the constructor and not replaced afterwards, which is why the getter and setter
    // dereference it without a null check.
    std::unique_ptr<TSQLBuilderConditionFormat> joinConditionFormat_;
};

// The layout of one SELECT statement: its clauses, their indentation and the formats of their contents.
class TSQLBuilderSelectFormat : public TacUpdatablePersistent {
public:
    explicit TSQLBuilderSelectFormat(TacUpdatablePersistent* owner);
    std::string ClassName() const override { return "TSQLBuilderSelectFormat"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    int IndentGlobal() const { return indentGlobal_; }
    void SetIndentGlobal(int value) { SetOption(indentGlobal_, value); }
    bool MainPartsFromNewLine() const { return mainPartsFromNewLine_; }
    void SetMainPartsFromNewLine(bool value) { SetOption(mainPartsFromNewLine_, value); }
    int IndentInPart() const { return indentInPart_; }
    void SetIndentInPart(int value) { SetOption(indentInPart_, value); }
    bool NewLineAfterPartKeywords() const { return newLineAfterPartKeywords_; }
    void SetNewLineAfterPartKeywords(bool value) { SetOption(newLineAfterPartKeywords_, value); }

    // As with the other nested formats here, this returns the live object and not a copy: changing
    // an option through the reference changes this SELECT format.
    TSQLBuilderItemsListFormat& SelectListFormat() const { return *selectListFormat_; }
    void SetSelectListFormat(const TSQLBuilderItemsListFormat& value) { selectListFormat_->Assign(value); }
    TSQLBuilderFromClauseFormat& FromClauseFormat() const { return *fromClauseFormat_; }
    // What is copied is decided by the Assign of the FROM format, so this setter carries over
    // exactly what that method does.
    void SetFromClauseFormat(const TSQLBuilderFromClauseFormat& value) { fromClauseFormat_->Assign(value); }
    TSQLBuilderConditionFormat& WhereFormat() const { return *whereFormat_; }
    void SetWhereFormat(const TSQLBuilderConditionFormat& value) { whereFormat_->Assign(value); }
    TSQLBuilderItemsListFormat& GroupByFormat() const { return *groupByFormat_; }
    void SetGroupByFormat(const TSQLBuilderItemsListFormat& value) { groupByFormat_->Assign(value); }
    TSQLBuilderConditionFormat& HavingFormat() const { return *havingFormat_; }
    void SetHavingFormat(const TSQLBuilderConditionFormat& value) { havingFormat_->Assign(value); }
    TSQLBuilderItemsListFormat& OrderByFormat() const { return *orderByFormat_; }
    void SetOrderByFormat(const TSQLBuilderItemsListFormat& value) { orderByFormat_->Assign(value); }

private:
    // The scalar initialisers in this section are repeated as defaults in PublishedProperties and
    // have to be kept equal to them.
    bool mainPartsFromNewLine_ = true;
    int indentInPart_ = 2;
    bool newLineAfterPartKeywords_ = false;
    // The nested formats are owned here and receive this object as owner. As members they are
    // destroyed before the base part of this object, so the base they were given still exists
    // while they go.
    std::unique_ptr<TSQLBuilderItemsListFormat> selectListFormat_;
    std::unique_ptr<TSQLBuilderFromClauseFormat> fromClauseFormat_;
    std::unique_ptr<TSQLBuilderConditionFormat> whereFormat_;
    std::unique_ptr<TSQLBuilderItemsListFormat> groupByFormat_;
    std::unique_ptr<TSQLBuilderConditionFormat> havingFormat_;
    int indentGlobal_ = 0;
    std::unique_ptr<TSQLBuilderItemsListFormat> orderByFormat_;
};

} // namespace velmar

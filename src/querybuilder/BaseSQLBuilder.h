#pragma once

#include "sql/SQLBuilder.h"

#include <functional>
#include <memory>
#include <string>

namespace velmar {

class TacQueryBuilder;
class TastNode;

// Writes the query of one query builder as formatted SQL with a text builder of its own, whose options it
// publishes, and fires OnSQLUpdated whenever that query or its own formatting changes, so that a host can
// copy SQLText wherever it wants it. Its options are independent of the query builder's own printers.
class TacBaseSQLBuilder {
public:
    using TNotifyEvent = std::function<void(TacBaseSQLBuilder& sender)>;
    using TacOnBuildSQLForNode = std::function<void(TacBaseSQLBuilder& sender, TastNode& node)>;

    virtual ~TacBaseSQLBuilder();
    TacBaseSQLBuilder(const TacBaseSQLBuilder&) = delete;
    TacBaseSQLBuilder& operator=(const TacBaseSQLBuilder&) = delete;

    TacQueryBuilder* QueryBuilder() const { return queryBuilder_; }
    // Attaching fires OnSQLUpdated at once.
    void SetQueryBuilder(TacQueryBuilder* queryBuilder);
    // The query builder's kept text while it sleeps, as typed; else its statement formatted by the options
    // here; empty without a query builder or for an empty query.
    std::u16string SQLText();
    void SQLUpdated();
    // From another component, every option of its text builder.
    void Assign(const TacBaseSQLBuilder& source);
    // The component's settings were read in: one notification for all of them.
    void Loaded();
    // The query builder is going away; the component forgets it without telling it.
    void QueryBuilderGone() { queryBuilder_ = nullptr; }

    TSQLBuilder& Builder() const { return *builder_; }
    int RightMargin() const { return builder_->RightMargin(); }
    void SetRightMargin(int value) { builder_->SetRightMargin(value); }
    TacKeywordFormat KeywordFormat() const { return builder_->KeywordFormat(); }
    void SetKeywordFormat(TacKeywordFormat value) { builder_->SetKeywordFormat(value); }
    bool QuoteAllIdentifiers() const { return builder_->QuoteIdentifiers() == TacIdentQuotation::icAll; }
    void SetQuoteAllIdentifiers(bool value) {
        builder_->SetQuoteIdentifiers(value ? TacIdentQuotation::icAll : TacIdentQuotation::icIfNeed);
    }
    TacObjectPrefixSkipping ObjectPrefixSkipping() const { return builder_->ObjectPrefixSkipping(); }
    void SetObjectPrefixSkipping(TacObjectPrefixSkipping value) { builder_->SetObjectPrefixSkipping(value); }
    TSQLBuilderSelectFormat& MainQueryFormat() const { return builder_->MainQueryFormat(); }
    TSQLBuilderSelectFormat& ExpressionsSubQueryFormat() const { return builder_->ExpressionsSubQueryFormat(); }
    TSQLBuilderSelectFormat& FromSubQueryFormat() const { return builder_->FromSubQueryFormat(); }
    TSQLBuilderSelectFormat& CTESubQueryFormat() const { return builder_->CTESubQueryFormat(); }
    bool UseAltNames() const { return builder_->UseAltNames(); }
    void SetUseAltNames(bool value) { builder_->SetUseAltNames(value); }
    bool ExpandVirtualFields() const { return builder_->ExpandVirtualFields(); }
    void SetExpandVirtualFields(bool value) { builder_->SetExpandVirtualFields(value); }
    bool ExpandVirtualObjects() const { return builder_->ExpandVirtualObjects(); }
    void SetExpandVirtualObjects(bool value) { builder_->SetExpandVirtualObjects(value); }
    TacSkipKeywordMode OuterKeywordInLinks() const { return builder_->OuterKeywordInLinks(); }
    void SetOuterKeywordInLinks(TacSkipKeywordMode value) { builder_->SetOuterKeywordInLinks(value); }
    TacSkipKeywordMode InnerKeywordInLinks() const { return builder_->InnerKeywordInLinks(); }
    void SetInnerKeywordInLinks(TacSkipKeywordMode value) { builder_->SetInnerKeywordInLinks(value); }
    TacSkipKeywordMode AsKeywordInExpressionAlias() const { return builder_->AsKeywordInExpressionAlias(); }
    void SetAsKeywordInExpressionAlias(TacSkipKeywordMode value) { builder_->SetAsKeywordInExpressionAlias(value); }
    TacSkipKeywordMode AsKeywordInObjectAlias() const { return builder_->AsKeywordInObjectAlias(); }
    void SetAsKeywordInObjectAlias(TacSkipKeywordMode value) { builder_->SetAsKeywordInObjectAlias(value); }
    bool ParenthesizeANDGroups() const { return builder_->ParenthesizeANDGroups(); }
    void SetParenthesizeANDGroups(bool value) { builder_->SetParenthesizeANDGroups(value); }
    bool ParenthesizeSingleCriterion() const { return builder_->ParenthesizeSingleCriterion(); }
    void SetParenthesizeSingleCriterion(bool value) { builder_->SetParenthesizeSingleCriterion(value); }

    TNotifyEvent OnSQLUpdated;
    TacOnBuildSQLForNode OnBeginBuildSQLForNode;
    TacOnBuildSQLForNode OnEndBuildSQLForNode;
    // Set while the component's settings are being read in; option changes then notify nobody.
    bool Loading = false;

protected:
    TacBaseSQLBuilder() = default;
    // Sets up the text builder; the concrete component calls it from its constructor.
    void Initialize();
    virtual std::unique_ptr<TSQLBuilder> CreateSQLBuilder() = 0;

private:
    void OptionsChanged();

    std::unique_ptr<TSQLBuilder> builder_;
    TacQueryBuilder* queryBuilder_ = nullptr;
};

} // namespace velmar

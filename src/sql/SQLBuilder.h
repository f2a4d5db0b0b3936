#pragma once

#include "sql/SQLBuilderSelectFormat.h"

#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TastNode;

enum class TacKeywordFormat : std::uint8_t { akfFirstUpper, akfUpperCase, akfLowerCase };
enum class TacIdentQuotation : std::uint8_t { icNone, icIfNeed, icAll };
enum class TacObjectPrefixSkipping : std::uint8_t { opsSkipAll, opsSkipDatabase, opsSkipNone };
enum class TacSkipKeywordMode : std::uint8_t { skDontCare, skSkipIfPossible, skPrintAlways };

using TacOnBeginBuildSQLForNode = std::function<void(TacUpdatablePersistent* sender, TastNode* node)>;
using TacOnEndBuildSQLForNode = std::function<void(TacUpdatablePersistent* sender, TastNode* node)>;

// Writes SQL text from the pieces the syntax-tree nodes hand it: keywords, names, symbols, numbers and strings,
// spaces requested with a break level (lower is a better place for a line break; -1 never breaks), forced
// line breaks and indentation blocks. It also carries the formatting options the nodes read while writing.
// Widths count UTF-16 code units. Only the piped and the fast builder are created.
class TSQLBuilder : public TacUpdatablePersistent {
public:
    ~TSQLBuilder() override;
    std::string ClassName() const override { return "TSQLBuilder"; }
    // Copies the formatting options except the four keyword modes and the events.
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // Options.
    int RightMargin() const { return rightMargin_; }
    void SetRightMargin(int value);
    TacKeywordFormat KeywordFormat() const { return keywordFormat_; }
    void SetKeywordFormat(TacKeywordFormat value) { SetOption(keywordFormat_, value); }
    TacIdentQuotation QuoteIdentifiers() const { return quoteIdentifiers_; }
    void SetQuoteIdentifiers(TacIdentQuotation value) { SetOption(quoteIdentifiers_, value); }
    TSQLBuilderSelectFormat& MainQueryFormat() const { return *mainQueryFormat_; }
    void SetMainQueryFormat(const TSQLBuilderSelectFormat& value) { mainQueryFormat_->Assign(value); }
    TSQLBuilderSelectFormat& ExpressionsSubQueryFormat() const { return *expressionsSubQueryFormat_; }
    void SetExpressionsSubQueryFormat(const TSQLBuilderSelectFormat& value) {
        expressionsSubQueryFormat_->Assign(value);
    }
    TSQLBuilderSelectFormat& FromSubQueryFormat() const { return *fromSubQueryFormat_; }
    void SetFromSubQueryFormat(const TSQLBuilderSelectFormat& value) { fromSubQueryFormat_->Assign(value); }
    TSQLBuilderSelectFormat& CTESubQueryFormat() const { return *cteSubQueryFormat_; }
    void SetCTESubQueryFormat(const TSQLBuilderSelectFormat& value) { cteSubQueryFormat_->Assign(value); }
    TacObjectPrefixSkipping ObjectPrefixSkipping() const { return objectPrefixSkipping_; }
    void SetObjectPrefixSkipping(TacObjectPrefixSkipping value) { SetOption(objectPrefixSkipping_, value); }
    bool UseAltNames() const { return useAltNames_; }
    void SetUseAltNames(bool value) { SetOption(useAltNames_, value); }
    bool ExpandVirtualFields() const { return expandVirtualFields_; }
    void SetExpandVirtualFields(bool value) { SetOption(expandVirtualFields_, value); }
    bool ExpandVirtualObjects() const { return expandVirtualObjects_; }
    void SetExpandVirtualObjects(bool value) { SetOption(expandVirtualObjects_, value); }
    TacSkipKeywordMode OuterKeywordInLinks() const { return outerKeywordInLinks_; }
    void SetOuterKeywordInLinks(TacSkipKeywordMode value) { SetOption(outerKeywordInLinks_, value); }
    TacSkipKeywordMode InnerKeywordInLinks() const { return innerKeywordInLinks_; }
    void SetInnerKeywordInLinks(TacSkipKeywordMode value) { SetOption(innerKeywordInLinks_, value); }
    TacSkipKeywordMode AsKeywordInExpressionAlias() const { return asKeywordInExpressionAlias_; }
    void SetAsKeywordInExpressionAlias(TacSkipKeywordMode value) { SetOption(asKeywordInExpressionAlias_, value); }
    TacSkipKeywordMode AsKeywordInObjectAlias() const { return asKeywordInObjectAlias_; }
    void SetAsKeywordInObjectAlias(TacSkipKeywordMode value) { SetOption(asKeywordInObjectAlias_, value); }
    bool ParenthesizeANDGroups() const { return parenthesizeANDGroups_; }
    void SetParenthesizeANDGroups(bool value) { SetOption(parenthesizeANDGroups_, value); }
    bool ParenthesizeSingleCriterion() const { return parenthesizeSingleCriterion_; }
    void SetParenthesizeSingleCriterion(bool value) { SetOption(parenthesizeSingleCriterion_, value); }
    TacOnBeginBuildSQLForNode OnBeginBuildSQLForNode;
    TacOnEndBuildSQLForNode OnEndBuildSQLForNode;

    // The text written so far; in the piped builder complete only after Flush.
    const std::u16string& Text() const { return text_; }
    double LineWidth() const { return lineWidth_; }

    // Writing, as the nodes call it.
    void AppendKeyword(const std::u16string& text);
    void AppendFunctionName(const std::u16string& text);
    void AppendIdentifier(const std::u16string& text);
    void AppendSymbol(const std::u16string& text);
    void AppendNumber(const std::u16string& text);
    void AppendString(const std::u16string& text);
    void AppendKeywordAndSpace(const std::u16string& text, int level);
    // Asks for a space before the next text; of several requests the lowest level is kept.
    void RequestSpace(int level);
    void FlushPendingSpace();
    // Ends the current line unless it is still empty; a pending space is dropped.
    void NewLine();
    void NewLineOrSpace(bool newLine, int level);
    void AppendBreakPoint(int level);
    void Clear();
    void Flush();
    void WriteText(const std::u16string& text);
    double GetCurrentIndent() const;
    void WriteIndentation();

    virtual double GetTextWidth(const std::u16string& text) const;
    virtual void BeginBlock(double indent);
    virtual void EndBlock();
    virtual void DoBeginBuildSQLForNode(TastNode* node);
    virtual void DoEndBuildSQLForNode(TastNode* node);

protected:
    explicit TSQLBuilder(TacUpdatablePersistent* owner);

    virtual void PushIndent(double indent);
    virtual void PopIndent();
    virtual void ClearText();
    virtual void FlushLayout() {}
    virtual void WriteSpace(int level);
    virtual void WriteLineBreak();
    virtual void WriteBreakPoint(int /*level*/) {}
    virtual void WriteKeyword(const std::u16string& text);
    virtual void WriteFunctionName(const std::u16string& text);
    virtual void WriteIdentifier(const std::u16string& text);
    virtual void WriteSymbol(const std::u16string& text);
    virtual void WriteNumber(const std::u16string& text);
    virtual void WriteString(const std::u16string& text);

    std::u16string lineBreakText_ = u"\r\n";

private:
    // Writes a piece of text of any kind through the given text operation.
    void AppendThrough(void (TSQLBuilder::*write)(const std::u16string&), const std::u16string& text);

    bool atLineStart_ = true;
    bool spacePending_ = false;
    int pendingSpaceLevel_ = INT_MAX;
    int rightMargin_ = 80;
    std::vector<double> indentStack_;
    int indentTop_ = -1;
    TacKeywordFormat keywordFormat_ = TacKeywordFormat::akfFirstUpper;
    TacIdentQuotation quoteIdentifiers_ = TacIdentQuotation::icIfNeed;
    TacObjectPrefixSkipping objectPrefixSkipping_ = TacObjectPrefixSkipping::opsSkipAll;
    bool useAltNames_ = true;
    bool expandVirtualFields_ = false;
    bool expandVirtualObjects_ = false;
    std::u16string text_;
    double lineWidth_ = 80.0;
    TacSkipKeywordMode outerKeywordInLinks_ = TacSkipKeywordMode::skDontCare;
    TacSkipKeywordMode innerKeywordInLinks_ = TacSkipKeywordMode::skDontCare;
    TacSkipKeywordMode asKeywordInExpressionAlias_ = TacSkipKeywordMode::skDontCare;
    TacSkipKeywordMode asKeywordInObjectAlias_ = TacSkipKeywordMode::skDontCare;
    bool parenthesizeANDGroups_ = true;
    bool parenthesizeSingleCriterion_ = false;
    std::unique_ptr<TSQLBuilderSelectFormat> mainQueryFormat_;
    std::unique_ptr<TSQLBuilderSelectFormat> expressionsSubQueryFormat_;
    std::unique_ptr<TSQLBuilderSelectFormat> fromSubQueryFormat_;
    std::unique_ptr<TSQLBuilderSelectFormat> cteSubQueryFormat_;
};

// One recorded piece of the piped builder.
struct TSQLBuilderElement {
    enum ElementKind : std::uint8_t { ekText, ekSpace, ekBreakPoint, ekBeginBlock, ekEndBlock };
    ElementKind Kind = ekText;
    int Level = 0;
    double Indent = 0;
    double Width = 0;
    std::u16string MeasureText;
    std::u16string Text;
};

// Records the pieces of a line and lays them out at each forced line break and at Flush: a line that would
// pass the right margin is broken at the best-scoring space or break point before (or at) the overflow.
class TSQLBuilderPiped : public TSQLBuilder {
public:
    explicit TSQLBuilderPiped(TacUpdatablePersistent* owner = nullptr) : TSQLBuilder(owner) {}
    std::string ClassName() const override { return "TSQLBuilderPiped"; }

    void BeginBlock(double indent) override;
    void EndBlock() override;
    // Records a text element; writeText, when not empty, is written in place of the measured text.
    void AddTextElement(const std::u16string& text, const std::u16string& writeText);
    const std::deque<TSQLBuilderElement>& Elements() const { return elements_; }

protected:
    void ClearText() override;
    void FlushLayout() override { LayoutElements(); }
    void WriteSpace(int level) override;
    void WriteLineBreak() override;
    void WriteBreakPoint(int level) override;
    void WriteKeyword(const std::u16string& text) override { AddTextElement(text, {}); }
    void WriteFunctionName(const std::u16string& text) override { AddTextElement(text, {}); }
    void WriteIdentifier(const std::u16string& text) override { AddTextElement(text, {}); }
    void WriteSymbol(const std::u16string& text) override { AddTextElement(text, {}); }
    void WriteNumber(const std::u16string& text) override { AddTextElement(text, {}); }
    void WriteString(const std::u16string& text) override { AddTextElement(text, {}); }

private:
    void LayoutElements();

    std::deque<TSQLBuilderElement> elements_;
};

// Writes everything on one line: a forced line break is one space, blocks and break points do nothing.
class TSQLBuilderFast : public TSQLBuilder {
public:
    explicit TSQLBuilderFast(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TSQLBuilderFast"; }

protected:
    void PushIndent(double /*indent*/) override {}
    void PopIndent() override {}
};

} // namespace velmar

/*
 * Turns the pieces handed over by syntax-tree nodes into SQL text. The Append calls first settle a
 * requested space and then go through virtual Write operations, which either add to the text at
 * once or, in the piped builder, queue elements. The queue is laid out at a forced line break or
 * at Flush, when long lines are broken and blocks change the indent. Line start, pending space and
 * indent stack are shared state, so a builder is used for one text at a time and reset with Clear.
 */
#include "sql/SQLBuilder.h"

#include "rtl/Unicode.h"

#include <cmath>

namespace velmar {

namespace {

// Each table lists its names in the order of the enumerators in the header; a new enumerator needs
// its name at the same position.
constexpr std::array<const char*, 3> KeywordFormatNames{"akfFirstUpper", "akfUpperCase", "akfLowerCase"};
constexpr std::array<const char*, 3> IdentQuotationNames{"icNone", "icIfNeed", "icAll"};
constexpr std::array<const char*, 3> ObjectPrefixSkippingNames{"opsSkipAll", "opsSkipDatabase", "opsSkipNone"};
constexpr std::array<const char*, 3> SkipKeywordModeNames{"skDontCare", "skSkipIfPossible", "skPrintAlways"};

// A margin of zero or less means no limit, expressed as a width that ordinary text does not reach.
double LineWidthFor(int rightMargin) { return rightMargin > 0 ? rightMargin : 2147483647.0; }

} // namespace

TSQLBuilder::TSQLBuilder(TacUpdatablePersistent* owner)
    : TacUpdatablePersistent(owner), mainQueryFormat_(std::make_unique<TSQLBuilderSelectFormat>(this)),
      expressionsSubQueryFormat_(std::make_unique<TSQLBuilderSelectFormat>(this)),
      fromSubQueryFormat_(std::make_unique<TSQLBuilderSelectFormat>(this)),
      cteSubQueryFormat_(std::make_unique<TSQLBuilderSelectFormat>(this)) {
    // Sub-queries inside expressions stay compact unless the user asks otherwise.
    expressionsSubQueryFormat_->SetMainPartsFromNewLine(false);
    expressionsSubQueryFormat_->FromClauseFormat().SetNewLineAfterDatasource(false);
    expressionsSubQueryFormat_->FromClauseFormat().SetNewLineAfterJoin(false);
    expressionsSubQueryFormat_->RecordCreatedValues();
}

// The formats were created with this builder as owner, so they go first, in reverse order of
// creation, while its other members still exist.
TSQLBuilder::~TSQLBuilder() {
    cteSubQueryFormat_.reset();
    fromSubQueryFormat_.reset();
    expressionsSubQueryFormat_.reset();
    mainQueryFormat_.reset();
}

// Values pass through the setters so that dependent state follows, such as the line width behind
// the right margin. The four formats are copied into the existing objects, which keeps references
// to them valid.
void TSQLBuilder::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TSQLBuilder& from) {
        SetRightMargin(from.RightMargin());
        SetKeywordFormat(from.KeywordFormat());
        SetQuoteIdentifiers(from.QuoteIdentifiers());
        SetMainQueryFormat(from.MainQueryFormat());
        SetExpressionsSubQueryFormat(from.ExpressionsSubQueryFormat());
        SetFromSubQueryFormat(from.FromSubQueryFormat());
        SetCTESubQueryFormat(from.CTESubQueryFormat());
        SetObjectPrefixSkipping(from.ObjectPrefixSkipping());
        SetUseAltNames(from.UseAltNames());
        SetExpandVirtualFields(from.ExpandVirtualFields());
        SetExpandVirtualObjects(from.ExpandVirtualObjects());
        SetParenthesizeANDGroups(from.ParenthesizeANDGroups());
        SetParenthesizeSingleCriterion(from.ParenthesizeSingleCriterion());
    });
}

// The default given with each simple property repeats the member's initial value in the header, so
// the two must change together.
std::vector<TacPublishedProperty> TSQLBuilder::PublishedProperties() {
    TacPublishedProperty rightMargin = IntProperty("RightMargin", rightMargin_, 80);
    // The margin needs its own setter because the line width is derived from it; storing the
    // number alone would leave the layout on the old width.
    rightMargin.Set = [this](const std::string& text) { SetRightMargin(IntFromPropertyText(text)); };
    return {
        std::move(rightMargin),
        EnumProperty("KeywordFormat", keywordFormat_, TacKeywordFormat::akfFirstUpper, KeywordFormatNames),
        EnumProperty("QuoteIdentifiers", quoteIdentifiers_, TacIdentQuotation::icIfNeed, IdentQuotationNames),
        ObjectProperty("MainQueryFormat", *mainQueryFormat_),
        ObjectProperty("ExpressionsSubQueryFormat", *expressionsSubQueryFormat_),
        ObjectProperty("FromSubQueryFormat", *fromSubQueryFormat_),
        ObjectProperty("CTESubQueryFormat", *cteSubQueryFormat_),
        EnumProperty("ObjectPrefixSkipping", objectPrefixSkipping_, TacObjectPrefixSkipping::opsSkipAll,
                     ObjectPrefixSkippingNames),
        BoolProperty("UseAltNames", useAltNames_, true),
        BoolProperty("ExpandVirtualFields", expandVirtualFields_, false),
        BoolProperty("ExpandVirtualObjects", expandVirtualObjects_, false),
        EnumProperty("OuterKeywordInLinks", outerKeywordInLinks_, TacSkipKeywordMode::skDontCare, SkipKeywordModeNames),
        EnumProperty("InnerKeywordInLinks", innerKeywordInLinks_, TacSkipKeywordMode::skDontCare, SkipKeywordModeNames),
        EnumProperty("AsKeywordInExpressionAlias", asKeywordInExpressionAlias_, TacSkipKeywordMode::skDontCare,
                     SkipKeywordModeNames),
        EnumProperty("AsKeywordInObjectAlias", asKeywordInObjectAlias_, TacSkipKeywordMode::skDontCare,
                     SkipKeywordModeNames),
        BoolProperty("ParenthesizeANDGroups", parenthesizeANDGroups_, true),
        BoolProperty("ParenthesizeSingleCriterion", parenthesizeSingleCriterion_, false)};
}

void TSQLBuilder::SetRightMargin(int value) {
    if (rightMargin_ != value) {
        rightMargin_ = value;
        lineWidth_ = LineWidthFor(value);
        Changed();
    }
}

// The pending space must come out before the text it precedes. The call through the member pointer
// is still virtual, so a derived builder receives the piece in its own override.
void TSQLBuilder::AppendThrough(void (TSQLBuilder::*write)(const std::u16string&), const std::u16string& text) {
    FlushPendingSpace();
    (this->*write)(text);
    atLineStart_ = false;
}

void TSQLBuilder::AppendKeyword(const std::u16string& text) {
    switch (keywordFormat_) {
    case TacKeywordFormat::akfUpperCase: AppendThrough(&TSQLBuilder::WriteKeyword, WideUpperCase(text)); break;
    case TacKeywordFormat::akfLowerCase: AppendThrough(&TSQLBuilder::WriteKeyword, WideLowerCase(text)); break;
    // The text goes out exactly as the caller spelled it; no capital is made here.
    case TacKeywordFormat::akfFirstUpper: AppendThrough(&TSQLBuilder::WriteKeyword, text); break;
    }
}

void TSQLBuilder::AppendFunctionName(const std::u16string& text) {
    AppendThrough(&TSQLBuilder::WriteFunctionName, text);
}
void TSQLBuilder::AppendIdentifier(const std::u16string& text) { AppendThrough(&TSQLBuilder::WriteIdentifier, text); }
void TSQLBuilder::AppendSymbol(const std::u16string& text) { AppendThrough(&TSQLBuilder::WriteSymbol, text); }
void TSQLBuilder::AppendNumber(const std::u16string& text) { AppendThrough(&TSQLBuilder::WriteNumber, text); }
void TSQLBuilder::AppendString(const std::u16string& text) { AppendThrough(&TSQLBuilder::WriteString, text); }

void TSQLBuilder::AppendKeywordAndSpace(const std::u16string& text, int level) {
    AppendKeyword(text);
    RequestSpace(level);
}

// Several requests merge into one space. After levels 5 and 2 the space has level 2, and a further
// request with -1 makes it unbreakable, since -1 is the lowest.
void TSQLBuilder::RequestSpace(int level) {
    if (!spacePending_) {
        spacePending_ = true;
        pendingSpaceLevel_ = level;
    } else if (level < pendingSpaceLevel_) {
        pendingSpaceLevel_ = level;
    }
}

void TSQLBuilder::FlushPendingSpace() {
    if (spacePending_) {
        // The flag is cleared before the write because the base WriteSpace goes through
        // AppendSymbol, which calls this method again; otherwise the calls would never end.
        spacePending_ = false;
        WriteSpace(pendingSpaceLevel_);
    }
}

void TSQLBuilder::NewLine() {
    if (!atLineStart_) {
        WriteLineBreak();
        WriteIndentation();
    }
    // Set after the break is written, because the base WriteLineBreak goes through AppendThrough,
    // which clears the flag. Repeated calls therefore give one break, not blank lines.
    atLineStart_ = true;
    spacePending_ = false;
}

void TSQLBuilder::NewLineOrSpace(bool newLine, int level) {
    if (newLine) {
        NewLine();
    } else {
        RequestSpace(level);
    }
}

void TSQLBuilder::AppendBreakPoint(int level) { WriteBreakPoint(level); }

void TSQLBuilder::Clear() {
    ClearText();
    // The stack is emptied before WriteIndentation, so the new text starts at column 0 even if
    // blocks were left open.
    indentTop_ = -1;
    WriteIndentation();
    atLineStart_ = true;
    spacePending_ = false;
    pendingSpaceLevel_ = INT_MAX;
}

// A space that is still pending is not written, so a trailing request leaves no blank at the end
// of the text.
void TSQLBuilder::Flush() { FlushLayout(); }

// Goes straight to the text, past the element queue and the line-start flag. That suits layout and
// indentation; pieces from nodes belong in the Append calls.
void TSQLBuilder::WriteText(const std::u16string& text) { text_ += text; }

double TSQLBuilder::GetCurrentIndent() const { return indentTop_ < 0 ? 0 : indentStack_[indentTop_]; }

void TSQLBuilder::WriteIndentation() {
    const double indent = GetCurrentIndent();
    if (indent > 0) {
        // Rounds up to whole spaces, so an indent of 2.5 with a space of width 1 gives 3.
        const auto spaces = static_cast<std::size_t>(std::ceil(indent / GetTextWidth(u" ")));
        WriteText(std::u16string(spaces, u' '));
    }
}

double TSQLBuilder::GetTextWidth(const std::u16string& text) const { return static_cast<double>(text.size()); }

void TSQLBuilder::BeginBlock(double indent) { PushIndent(indent); }
void TSQLBuilder::EndBlock() { PopIndent(); }

void TSQLBuilder::DoBeginBuildSQLForNode(TastNode* node) {
    if (OnBeginBuildSQLForNode) {
        OnBeginBuildSQLForNode(this, node);
    }
}

void TSQLBuilder::DoEndBuildSQLForNode(TastNode* node) {
    if (OnEndBuildSQLForNode) {
        OnEndBuildSQLForNode(this, node);
    }
}

// Entries hold the total indent, not the step: blocks of 4 and then 2 give 4 and 6. The enclosing
// indent is read before the top moves, since afterwards it would come from the new slot.
void TSQLBuilder::PushIndent(double indent) {
    const double enclosing = GetCurrentIndent();
    ++indentTop_;
    if (static_cast<std::size_t>(indentTop_) >= indentStack_.size()) {
        indentStack_.resize(indentTop_ + 10);
    }
    indentStack_[indentTop_] = indentTop_ == 0 ? indent : enclosing + indent;
}

// Closing more blocks than were opened leaves the stack empty rather than reading outside it.
void TSQLBuilder::PopIndent() {
    if (indentTop_ >= 0) {
        --indentTop_;
    }
}

void TSQLBuilder::ClearText() { text_.clear(); }
void TSQLBuilder::WriteSpace(int /*level*/) { AppendSymbol(u" "); }
void TSQLBuilder::WriteLineBreak() { AppendSymbol(lineBreakText_); }
void TSQLBuilder::WriteKeyword(const std::u16string& text) { text_ += text; }
void TSQLBuilder::WriteFunctionName(const std::u16string& text) { text_ += text; }
void TSQLBuilder::WriteIdentifier(const std::u16string& text) { text_ += text; }
void TSQLBuilder::WriteSymbol(const std::u16string& text) { text_ += text; }
void TSQLBuilder::WriteNumber(const std::u16string& text) { text_ += text; }
void TSQLBuilder::WriteString(const std::u16string& text) { text_ += text; }

// Only recorded here; the indent changes when layout reaches the element, so a line broken before
// the block opens keeps the outer indent.
void TSQLBuilderPiped::BeginBlock(double indent) {
    elements_.push_back({TSQLBuilderElement::ekBeginBlock, 0, indent, 0, {}, {}});
}

void TSQLBuilderPiped::EndBlock() { elements_.push_back({TSQLBuilderElement::ekEndBlock, 0, 0, 0, {}, {}}); }

// The width always comes from the first text, even when the second is the one written, so line
// breaking follows the measured form.
void TSQLBuilderPiped::AddTextElement(const std::u16string& text, const std::u16string& writeText) {
    elements_.push_back(
        {TSQLBuilderElement::ekText, 0, 0, GetTextWidth(text), text, writeText.empty() ? text : writeText});
}

void TSQLBuilderPiped::ClearText() {
    TSQLBuilder::ClearText();
    elements_.clear();
}

void TSQLBuilderPiped::WriteSpace(int level) {
    elements_.push_back({TSQLBuilderElement::ekSpace, level, 0, GetTextWidth(u" "), {}, u" "});
}

// Layout empties the queue first, which keeps the text in order and applies the line's block
// changes before NewLine writes the next indentation.
void TSQLBuilderPiped::WriteLineBreak() {
    LayoutElements();
    WriteText(lineBreakText_);
}

void TSQLBuilderPiped::WriteBreakPoint(int level) {
    elements_.push_back({TSQLBuilderElement::ekBreakPoint, level, 0, 0, {}, {}});
}

// Each pass fills one line: the walk scores every place where the line may break until the line would
// pass the margin, and the line is broken at the best place met. A place scores higher the lower its level
// and, for levels above 0, the nearer it is to the margin; of equal scores the later place wins.
void TSQLBuilderPiped::LayoutElements() {
    while (!elements_.empty()) {
        // The indentation of this line is already in the text, so measuring starts behind it.
        double column = GetCurrentIndent();
        std::ptrdiff_t candidate = -1;
        double candidateScore = 0;
        bool overflowed = false;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            const TSQLBuilderElement& element = elements_[i];
            const bool breakable = (element.Kind == TSQLBuilderElement::ekSpace && element.Level != -1) ||
                                   element.Kind == TSQLBuilderElement::ekBreakPoint;
            if (breakable) {
                const double room = LineWidth() - column;
                // With 40 columns of room, level 1 scores 100 - 40 = 60; with 5 the factor is 10.5
                // and the score 89.5. Adding 10 near the margin keeps levels apart there: level 3
                // with room 5 gets only 68.5. Level 0 scores 100 everywhere.
                const double factor = room >= 10 ? room : room / 10 + 10;
                const double score = 100 - element.Level * factor;
                if (candidate < 0 || score >= candidateScore) {
                    candidate = static_cast<std::ptrdiff_t>(i);
                    candidateScore = score;
                }
            }
            // Tested after scoring, so a space that itself crosses the margin can still be the
            // break. Text that fills exactly 80 of 80 columns thus stays whole, because the space
            // behind it is dropped.
            if (column + element.Width > LineWidth()) {
                overflowed = true;
                break;
            }
            column += element.Width;
        }
        // What is left fits on the line, so the places met are discarded; with -1 the pass writes
        // all remaining elements and ends.
        if (!overflowed) {
            candidate = -1;
        }
        const std::size_t stop = candidate < 0 ? elements_.size() : static_cast<std::size_t>(candidate);
        for (std::size_t i = 0; i < stop; ++i) {
            const TSQLBuilderElement& element = elements_.front();
            switch (element.Kind) {
            case TSQLBuilderElement::ekText:
            case TSQLBuilderElement::ekSpace: WriteText(element.Text); break;
            case TSQLBuilderElement::ekBreakPoint: break;
            // Blocks passed on the way change the indent stack now, so the indentation after the
            // break counts those opened or closed before it.
            case TSQLBuilderElement::ekBeginBlock: PushIndent(element.Indent); break;
            case TSQLBuilderElement::ekEndBlock: PopIndent(); break;
            }
            elements_.pop_front();
        }
        if (candidate < 0) {
            return;
        }
        // The chosen space or break point is removed unwritten, leaving no blank at the line's
        // end. It also means each broken line consumes at least one element, so the loop ends.
        elements_.pop_front();
        WriteText(lineBreakText_);
        WriteIndentation();
    }
}

// Forced breaks become a space, and since pushing and popping indents does nothing in this class,
// the stack stays empty and no indentation follows.
TSQLBuilderFast::TSQLBuilderFast(TacUpdatablePersistent* owner) : TSQLBuilder(owner) { lineBreakText_.assign(1, u' '); }

} // namespace velmar

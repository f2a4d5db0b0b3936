#pragma once

#include "querybuilder/DisplaySettings.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacLink;
class TacQueryBuilder;

struct TacPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TacPoint&) const = default;
};

// The four points of a link line: on the left window's edge, 16 pixels out from it, 16 pixels out from the
// right window's edge, on that edge.
using TacQueryBuilderPointArray = std::array<TacPoint, 4>;

// What a link painter draws on: lines and outlines take the pen, shapes are filled with the brush.
class IacLinkCanvas {
public:
    virtual ~IacLinkCanvas() = default;
    virtual void SetPen(TacColor colour, int width) = 0;
    // None leaves shapes unfilled.
    virtual void SetBrush(TacColor colour) = 0;
    virtual void Polyline(const std::vector<TacPoint>& points) = 0;
    virtual void Polygon(const std::vector<TacPoint>& points) = 0;
    virtual void Rectangle(int x, int y, int width, int height) = 0;
    virtual void Ellipse(int x, int y, int width, int height) = 0;
    // The text centred in the box, in the pen's colour.
    virtual void Text(int x, int y, int width, int height, const std::u16string& text) = 0;
};

// Draws a link line and the marks that show its outer joins and cardinality; the builder owns one, and its
// links draw through it. A change of a colour or style has the builder apply its settings again, which
// repaints the links, while the builder's controls exist.
class TacQueryBuilderLinkPainter {
public:
    explicit TacQueryBuilderLinkPainter(TacQueryBuilder* builder) : builder_(builder) {}
    virtual ~TacQueryBuilderLinkPainter() = default;
    TacQueryBuilderLinkPainter(const TacQueryBuilderLinkPainter&) = delete;
    TacQueryBuilderLinkPainter& operator=(const TacQueryBuilderLinkPainter&) = delete;

    virtual std::string ClassName() const = 0;
    virtual std::string GetStyleName() const = 0;
    // leftEndOnRight: the line leaves the left window at its right edge; rightEndOnRight likewise for the
    // right window.
    virtual void Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points, bool focused,
                       bool leftEndOnRight, bool rightEndOnRight, const TacLink& link) const = 0;

    TacQueryBuilder* QueryBuilder() const { return builder_; }
    TacColor MarkColor() const { return markColor_; }
    void SetMarkColor(TacColor value) { SetProperty(markColor_, value); }
    TacColor MarkColorFocused() const { return markColorFocused_; }
    void SetMarkColorFocused(TacColor value) { SetProperty(markColorFocused_, value); }

protected:
    template <class Value>
    void SetProperty(Value& field, const Value& value) {
        if (field == value) return;
        field = value;
        Changed();
    }
    // The line through the points, two pixels wide when focused.
    static void DrawPolyline(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points, TacColor colour,
                             bool focused);
    // At the middle of the line: a box towards each end whose rows are all kept, and a diamond. direction is
    // +1 when the right end lies right of the left end, else -1.
    static void DrawJoinDiamond(IacLinkCanvas& canvas, TacPoint middle, int direction, const TacLink& link);

private:
    void Changed();

    TacQueryBuilder* builder_;
    TacColor markColor_ = 0xF0F0F0;
    TacColor markColorFocused_ = 0xA0A0A0;
};

// Round and triangular marks on the window edges: a triangle at an end whose rows are all kept, else a circle.
class TacQueryBuilderLinkPainterSimple : public TacQueryBuilderLinkPainter {
public:
    using TacQueryBuilderLinkPainter::TacQueryBuilderLinkPainter;
    std::string ClassName() const override { return "TacQueryBuilderLinkPainterSimple"; }
    std::string GetStyleName() const override { return "Simple"; }
    void Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;

    TacColor LinkColor() const { return linkColor_; }
    void SetLinkColor(TacColor value) { SetProperty(linkColor_, value); }
    TacColor LinkShapesColor() const { return linkShapesColor_; }
    void SetLinkShapesColor(TacColor value) { SetProperty(linkShapesColor_, value); }

private:
    TacColor linkColor_ = 0x000000;
    TacColor linkShapesColor_ = 0xFFFFFF;
};

// A diamond in the middle of the line with a box towards each end whose rows are all kept; no cardinality.
class TacQueryBuilderLinkPainterMSSQL : public TacQueryBuilderLinkPainter {
public:
    using TacQueryBuilderLinkPainter::TacQueryBuilderLinkPainter;
    std::string ClassName() const override { return "TacQueryBuilderLinkPainterMSSQL"; }
    std::string GetStyleName() const override { return "MS SQL Style"; }
    void Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;

    TacColor LinkColor() const { return linkColor_; }
    void SetLinkColor(TacColor value) { SetProperty(linkColor_, value); }
    TacColor LinkColorFocused() const { return linkColorFocused_; }
    void SetLinkColorFocused(TacColor value) { SetProperty(linkColorFocused_, value); }
    TacColor LinkBorderColor() const { return linkBorderColor_; }
    void SetLinkBorderColor(TacColor value) { SetProperty(linkBorderColor_, value); }

private:
    TacColor linkColor_ = 0x000000;
    TacColor linkColorFocused_ = 0xA0A0A0;
    TacColor linkBorderColor_ = 0x000000;
};

enum class TacMarkStyle { msAccess, msEnterpriseManager };

// Cardinality glyphs over thick stubs, and an arrowhead pointing into the window whose rows are not all kept.
class TacQueryBuilderLinkPainterAccess : public TacQueryBuilderLinkPainter {
public:
    using TacQueryBuilderLinkPainter::TacQueryBuilderLinkPainter;
    std::string ClassName() const override { return "TacQueryBuilderLinkPainterAccess"; }
    std::string GetStyleName() const override { return "Access Style"; }
    void Paint(IacLinkCanvas& canvas, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;

    TacMarkStyle MarkStyle() const { return markStyle_; }
    void SetMarkStyle(TacMarkStyle value) { SetProperty(markStyle_, value); }
    TacColor LinkColor() const { return linkColor_; }
    void SetLinkColor(TacColor value) { SetProperty(linkColor_, value); }

private:
    TacMarkStyle markStyle_ = TacMarkStyle::msAccess;
    TacColor linkColor_ = 0x000000;
};

// The painter classes by class name, in the order they were added.
class TacQueryBuilderLinkPainters {
public:
    using TFactory = std::function<std::unique_ptr<TacQueryBuilderLinkPainter>(TacQueryBuilder* builder)>;

    void Add(std::string className, TFactory factory);
    // A painter of the first class of that name (case counts), for the builder; an Access-style painter when
    // none matches.
    std::unique_ptr<TacQueryBuilderLinkPainter> CreatePainter(const std::string& className,
                                                              TacQueryBuilder* builder) const;

private:
    struct TEntry {
        std::string ClassName;
        TFactory Factory;
    };
    std::vector<TEntry> entries_;
};

// The registry of the three styles.
TacQueryBuilderLinkPainters& LinkPainters();
// The Access-style painter, without a builder, that draws the links of a builder that has no painter.
const TacQueryBuilderLinkPainter& DefaultLinkPainter();

} // namespace velmar

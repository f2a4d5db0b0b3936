#pragma once

#include <QColor>
#include <QPoint>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPainter;

namespace velmar {

class TacLink;

// The four points of a link line: on the left window's edge, 16 pixels out from it, 16 pixels out from the
// right window's edge, on that edge.
using TacQueryBuilderPointArray = std::array<QPoint, 4>;

// Draws a link line and the marks that show its outer joins and cardinality; one object per style.
class TacQueryBuilderLinkPainter {
public:
    virtual ~TacQueryBuilderLinkPainter() = default;
    // leftEndOnRight: the line leaves the left window at its right edge; rightEndOnRight likewise for the
    // right window.
    virtual void Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
                       bool rightEndOnRight, const TacLink& link) const = 0;
    virtual QString GetStyleName() const = 0;

    QColor MarkColor = QColor(240, 240, 240);
    QColor MarkColorFocused = QColor(160, 160, 160);

protected:
    // The line through the points, two pixels wide when focused.
    static void DrawPolyline(QPainter& painter, const TacQueryBuilderPointArray& points, const QColor& colour,
                             bool focused);
    // At the middle of the line: a box towards each end whose rows are all kept, and a diamond. direction is
    // +1 when the right end lies right of the left end, else -1.
    static void DrawJoinDiamond(QPainter& painter, QPoint middle, int direction, const TacLink& link);
};

// Round and triangular marks on the window edges: a triangle at an end whose rows are all kept, else a circle.
class TacQueryBuilderLinkPainterSimple : public TacQueryBuilderLinkPainter {
public:
    void Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;
    QString GetStyleName() const override { return QStringLiteral("Simple"); }

    QColor LinkColor = Qt::black;
    QColor LinkShapesColor = Qt::white;
};

// A diamond in the middle of the line with a box towards each end whose rows are all kept; no cardinality.
class TacQueryBuilderLinkPainterMSSQL : public TacQueryBuilderLinkPainter {
public:
    void Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;
    QString GetStyleName() const override { return QStringLiteral("MS SQL Style"); }

    QColor LinkColor = Qt::black;
    QColor LinkColorFocused = QColor(160, 160, 160);
    QColor LinkBorderColor = Qt::black;
};

enum class TacMarkStyle { msAccess, msEnterpriseManager };

// Cardinality glyphs over thick stubs, and an arrowhead pointing into the window whose rows are not all kept.
class TacQueryBuilderLinkPainterAccess : public TacQueryBuilderLinkPainter {
public:
    void Paint(QPainter& painter, const TacQueryBuilderPointArray& points, bool focused, bool leftEndOnRight,
               bool rightEndOnRight, const TacLink& link) const override;
    QString GetStyleName() const override { return QStringLiteral("Access Style"); }

    TacMarkStyle MarkStyle = TacMarkStyle::msAccess;
    QColor LinkColor = Qt::black;
};

// The painter classes by class name, in the order they were added.
class TacQueryBuilderLinkPainters {
public:
    using TFactory = std::function<std::unique_ptr<TacQueryBuilderLinkPainter>()>;

    void Add(std::string className, TFactory factory);
    // The first class of that name (case counts); an Access-style painter when none matches.
    std::unique_ptr<TacQueryBuilderLinkPainter> CreatePainter(const std::string& className) const;

private:
    struct TEntry {
        std::string ClassName;
        TFactory Factory;
    };
    std::vector<TEntry> entries_;
};

// The registry of the three styles.
const TacQueryBuilderLinkPainters& LinkPainters();

} // namespace velmar

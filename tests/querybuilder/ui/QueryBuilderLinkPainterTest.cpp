/*
 * Checks that link painters are found by class name and that each draws a link's line where and in
 * the colour expected. The fixture loads a query with one join, and its paint helper renders that
 * link onto a small off-screen image. The tests then read single pixels, so the fixed points and
 * the sampled coordinates must change together.
 */
#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Link.h"
#include "querybuilder/LinkPainter.h"
#include "querybuilder/ui/LinkCanvas.h"
#include "ui/TestApplication.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

TEST(LinkPainterRegistryTest, AClassNameGivesItsStyleAndAnUnknownOneTheAccessStyle) {
    // The fourth name differs from the first only in letter case and still falls back, so lookup
    // is case-sensitive.
    const struct {
        const char* ClassName;
        const char* StyleName;
    } cases[] = {{"TacQueryBuilderLinkPainterSimple", "Simple"},
                 {"TacQueryBuilderLinkPainterMSSQL", "MS SQL Style"},
                 {"TacQueryBuilderLinkPainterAccess", "Access Style"},
                 {"tacquerybuilderlinkpaintersimple", "Access Style"},
                 {"", "Access Style"}};
    for (const auto& test : cases)
        EXPECT_EQ(LinkPainters().CreatePainter(test.ClassName, nullptr)->GetStyleName(), test.StyleName)
            << test.ClassName;
}

// Each style draws its line through the four points in its link colour, and nothing far from it.
class LinkPainterTest : public DatasourceTestBase {
protected:
    LinkPainterTest() {
        TestApplication();
        Load(u"SELECT ORDERS.ZIP FROM ORDERS LEFT JOIN sales.ITEMS ON ORDERS.ID = sales.ITEMS.ID");
    }

    QImage Paint(const TacQueryBuilderLinkPainter& painter, bool focused) {
        QImage image(200, 100, QImage::Format_RGB32);
        // A new QImage holds uninitialised pixels, so without this fill the white check would read
        // garbage.
        image.fill(Qt::white);
        QPainter qpainter(&image);
        TacLinkCanvas canvas(qpainter);
        painter.Paint(canvas, points, focused, true, false, Block().DatasourceGroup().GetLink(0));
        return image;
    }

    // The middle segment falls 40 over 128 pixels, so at x = 68 the line is at y = 30 + 32 * 40 /
    // 128 = 40.
    const TacQueryBuilderPointArray points{{{20, 30}, {36, 30}, {164, 70}, {180, 70}}};
};

TEST_F(LinkPainterTest, EveryStyleDrawsTheLineThroughThePoints) {
    ASSERT_TRUE(Block().DatasourceGroup().GetLink(0).LeftOuter());
    for (const char* name :
         {"TacQueryBuilderLinkPainterSimple", "TacQueryBuilderLinkPainterMSSQL", "TacQueryBuilderLinkPainterAccess"}) {
        const auto painter = LinkPainters().CreatePainter(name, &builder);
        for (const bool focused : {false, true}) {
            const QImage image = Paint(*painter, focused);
            EXPECT_EQ(image.pixelColor(28, 30), Qt::black) << name;
            EXPECT_EQ(image.pixelColor(172, 70), Qt::black) << name;
            // Halfway along the sloped segment, away from the marks in the middle.
            EXPECT_EQ(image.pixelColor(68, 40), Qt::black) << name;
            // At x = 100 the line is at y = 50, 40 pixels below this sample.
            EXPECT_EQ(image.pixelColor(100, 10), Qt::white) << name;
        }
    }
}

TEST_F(LinkPainterTest, APainterDrawsInTheColoursItIsGiven) {
    TacQueryBuilderLinkPainterMSSQL painter(&builder);
    // Red is the high byte here, as 0xRRGGBB.
    painter.SetLinkColor(0xFF0000);
    const QImage image = Paint(painter, false);
    EXPECT_EQ(image.pixelColor(28, 30), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(68, 40), QColor(Qt::red));
}

} // namespace
} // namespace velmar::test

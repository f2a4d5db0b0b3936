/*
 * Checks how an image name becomes an icon: QueryBuilderImage maps four fixed names to standard
 * icons of the style, and QueryBuilderImages loads picture files by path. Icons are compared by
 * what they draw.
 */
#include "querybuilder/ui/DisplaySettings.h"
#include "ui/TestApplication.h"

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmar::test {
namespace {

// QIcon has no equality operator, so two icons count as equal when their 16 by 16 renderings match
// pixel by pixel.
QImage Drawn(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

TEST(QueryBuilderImageTest, TheBuildersNamesAreTheStylesIcons) {
    TestApplication();
    const QStyle& style = *QApplication::style();
    for (const auto& [name, pixmap] :
         {std::pair("table", QStyle::SP_FileDialogDetailedView), std::pair("view", QStyle::SP_FileDialogContentsView),
          std::pair("database", QStyle::SP_DriveHDIcon), std::pair("field", QStyle::SP_FileIcon)}) {
        const QIcon icon = QueryBuilderImage(name, style);
        // Checked first, because two null icons would both draw a null image and compare as equal.
        ASSERT_FALSE(icon.isNull()) << name;
        EXPECT_EQ(Drawn(icon), Drawn(style.standardIcon(pixmap))) << name;
    }
    EXPECT_TRUE(QueryBuilderImage("", style).isNull());
    EXPECT_TRUE(QueryBuilderImage("no such icon anywhere", style).isNull());
}

TEST(QueryBuilderImageTest, APathNamesAPictureFile) {
    TestApplication();
    QTemporaryDir folder;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString path = folder.filePath("red.png");
    ASSERT_TRUE(picture.save(path));
    const std::vector<QIcon> icons =
        QueryBuilderImages({path.toStdString(), (path + ".missing").toStdString()}, *QApplication::style());
    // The missing file keeps its place with an icon that draws nothing, so the indexes of other
    // pictures do not shift.
    ASSERT_EQ(icons.size(), 2U);
    EXPECT_EQ(Drawn(icons[0]).pixelColor(8, 8), QColor(Qt::red));
    EXPECT_TRUE(Drawn(icons[1]).isNull());
}

} // namespace
} // namespace velmar::test

/*
 * Builds and maintains the page panel of one union sub-query: the work area stretches, while the
 * columns pane below keeps the height the splitter gives it. Showing the panel also raises it,
 * fits it to the page and realigns the page's union bar. It reports geometry between the page, the
 * work area's viewport and the canvas, so that the bar and the diagram can take account of each
 * other. After removal from its parent there is no page, and the methods that need one do nothing
 * or return an empty area.
 */
#include "querybuilder/ui/UnionSubQueryTabSheet.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/QueryBuilderWorkArea.h"
#include "querybuilder/ui/QueryTabSheet.h"
#include "querybuilder/ui/Splitter.h"
#include "querybuilder/ui/UnionNavBar.h"

#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {

// The initializers run in the order the members are declared, and the work area needs its panel as
// parent, so workAreaPanel_ must stay declared before workArea_.
TacUnionSubQueryTabSheet::TacUnionSubQueryTabSheet(TacUnionSubQuery& unionSubQuery, TacQueryTabSheet& page,
                                                   int builderHeight)
    : TacPanel(&page), unionSubQuery_(unionSubQuery), workAreaPanel_(new TacPanel(this)),
      workArea_(new TacQueryBuilderWorkArea(unionSubQuery.QueryBuilder(), unionSubQuery, workAreaPanel_)),
      splitter_(new TacSplitter(this)), columnsPane_(new TacPanel(this)) {
    setObjectName(QStringLiteral("UnionSubQueryTabSheet"));
    hide();
    workAreaPanel_->setObjectName(QStringLiteral("WorkAreaPanel"));
    workArea_->setObjectName(QStringLiteral("WorkArea"));
    auto* areaLayout = new QVBoxLayout(workAreaPanel_);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->addWidget(workArea_);

    columnsPane_->setObjectName(QStringLiteral("ColumnsPane"));
    auto* gridLayout = new QVBoxLayout(columnsPane_);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    splitter_->AttachBottom(columnsPane_);
    const int preset = unionSubQuery.QueryBuilder().DefColumnsPaneHeight();
    // A preset height is capped at six eighths of the builder's height, and 0 means three eighths.
    // At a height of 800, a preset of 700 becomes 600 and no preset gives 300.
    splitter_->SetPanelSize(preset != 0 ? std::min(preset, builderHeight * 6 / 8) : builderHeight * 3 / 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(workAreaPanel_, 1);
    layout->addWidget(splitter_);
    layout->addWidget(columnsPane_);
    setGeometry(page.rect());
}

TacQueryTabSheet* TacUnionSubQueryTabSheet::Page() const { return dynamic_cast<TacQueryTabSheet*>(parentWidget()); }

// Adding the grid to the layout also makes the columns pane its parent.
void TacUnionSubQueryTabSheet::SetGrid(QWidget& grid) { columnsPane_->layout()->addWidget(&grid); }

QWidget& TacUnionSubQueryTabSheet::Canvas() const { return *workArea_->Canvas(); }

int TacUnionSubQueryTabSheet::WorkAreaClientWidth() { return workArea_->viewport()->width(); }

// The part of the canvas that the union bar lies over, in canvas coordinates; empty when the bar
// is hidden or the panel has no page.
TacDiagramRect TacUnionSubQueryTabSheet::CoveredArea() {
    TacQueryTabSheet* page = Page();
    if (page == nullptr || page->UnionNavBar().isHidden()) return {};
    const QWidget& bar = page->UnionNavBar();
    // The bar's position is relative to the page, and mapFrom needs the page to be an ancestor of
    // the canvas.
    const QPoint corner = Canvas().mapFrom(page, bar.pos());
    return {corner.x(), corner.y(), bar.width(), bar.height()};
}

// The widget has to be an ancestor of the viewport, as mapTo requires.
QRect TacUnionSubQueryTabSheet::GetWorkAreaRect(const QWidget& widget) const {
    const QWidget& client = *workArea_->viewport();
    QRect area = client.rect();
    // Room for a hidden scroll bar too, so that the union bar does not jump when one appears.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // A shown scroll bar has already narrowed the viewport. With an extent of 16, a viewport 500
    // wide without the bar gives 484, the same as when the bar takes its 16 pixels. isVisibleTo
    // asks about the bar within the work area, even while the whole panel is hidden.
    if (!workArea_->verticalScrollBar()->isVisibleTo(workArea_)) area.setRight(area.right() - scrollBar);
    if (!workArea_->horizontalScrollBar()->isVisibleTo(workArea_)) area.setBottom(area.bottom() - scrollBar);
    return area.translated(client.mapTo(&widget, QPoint(0, 0)));
}

void TacUnionSubQueryTabSheet::SetVisible(bool visible) {
    setVisible(visible);
    // Hiding needs no layout; only a panel being shown is raised and fitted.
    if (!visible) return;
    raise();
    // The panel is in no layout of the page here, so it takes the page's present size itself.
    // During destruction the page is left alone.
    if (TacQueryTabSheet* page = Page(); page != nullptr && !destroying_) {
        setGeometry(page->rect());
        page->RealignUnionBar();
    }
}

void TacUnionSubQueryTabSheet::UpdateControl(TacQueryBuilderControlOwner&) {
    TacQueryTabSheet* page = Page();
    if (page == nullptr) return;
    TacQueryBuilder& builder = unionSubQuery_.QueryBuilder();
    // The splitter goes with the pane, or it would be left with nothing to resize.
    columnsPane_->setVisible(builder.ColumnsPaneVisible());
    splitter_->setVisible(builder.ColumnsPaneVisible());
    // Each side has its own border only while the matching tree is not visible.
    SetLeftBorder(!builder.TreeOptions().TreeVisible());
    SetRightBorder(!builder.TreeOptionsMetadata().TreeVisible());
    SetBorderWidth(builder.BorderWidth());
    // The splitter is at least as thick as the border: a height of 3 with a border of 5 gives 5.
    splitter_->SetThickness(std::max(builder.SplitterHeight(), builder.BorderWidth()));
    workAreaPanel_->ApplyBorderStyle(builder.BorderStyle(), builder.BorderColor());
    columnsPane_->ApplyBorderStyle(builder.BorderStyle(), builder.BorderColor());
    // Only the active panel is shown again, which also refits it and realigns the union bar; an
    // inactive one is not hidden here.
    if (unionSubQuery_.ParentSubQuery() != nullptr &&
        unionSubQuery_.ParentSubQuery()->ActiveUnionSubQuery() == &unionSubQuery_)
        SetVisible(true);
    workArea_->update();
}

} // namespace velmar

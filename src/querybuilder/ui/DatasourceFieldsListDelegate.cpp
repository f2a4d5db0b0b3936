/*
 * Paints a fields-list row in steps: the background, the check box, then the cells that
 * TacFieldsListRowLayout places for the row's field. The layout is given a function that measures
 * text in Qt fonts and the width of the key icon. What was drawn is also stored by row in
 * painted_, which PaintedCells reads back.
 */
#include "querybuilder/ui/DatasourceFieldsListDelegate.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/FieldsListOptions.h"
#include "querybuilder/FieldsListRowLayout.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace velmar {

TacDatasourceFieldsListDelegate::TacDatasourceFieldsListDelegate(TacQueryBuilderDatasourceFieldsList& list)
    : QStyledItemDelegate(&list), list_(list) {}

void TacDatasourceFieldsListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QStyle* style = list_.style();
    const bool selected = (item.state & QStyle::State_Selected) != 0;
    const QPalette& colours = item.palette;
    // The matching restore undoes the clip, font and pen set below, so they do not carry over into
    // the next row.
    painter->save();
    painter->fillRect(item.rect, colours.brush(selected ? QPalette::Highlight : QPalette::Base));

    // The check box is drawn from a copy, because item must keep its own rectangle and its focus
    // flag for the cells below.
    QStyleOptionViewItem box = item;
    box.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, &list_);
    box.state = box.state & ~QStyle::State_HasFocus;
    box.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, &list_);

    const QFont& listFont = list_.font();
    const QIcon keyIcon = list_.KeyIcon();
    const int iconSide = keyIcon.isNull() ? 0 : keyIcon.actualSize(QSize(16, 16)).width();
    const TacFieldsListRowLayout layout(
        list_.Window().Datasource().QueryBuilder(),
        [&listFont](const std::u16string& text, const TacFont& font) {
            return QFontMetrics(ToQFont(font, listFont)).horizontalAdvance(QString::fromStdU16String(text));
        },
        iconSide);
    // Cell positions count from this origin. For a box whose last pixel is 17 and a margin of 2 it
    // is 17 + 1 + 2 + 1 = 21.
    const int origin = box.rect.right() + 1 + style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, &list_) + 1;
    std::vector<TacPaintedFieldsListCell> cells;
    for (const TacFieldsListCell& cell : layout.Cells(list_.RowField(index.row()))) {
        const QRect rect(origin + cell.Left, item.rect.top(), cell.Width, item.rect.height());
        TacPaintedFieldsListCell painted;
        painted.Rect = rect;
        painter->setClipRect(rect.intersected(item.rect));
        // The mark column is recognised by the address of its options object, not by its contents.
        if (cell.Column == &list_.Window().Datasource().QueryBuilder().FieldsListOptions().MarkColumnOptions()) {
            if ((item.state & QStyle::State_HasFocus) != 0) painter->fillRect(rect, colours.brush(QPalette::Highlight));
            if (!cell.Icon.empty() && !keyIcon.isNull()) {
                // The image is centred in the row: 16 high in a row of 20, it starts (20 - 16) / 2
                // = 2 below the top.
                const QSize size = keyIcon.actualSize(QSize(16, 16));
                keyIcon.paint(
                    painter,
                    QRect(QPoint(origin + cell.IconLeft, rect.top() + (rect.height() - size.height()) / 2), size));
                painted.Image = keyIcon;
            }
        } else {
            painted.Text = QString::fromStdU16String(cell.Text);
            painted.Font = ToQFont(cell.Font, listFont);
            // A selected row ignores the cell's own colour, to stay readable on the highlight.
            painted.Color = selected ? colours.color(QPalette::HighlightedText)
                                     : ToQColor(cell.Font.Color, colours.color(QPalette::Text));
            painter->setFont(painted.Font);
            painter->setPen(painted.Color);
            // The width reaches the cell's last pixel: with origin 21, TextLeft 3 and right edge
            // 60 it is 60 - 21 - 3 + 1 = 37.
            painter->drawText(
                QRect(origin + cell.TextLeft, rect.top(), rect.right() - origin - cell.TextLeft + 1, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, painted.Text);
        }
        cells.push_back(std::move(painted));
    }
    painter->restore();
    // Grows to the highest row painted so far; painting row 5 first makes six entries, of which
    // rows 0 to 4 are empty.
    if (painted_.size() <= static_cast<std::size_t>(index.row()))
        painted_.resize(static_cast<std::size_t>(index.row()) + 1);
    painted_[static_cast<std::size_t>(index.row())] = std::move(cells);
}

// A row outside the stored range gives a shared empty list. A later paint can replace or move the
// cells, so the reference should not be kept across one.
const std::vector<TacPaintedFieldsListCell>& TacDatasourceFieldsListDelegate::PaintedCells(int row) const {
    static const std::vector<TacPaintedFieldsListCell> none;
    return row >= 0 && static_cast<std::size_t>(row) < painted_.size() ? painted_[static_cast<std::size_t>(row)] : none;
}

} // namespace velmar

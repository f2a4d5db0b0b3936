#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

#include <vector>

namespace velmar {

class TacQueryBuilderDatasourceFieldsList;

// A column of a fields-list row as it was last painted, in the list's viewport coordinates.
struct TacPaintedFieldsListCell {
    QRect Rect;
    QString Text;
    QFont Font;
    QColor Color;
    // The key mark's image drawn in the cell; null for none.
    QIcon Image;
};

// Draws a fields-list row: the check box, then the columns the builder's fields-list options give, laid out by
// the model's row layout.
class TacDatasourceFieldsListDelegate : public QStyledItemDelegate {
public:
    explicit TacDatasourceFieldsListDelegate(TacQueryBuilderDatasourceFieldsList& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cells of the row as they were last painted.
    const std::vector<TacPaintedFieldsListCell>& PaintedCells(int row) const;

private:
    TacQueryBuilderDatasourceFieldsList& list_;
    mutable std::vector<std::vector<TacPaintedFieldsListCell>> painted_;
};

} // namespace velmar

#pragma once

#include "querybuilder/QueryBuilder.h"

#include <QImage>
#include <QScrollArea>

#include <functional>

class QDropEvent;

namespace velmar {

class TacTreeViewMetadata;
class TacUnionSubQuery;

// The scrolling surface of one SELECT block's diagram. The datasource windows and link lines stand on its
// canvas, which grows to the far right and bottom edges of what stands on it and never shrinks below the
// visible area; the background colour and picture are painted on the canvas, so they scroll with the diagram.
// It takes tables dragged from the builder's metadata tree and, when the builder allows it, text dragged from
// other programs; other drags from inside the program go to the builder's OnDragOver and OnDragDrop.
class TacQueryBuilderWorkArea : public QScrollArea {
public:
    TacQueryBuilderWorkArea(TacQueryBuilder& builder, TacUnionSubQuery& unionSubQuery, QWidget* parent);
    ~TacQueryBuilderWorkArea() override;

    TacQueryBuilder& QueryBuilder() const { return builder_; }
    TacUnionSubQuery& UnionSubQuery() const { return unionSubQuery_; }
    // The parent of the datasource windows and the link lines.
    QWidget* Canvas() const { return widget(); }
    // Sizes the canvas to the far edges of its visible children.
    void UpdateScrollRange();
    // The background picture as the builder's settings give it; null when there is none or it does not load.
    const QImage& BackgroundImage() const { return backgroundImage_; }

    // A drag at the point of the canvas, also one passed on by a datasource window: whether it may drop there.
    bool AcceptsDrag(const QDropEvent& event, QPoint point, TacQueryBuilder::TDragState state);
    // A drop at the point of the canvas. An error raised while it is handled is shown and leaves the diagram
    // as it was.
    void Drop(const QDropEvent& event, QPoint point);
    // The work area under which the widget stands; null when none.
    static TacQueryBuilderWorkArea* Of(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class TDragKind { dkField, dkMetadata, dkInternal, dkText, dkNone };

    TDragKind KindOf(const QDropEvent& event) const;
    // The metadata tree of the builder that the drag comes from.
    TacTreeViewMetadata* MetadataTree(const QDropEvent& event) const;
    void AnswerDrag(QDropEvent& event, TacQueryBuilder::TDragState state);
    // Runs a drop; when it raises, the datasources it added are taken off again before the error is shown.
    void RunDrop(const std::function<void()>& drop);
    void ApplySettings();

    TacQueryBuilder& builder_;
    TacUnionSubQuery& unionSubQuery_;
    QImage backgroundImage_;
    EventToken settingsToken_ = 0;
};

} // namespace velmar

#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/DatasourceControl.h"
#include "querybuilder/ui/DatasourceFieldsListDelegate.h"
#include "rtl/Event.h"

#include <QIcon>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class TacDatasource;
class TacMetadataField;
class TacQueryBuilderDataSourceControl;
class TSQLQualifiedName;

// Delete without Shift, Ctrl, Alt or a mouse button down: what deletes a window or a link.
bool IsPlainDeleteKey(const QKeyEvent& event);

// The checked list of a datasource's fields; a checked row is an output column of the query. The first row is
// the "*" row when the dialect allows one; it has no field.
class TacQueryBuilderDatasourceFieldsList : public QListWidget {
public:
    // The drag of a field row; the data is the row's text.
    static constexpr const char* MimeType = "application/x-velmar-datasource-field";

    explicit TacQueryBuilderDatasourceFieldsList(TacQueryBuilderDataSourceControl& window);
    ~TacQueryBuilderDatasourceFieldsList() override;

    // Null for the "*" row and for a row that does not exist.
    TacMetadataField* RowField(int row) const;
    // The height that shows every row.
    int ContentHeight() const;
    TacQueryBuilderDataSourceControl& Window() const { return window_; }
    // The list a field is dragged from, when the drag is one of a field row.
    static TacQueryBuilderDatasourceFieldsList* DraggedFrom(const QDropEvent& event);
    // The image drawn in front of a primary-key field; null for none.
    QIcon KeyIcon() const;
    // The columns of the row as they were last painted.
    const std::vector<TacPaintedFieldsListCell>& PaintedCells(int row) const { return delegate_->PaintedCells(row); }
    // Stops repainting on changes of the builder's fields-list options; the window calls it before it goes.
    void StopFollowingOptions();

protected:
    // The drag data of the current row: its text under MimeType, and the list itself.
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ClickCheck(QListWidgetItem* item);
    void StartFieldDrag();
    // Whether the field dragged from the list may be dropped on the row at the point.
    bool AcceptsField(const TacQueryBuilderDatasourceFieldsList& source, QPoint point) const;
    void AnswerDrag(QDropEvent& event, bool enter);
    bool IsOnCheckBox(QPoint point) const;

    TacQueryBuilderDataSourceControl& window_;
    TacDatasourceFieldsListDelegate* delegate_;
    std::optional<EventToken> optionsToken_;
    // Where the left button went down; none while it is up.
    std::optional<QPoint> pressPoint_;
    // The second click of a double click on a check box, whose release must not toggle the box again.
    bool boxDoubleClicked_ = false;
};

// The drag data of a field row, which knows the list it comes from while that stands.
class TacDatasourceFieldDragData : public QMimeData {
public:
    explicit TacDatasourceFieldDragData(TacQueryBuilderDatasourceFieldsList& list) : List(&list) {}
    QPointer<TacQueryBuilderDatasourceFieldsList> List;
};

// The window of a datasource on the diagram: a caption strip naming the datasource over the list of its
// fields. Its geometry is the datasource's; moving or resizing it moves the links that end at it.
class TacQueryBuilderDataSourceControl : public QWidget,
                                         public TControl,
                                         public IacControl,
                                         public IacDatasourceControl,
                                         public IacPersistentControl {
public:
    TacQueryBuilderDataSourceControl(TacDatasource& datasource, QWidget* parent);

    TacDatasource& Datasource() const { return datasource_; }
    TacQueryBuilderDatasourceFieldsList& FieldsList() const { return *fieldsList_; }
    const std::u16string& GetCaption() const { return caption_; }
    // The name of the caption's icon; empty for none.
    const std::string& Image() const { return image_; }
    int CaptionHeight() const;
    // The row of the field in window coordinates, its height kept within the list; the caption strip when no
    // row shows that field (or there is no name).
    QRect GetFieldRect(TSQLQualifiedName* fieldName) const;
    bool IsDestroying() const { return destroying_; }
    // The datasource's menu at the point (global coordinates); the chosen item runs once the menu is gone.
    void ShowPopupMenu(const QPoint& position);
    // The window's own menu, opened from the image at the left of the caption: the datasource's properties and
    // Close, which takes the datasource out of the query.
    void ShowWindowMenu(const QPoint& position);
    // The image at the left of the caption that opens the window's menu, and the caption's close button.
    QRect MenuButtonRect() const;
    QRect CloseButtonRect() const;
    // Where the caption's text goes, between those two.
    QRect CaptionTextRect() const;
    // Frees the datasource unless its deletion is refused.
    void DeleteDatasource();

    void SetVisible(bool visible) override;
    void RemoveFromParent() override;
    void MarkDestroying() override;
    void UpdateControl(TacQueryBuilderControlOwner& object) override;
    void SetCaption(const std::u16string& caption) override;
    void SetFields(TacBaseSQLContext& context, const TacMetadataFieldsList& fields) override;
    void SetCheckedFields(const std::vector<TacMetadataField*>& fields) override;
    void AdjustHeight() override;
    void SetImage(const std::string& image) override;
    int GetLeft() const override { return x(); }
    int GetTop() const override { return y(); }
    int GetWidth() const override { return width(); }
    int GetHeight() const override { return height(); }
    void SetLeft(int value) override { MoveSnapped(QPoint(value, y())); }
    void SetTop(int value) override { MoveSnapped(QPoint(x(), value)); }
    void SetWidth(int value) override { resize(value, height()); }
    void SetHeight(int value) override { resize(width(), value); }
    void StoreState(TacQueryBuilderControlOwner& object) override;
    void RestoreState(TacQueryBuilderControlOwner& object) override;
    // After the builder's window took the focus (when it takes it), the window comes to the front and its list
    // takes the focus.
    void Activate();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class TacQueryBuilderDatasourceFieldsList;
    void AutoSize();
    // Keeps the window wide enough for the whole caption with its image and close button.
    void FitCaption();
    // The builder's table font and colour on the list.
    void ApplyTableLook();
    // Moves the window to the point taken down to the builder's grid.
    void MoveSnapped(QPoint position);
    void RefreshLinks();

    TacDatasource& datasource_;
    TacQueryBuilderDatasourceFieldsList* fieldsList_;
    // The datasource's geometry as it was kept for the window, read before the window answers for it.
    QRect stored_;
    std::u16string caption_;
    std::string image_;
    QIcon icon_;
    bool destroying_ = false;
    bool filling_ = false;
    // Where the caption was grabbed to move the window, in window coordinates; none while not moving.
    std::optional<QPoint> grab_;
};

} // namespace velmar

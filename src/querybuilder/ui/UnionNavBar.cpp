/*
 * Lays out the controls of a sub-query's union chain and carries out drags between them. The chain
 * is walked recursively each time the controls are needed, so no list of them has to be kept in
 * step with the model. Requests to realign are merged into one timer call, and a drop holds layout
 * back with a counter until the regrouping is over. The rules for what may be dropped where are
 * left to TacUnionBarDragDrop.
 */
#include "querybuilder/ui/UnionNavBar.h"

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionGroup.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/QueryTabSheet.h"
#include "rtl/Finally.h"

#include <QDrag>
#include <QDropEvent>
#include <QTimer>

namespace velmar {

namespace {

// Casts across from the control interface to the widget behind it; null when the control is not a
// widget.
QWidget* ControlWidget(const TacQueryBuilderControlOwner& object, int index) {
    return dynamic_cast<QWidget*>(object.GetControl(index));
}

} // namespace

TacUnionNavBar::TacUnionNavBar(TacSubQuery& subQuery, QWidget* parent) : TacPanel(parent), subQuery_(subQuery) {
    setObjectName(QStringLiteral("UnionNavBar"));
    resize(3, BarHeight);
}

// Appends depth first, each item's glyph before the item itself. A nested group has its left
// bracket at control index 0 and its right one at 1, with its own items between them; for other
// items index 1 is the button. Controls that are not there are left out.
void TacUnionNavBar::AddControls(const TacUnionGroup& group, std::vector<QWidget*>& controls) const {
    for (int i = 0; i < group.GetCount(); ++i) {
        TacQueryBase& item = group.GetItem(i);
        if (auto* glyph = dynamic_cast<QWidget*>(item.GetUnionOperatorControl())) controls.push_back(glyph);
        if (auto* nested = dynamic_cast<TacUnionGroup*>(&item)) {
            if (QWidget* left = ControlWidget(*nested, 0)) controls.push_back(left);
            AddControls(*nested, controls);
            if (QWidget* right = ControlWidget(*nested, 1)) controls.push_back(right);
        } else if (QWidget* button = ControlWidget(item, 1)) {
            controls.push_back(button);
        }
    }
}

std::vector<QWidget*> TacUnionNavBar::ControlsInOrder() const {
    std::vector<QWidget*> controls;
    AddControls(subQuery_, controls);
    return controls;
}

int TacUnionNavBar::NeededWidth() const {
    // Two buttons 24 wide with one shown glyph of 16 between them need 3 + 24 + 16 + 24 = 67
    // pixels.
    int width = 3;
    for (const QWidget* control : ControlsInOrder())
        if (!control->isHidden()) width += control->width();
    return width;
}

void TacUnionNavBar::Realign() {
    // Cleared first, so a timer still waiting from RequestRealign finds nothing left to do.
    realignRequested_ = false;
    if (dropping_ > 0) return;
    // Done before the layout, which reads whether each control is hidden and how wide it is.
    for (const TacUnionBarPlace& place : TacUnionBarDragDrop(subQuery_).UnionItemOrder())
        if (place.Kind != TacUnionBarPlace::TKind::RightBracket) place.Item->UpdateUnionOperatorControl();
    const QRect client = ClientRect();
    int left = client.left();
    for (QWidget* control : ControlsInOrder()) {
        if (control->isHidden()) continue;
        auto* owner = dynamic_cast<TControl*>(control);
        // Glyphs are centred and keep their size: 16 pixels in a client area 24 high leave 4
        // above. Buttons keep their size at the top, and what remains, the brackets, is stretched
        // to the full height.
        const bool glyph = owner != nullptr && dynamic_cast<IacUnionOperatorControl*>(owner) != nullptr;
        const bool button = owner != nullptr && dynamic_cast<IacUnionButtonControl*>(owner) != nullptr;
        if (glyph)
            control->move(left, client.top() + (client.height() - control->height()) / 2);
        else if (button)
            control->move(left, client.top());
        else
            control->setGeometry(left, client.top(), control->width(), client.height());
        left += control->width();
    }
}

void TacUnionNavBar::RequestRealign() {
    if (realignRequested_) return;
    realignRequested_ = true;
    // With the bar as context object, Qt drops the call if the bar is destroyed first.
    QTimer::singleShot(0, this, [this] {
        // A page released with its sub-query waits to be freed and is not laid out any more.
        if (auto* page = dynamic_cast<TacQueryTabSheet*>(parentWidget()); page != nullptr && realignRequested_)
            page->RealignUnionBar();
    });
}

void TacUnionNavBar::StartDrag(QWidget& control, const TacUnionBarPlace& place) {
    auto* drag = new QDrag(&control);
    drag->setMimeData(new TacUnionBarMimeData(place));
    // Runs its own event loop until the drop or a cancel, so DragMove and DropEvent on this bar
    // are called from inside this line. The drag owns the mime data, and Qt frees the drag.
    drag->exec(Qt::MoveAction);
}

const TacUnionBarPlace* TacUnionNavBar::DraggedPlace(const QDropEvent& event) {
    // Only a drag begun by StartDrag in this process carries this type; anything else gives null.
    // The pointer returned leads into the mime data and must not be kept after the event.
    const auto* data = dynamic_cast<const TacUnionBarMimeData*>(event.mimeData());
    return data == nullptr ? nullptr : &data->Place;
}

void TacUnionNavBar::DragMove(QDropEvent& event, const TacUnionBarPlace& target) const {
    const TacUnionBarPlace* source = DraggedPlace(event);
    if (source != nullptr && TacUnionBarDragDrop(subQuery_).Accepts(*source, target))
        event.acceptProposedAction();
    else
        event.ignore();
}

void TacUnionNavBar::DropEvent(QDropEvent& event, const TacUnionBarPlace& target) {
    const TacUnionBarPlace* source = DraggedPlace(event);
    if (source == nullptr) {
        event.ignore();
        return;
    }
    // The event is accepted before the chain changes, whatever the regrouping then does.
    event.acceptProposedAction();
    Drop(*source, target);
}

void TacUnionNavBar::Drop(const TacUnionBarPlace& source, const TacUnionBarPlace& target) {
    // A counter rather than a flag, so that an inner drop ending early would not let Realign run
    // inside an outer one.
    ++dropping_;
    Finally(
        [&] {
            subQuery_.QueryBuilder().RunReportingErrors([&] { TacUnionBarDragDrop(subQuery_).Drop(source, target); });
        },
        [&] { --dropping_; });
    // Must come after the count is back down, since Realign returns at once while it is above
    // zero.
    subQuery_.RealignUnionBar();
}

} // namespace velmar

#pragma once

#include "querybuilder/DiagramRect.h"

#include <string>

namespace velmar {

class TacQueryBuilderControlOwner;

// A visual control as the query model sees it. The views make the controls; the model object they belong to
// owns them until it releases them to the builder, which frees them later. The model never uses a control's
// class: it asks whether the control offers one of the interfaces below.
class TControl {
public:
    virtual ~TControl() = default;
    virtual void SetVisible(bool visible) = 0;
    // Takes the control off its parent window.
    virtual void RemoveFromParent() = 0;
    // From now on the control ignores notifications while it waits to be freed.
    virtual void MarkDestroying() = 0;
};

// Refreshes the control from its model object (caption, fonts, colours, size).
class IacControl {
public:
    virtual ~IacControl() = default;
    virtual void UpdateControl(TacQueryBuilderControlOwner& object) = 0;
};

// A control that keeps part of its state (position and size) in its model object.
class IacPersistentControl {
public:
    virtual ~IacPersistentControl() = default;
    virtual void StoreState(TacQueryBuilderControlOwner& object) = 0;
    virtual void RestoreState(TacQueryBuilderControlOwner& object) = 0;
};

// The set-operator glyph in front of a union item; an empty text shows "union".
class IacUnionOperatorControl {
public:
    virtual ~IacUnionOperatorControl() = default;
    virtual void SetOperatorText(const std::u16string& text) = 0;
    virtual void SetAll(bool all) = 0;
};

// The button of a union sub-query on its sub-query's union bar; the active union sub-query's is down.
class IacUnionButtonControl {
public:
    virtual ~IacUnionButtonControl() = default;
    virtual void SetDown(bool down) = 0;
};

// The tab sheet of a sub-query, with its union bar.
class IacSubQueryControl {
public:
    virtual ~IacSubQueryControl() = default;
    virtual void RealignUnionBar() = 0;
    virtual void Activate() = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;
};

// The panel of a union sub-query, holding its diagram work area and its criteria grid.
class IacUnionSubQueryControl {
public:
    virtual ~IacUnionSubQueryControl() = default;
    // 0 when there is no work area.
    virtual int WorkAreaClientWidth() = 0;
    virtual int ClientWidth() = 0;
    // The part of the diagram that a control standing over the work area hides (the union bar), in the
    // coordinates of the datasource windows; empty when none does.
    virtual TacDiagramRect CoveredArea() { return {}; }
};

// The line of a link between two datasource windows.
class IacLinkControl {
public:
    virtual ~IacLinkControl() = default;
    // Computes the line's ends anew after a window moved or the link's ends changed.
    virtual void Recalculate() = 0;
    virtual void Repaint() = 0;
};

// The criteria grid as its select list sees it. Row 0 is the list's first row.
class IacSelectListControl {
public:
    virtual ~IacSelectListControl() = default;
    virtual int GetCurrentRow() const = 0;
    virtual void SetCurrentRow(int row) = 0;
    virtual int GetCurrentColumn() const = 0;
    virtual void SetCurrentColumn(int column) = 0;
};

} // namespace velmar

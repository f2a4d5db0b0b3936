#pragma once

#include "querybuilder/Controls.h"

#include <QWidget>

#include <string>

namespace velmar {

class TacQueryBase;
class TacUnionNavBar;

// The set-operator glyph in front of a union item on the union bar: two circles with the parts the operator
// keeps filled. Its caption is the operator's first letter ("a" added for ALL), its hint the operator; a
// left click opens the menu of the syntax provider's set operators.
class TacUnionOperator : public QWidget, public TControl, public IacControl, public IacUnionOperatorControl {
public:
    static constexpr int GlyphSize = 16;

    TacUnionOperator(TacQueryBase& item, TacUnionNavBar& bar);

    TacQueryBase& Item() const { return item_; }
    const QString& Caption() const { return caption_; }
    QString Hint() const { return toolTip(); }
    // The menu of set operators at the point (global coordinates); the chosen one is set.
    void ShowMenu(const QPoint& position);

    void SetVisible(bool visible) override;
    void RemoveFromParent() override { setParent(nullptr); }
    void MarkDestroying() override { destroying_ = true; }
    void UpdateControl(TacQueryBuilderControlOwner&) override {}
    void SetOperatorText(const std::u16string& text) override;
    void SetAll(bool all) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TextsChanged();

    TacQueryBase& item_;
    std::u16string operatorText_ = u"union";
    bool all_ = false;
    QString caption_;
    bool destroying_ = false;
};

} // namespace velmar

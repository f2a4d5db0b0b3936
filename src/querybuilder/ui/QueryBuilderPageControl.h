#pragma once

#include "querybuilder/ui/PageControlBase.h"

namespace velmar {

class TacQueryBuilder;
class TacQueryTabSheet;

// The builder's pages, one for each sub-query. The active page follows the builder's active sub-query and the
// other way round; a right click on a tab selects it and shows its sub-query's menu.
class TacQueryBuilderPageControl : public TacPageControlBase {
public:
    TacQueryBuilderPageControl(TacQueryBuilder& builder, QWidget* parent);

    TacQueryBuilder& QueryBuilder() const { return builder_; }
    TacQueryTabSheet* Sheet(int index) const;
    // The menu of the sub-query whose tab holds the point (page control coordinates), shown at that point.
    void ShowTabMenu(const QPoint& point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ActivePageChanged();

    TacQueryBuilder& builder_;
};

} // namespace velmar

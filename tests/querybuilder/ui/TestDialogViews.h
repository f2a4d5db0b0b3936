#pragma once

#include "querybuilder/ui/QueryBuilderDialogViews.h"

namespace velmar::test {

// The builder's Qt views with only their dialogs: no controls, and posted work waits.
class TestDialogViews : public TacQueryBuilderDialogViews {
public:
    using TacQueryBuilderDialogViews::TacQueryBuilderDialogViews;
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner&, int) override { return nullptr; }
    void MessagesPosted() override {}
};

} // namespace velmar::test

#pragma once

#include "sql/UpdatablePersistent.h"

namespace velmar {

// The size limits of the add-object dialog in pixels; a maximum of 0 sets no limit. A change reaches the
// owner's change notification. The minimums an owner starts them with are their defaults in stored data.
class TacAddObjectSizeConstraints : public TacUpdatablePersistent {
public:
    explicit TacAddObjectSizeConstraints(TacUpdatablePersistent* owner = nullptr, int minWidth = 294,
                                         int minHeight = 342)
        : TacUpdatablePersistent(owner), minWidth_(minWidth), minHeight_(minHeight), defaultMinWidth_(minWidth),
          defaultMinHeight_(minHeight) {}
    std::string ClassName() const override { return "TacAddObjectSizeConstraints"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    int MinWidth() const { return minWidth_; }
    void SetMinWidth(int value) { SetOption(minWidth_, value); }
    int MinHeight() const { return minHeight_; }
    void SetMinHeight(int value) { SetOption(minHeight_, value); }
    int MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(int value) { SetOption(maxWidth_, value); }
    int MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(int value) { SetOption(maxHeight_, value); }

private:
    int minWidth_;
    int minHeight_;
    int maxWidth_ = 0;
    int maxHeight_ = 0;
    int defaultMinWidth_;
    int defaultMinHeight_;
};

} // namespace velmar

#pragma once

#include "rtl/Event.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacQueryBuilder;
class TacSelectItem;

// What a host's own expression editor gets for one criteria-grid cell: where the cell's editor stands, the
// cell's text and drop-down items, and the way to write a new text back into the row. The geometry, text and
// items stay readable after the row is gone; writing then fails.
class IacExpressionBuilderParams {
public:
    virtual ~IacExpressionBuilderParams() = default;
    // The editor's rectangle in the query builder window's coordinates.
    virtual int GetLeft() const = 0;
    virtual int GetTop() const = 0;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The cell's text when the editor was asked for.
    virtual const std::u16string& GetExpression() const = 0;
    virtual void SetExpression(const std::u16string& text) = 0;
    virtual bool GetIsValid() const = 0;
    // Null once the row is gone.
    virtual TacSelectItem* GetSelectItem() const = 0;
    // A copy of the cell's drop-down items, the same list on every call.
    virtual std::vector<std::u16string>& GetItems() = 0;
};

class TacExpressionBuilderParams : public IacExpressionBuilderParams {
public:
    // columnIndex is -1 for the Expression column, else the number of the criteria column.
    TacExpressionBuilderParams(TacSelectItem& row, int columnIndex, int left, int top, int width, int height,
                               std::u16string text, std::vector<std::u16string> items);
    ~TacExpressionBuilderParams() override;
    TacExpressionBuilderParams(const TacExpressionBuilderParams&) = delete;
    TacExpressionBuilderParams& operator=(const TacExpressionBuilderParams&) = delete;

    int ColumnIndex() const { return columnIndex_; }
    int GetLeft() const override { return left_; }
    int GetTop() const override { return top_; }
    int GetWidth() const override { return width_; }
    int GetHeight() const override { return height_; }
    const std::u16string& GetExpression() const override { return text_; }
    // The row's expression or the criterion of the column; what the row raises for the text reaches the caller.
    void SetExpression(const std::u16string& text) override;
    bool GetIsValid() const override { return row_ != nullptr; }
    TacSelectItem* GetSelectItem() const override { return row_; }
    std::vector<std::u16string>& GetItems() override { return items_; }

private:
    void Invalidate();
    void CheckValid() const;

    TacSelectItem* row_;
    EventToken rowGoneToken_ = 0;
    int columnIndex_;
    int left_;
    int top_;
    int width_;
    int height_;
    std::u16string text_;
    std::vector<std::u16string> items_;
};

} // namespace velmar

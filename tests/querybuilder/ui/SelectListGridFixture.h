#pragma once

#include "querybuilder/DatasourceFixture.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/ui/QueryBuilderSelectListControl.h"
#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"
#include "querybuilder/ui/SelectListGridUser.h"
#include "ui/TestApplication.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace velmar::test {

// Views that give each select list a real criteria grid and nothing to other objects; warnings are kept.
class GridViews : public IacQueryBuilderViews {
public:
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int) override {
        auto* selectList = dynamic_cast<TacSelectList*>(&object);
        if (selectList == nullptr) return nullptr;
        return std::make_unique<TacQueryBuilderSelectListControl>(*selectList, nullptr);
    }
    void MessagesPosted() override {}
    void ShowWarning(const std::u16string& text) override { Warnings.push_back(text); }

    std::vector<std::u16string> Warnings;
};

// A builder over OrdersMetadata whose first SELECT block shows its criteria grid on screen; the test drives
// the grid with mouse clicks and key presses.
class SelectListGridTest : public DatasourceTestBase {
protected:
    SelectListGridTest() {
        TestApplication();
        builder.SetViews(&views);
        builder.CreateControls();
    }
    ~SelectListGridTest() override { builder.SetViews(nullptr); }

    // Loads the text; the grid of the new model is shown.
    void Show(const std::u16string& text) {
        Load(text);
        Grid().resize(1000, 240);
        Grid().show();
        QApplication::processEvents();
    }

    TacQueryBuilderSelectListControl& Grid() {
        return dynamic_cast<TacQueryBuilderSelectListControl&>(*Block().SelectList().GetControl(0));
    }
    TacSelectItem& Row(int row) { return Block().SelectList().GetItem(row); }
    int Column(TacQueryBuilderSelectListControlColumn kind, int criteria = 0) {
        return Grid().ColumnIndex(kind) + criteria;
    }
    QPoint CellCentre(int column, int row) { return test::CellCentre(Grid(), column, row); }
    void Click(int column, int row) { ClickCell(Grid(), column, row); }
    TacQueryBuilderSelectListInplaceEdit& EditorOf(int column, int row) { return CellEditor(Grid(), column, row); }
    void Enter(int column, int row, const QString& text) { EnterCell(Grid(), column, row, text); }
    std::u16string Text(int column, int row) { return Grid().GetCellText(column, row); }
    std::vector<QString> Captions() {
        std::vector<QString> captions;
        for (int column = 0; column < Grid().model()->columnCount(); ++column)
            captions.push_back(Grid().model()->headerData(column, Qt::Horizontal).toString());
        return captions;
    }

    GridViews views;
};

} // namespace velmar::test

#pragma once

#include "ui/HandlerGuard.h"
#include "ui/ToolBarStyler.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

namespace velmar {

class ClickLabel;

// The about box: who makes the program, its version and how to reach the maker. Its colour scheme comes
// from the settings file in the program's folder each time it is shown.
class TForm2 : public QDialog {
public:
    // settingsFolder holds the settings file (with its trailing "/"); shellOpen opens the mail and web links.
    explicit TForm2(std::string settingsFolder, std::function<void(const std::string&)> shellOpen,
                    QWidget* parent = nullptr);

    void FormShow();
    static std::string GetFileVersionText();
    void AdvGlowButton3Click();
    void Label1Click();
    void Label3Click();

    const ToolBarStyler& Styler() const { return AdvToolBarOfficeStyler1; }
    // Where an error that ends one of the box's handlers (a link that cannot be opened, a settings file that
    // cannot be read) is shown.
    ErrorReport OnError;

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::string settingsFolder_;
    std::function<void(const std::string&)> shellOpen_;
    ToolBarStyler AdvToolBarOfficeStyler1;
    QTabWidget* AdvToolBarPager1;
    QPlainTextEdit* Memo1;
    QToolButton* AdvGlowButton3;
    QLabel* Label2;
    ClickLabel* Label1;
    ClickLabel* Label3;
};

} // namespace velmar

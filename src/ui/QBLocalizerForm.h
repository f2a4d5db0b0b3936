#pragma once

#include "rtl/StringList.h"
#include "sql/language/QBLocalizer.h"

#include <string>

class QWidget;

namespace velmar {

// Translates listed texts of one dialog. Each entry of Properties is a dotted path of widget object names
// ending in a property, such as "pButtons.bOk.Caption"; the texts come from the language file's section
// named after the dialog's form class. "Caption" is a window's title, a group box's title, a tab page's tab
// text and any other widget's text; "Hint" is a widget's tool tip. The current language's reading order
// becomes the dialog's layout direction.
class TacQBLocalizerForm : public TacQBLocalizerBase {
public:
    TacQBLocalizerForm(QWidget& form, std::u16string formClassName);

    std::u16string GetSectionName() const override { return formClassName_; }
    TStringList& Properties() { return properties_; }
    const TStringList& Properties() const { return properties_; }

    // Records the current value of every listed property as its default.
    void ReadDefaults() override;
    // Runs the localize handlers, then sets every listed property from the current language, or back to its
    // recorded default when no language is current or the language lacks it.
    void DoLocalize() override;
    void Assign(const TacQBLocalizerForm& source);

private:
    QWidget& form_;
    std::u16string formClassName_;
    TStringList properties_;
};

} // namespace velmar

/*
 * Drives a dialog that edits FIRST and SKIP on the first SELECT of a query builder, with no person
 * at the controls. A fixture puts the dialect's provider on the builder and hands the form its
 * first block; the scripted user notes what the form loaded, then enters its own controls if it
 * has any. The case structs hold a query text or controls together with the outcome to compare,
 * and the PrintTo overloads make them readable in GoogleTest's output.
 */
#pragma once

#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "querybuilder/QueryPropsFirstSkipForm.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmar::test {

using TFirstSkipSelectType = TacQueryPropsFirstSkipForm::TSelectType;

// What a FIRST/SKIP dialog's controls show.
struct FirstSkipControls {
    TFirstSkipSelectType SelectType;
    bool First;
    std::u16string FirstText;
    bool Skip;
    std::u16string SkipText;

    // Compares the texts even when their boxes are off: a leftover "5" beside an unchecked First
    // makes two values unequal.
    bool operator==(const FirstSkipControls&) const = default;
};

inline void PrintTo(const FirstSkipControls& c, std::ostream* out) {
    *out << "{mode " << static_cast<int>(c.SelectType) << ", first " << c.First << " '" << Utf16ToUtf8(c.FirstText)
         << "', skip " << c.Skip << " '" << Utf16ToUtf8(c.SkipText) << "'}";
}

// The user's part: records what the dialog loaded, enters the given controls (or keeps the loaded ones) and
// presses OK.
template <class Form>
class FirstSkipUser : public ScriptedForm<Form> {
public:
    std::optional<FirstSkipControls> Entered;
    FirstSkipControls Loaded{};

    FirstSkipUser() {
        // The callback captures this, so a copied user's Enter would still read and fill the
        // original object.
        this->Enter = [this](Form& f) {
            // Taken before the assignments below, so Loaded holds the form's own values even when
            // others are entered.
            Loaded = {f.SelectType, f.cbFirst, f.eFirst, f.cbSkip, f.eSkip};
            if (!Entered) return;
            f.SelectType = Entered->SelectType;
            f.cbFirst = Entered->First;
            f.eFirst = Entered->FirstText;
            f.cbSkip = Entered->Skip;
            f.eSkip = Entered->SkipText;
        };
    }
};

// A query builder on the dialect's provider, whose first SELECT the form edits.
template <class Form, class Provider>
class FirstSkipProps : public BuilderTest {
protected:
    using User = FirstSkipUser<Form>;

    Provider provider;

    void SetUp() override { builder.SetSyntaxProvider(&provider); }

    bool Run(User& form) {
        // The cast to a reference throws std::bad_cast if the first block is of another class.
        auto& block = dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(0));
        return form.Execute(block, builder.SQLContext());
    }
};

struct FirstSkipLoadCase {
    const char16_t* Text;
    FirstSkipControls Shown;
};

inline void PrintTo(const FirstSkipLoadCase& c, std::ostream* out) { *out << Utf16ToUtf8(c.Text); }

struct FirstSkipSaveCase {
    const char16_t* Text;
    std::optional<FirstSkipControls> Entered;
    const char16_t* Built;
};

inline void PrintTo(const FirstSkipSaveCase& c, std::ostream* out) {
    *out << Utf16ToUtf8(c.Text) << " -> " << Utf16ToUtf8(c.Built);
}

struct FirstSkipRefusedCase {
    FirstSkipControls Entered;
    const char* Message;
};

inline void PrintTo(const FirstSkipRefusedCase& c, std::ostream* out) { *out << c.Message; }

} // namespace velmar::test

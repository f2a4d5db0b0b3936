/*
 * Copies the add-object dialog's settings from one options object to another and lists them as
 * named properties with their defaults. Assign passes each value through the public setters, while
 * PublishedProperties ties the names to the members. A new setting has to be entered in both, or
 * it is left out of copying or of the published list.
 */
#include "querybuilder/AddObjectFormOptions.h"

#include <array>

namespace velmar {
namespace {

// The names follow the order of TViewStyle's enumerators, so vsList, value 2, is the third one.
constexpr std::array<const char*, 4> ViewStyleNames{"vsIcon", "vsSmallIcon", "vsList", "vsReport"};

} // namespace

TacAddObjectFormOptions::TacAddObjectFormOptions() : TacUpdatablePersistent(nullptr) {}

// The limits are copied into constraints_, which was built with this object as its owner and keeps
// it. The explicit Changed() reports a change even when all four values are equal.
void TacAddObjectFormOptions::SetConstraints(const TacAddObjectSizeConstraints& value) {
    WithinUpdate([&] {
        constraints_.Assign(value);
        Changed();
    });
}

void TacAddObjectFormOptions::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacAddObjectFormOptions& from) {
        SetEnabled(from.Enabled());
        SetShowAsModal(from.ShowAsModal());
        SetListViewStyle(from.ListViewStyle());
        SetImageListSmall(from.ImageListSmall());
        SetImageListLarge(from.ImageListLarge());
        SetImageIndexTables(from.ImageIndexTables());
        SetImageIndexViews(from.ImageIndexViews());
        SetImageIndexProcs(from.ImageIndexProcs());
        SetImageIndexSynonyms(from.ImageIndexSynonyms());
        SetImageIndexQueries(from.ImageIndexQueries());
        SetConstraints(from.Constraints());
        SetWidth(from.Width());
        SetHeight(from.Height());
        SetTablesVisible(from.TablesVisible());
        SetViewsVisible(from.ViewsVisible());
        SetProceduresVisible(from.ProceduresVisible());
        SetSynonymsVisible(from.SynonymsVisible());
    });
}

// Each default repeats the member's initial value in the header, such as 294 by 342 for the size
// and -1 for no image, so the two must be changed together. The image lists are published as text
// and read back through their setters.
std::vector<TacPublishedProperty> TacAddObjectFormOptions::PublishedProperties() {
    return {BoolProperty("Enabled", enabled_, true),
            BoolProperty("ShowAsModal", showAsModal_, true),
            EnumProperty("ListViewStyle", listViewStyle_, TViewStyle::vsList, ViewStyleNames),
            {"ImageListSmall", [this] { return ImageListText(imageListSmall_); },
             [this](const std::string& text) { SetImageListSmall(ImageListFromText(text)); }, std::string(), nullptr},
            {"ImageListLarge", [this] { return ImageListText(imageListLarge_); },
             [this](const std::string& text) { SetImageListLarge(ImageListFromText(text)); }, std::string(), nullptr},
            IntProperty("ImageIndexTables", imageIndexTables_, -1),
            IntProperty("ImageIndexViews", imageIndexViews_, -1),
            IntProperty("ImageIndexProcs", imageIndexProcs_, -1),
            IntProperty("ImageIndexSynonyms", imageIndexSynonyms_, -1),
            IntProperty("ImageIndexQueries", imageIndexQueries_, -1),
            ObjectProperty("Constraints", constraints_),
            IntProperty("Width", width_, 294),
            IntProperty("Height", height_, 342),
            BoolProperty("TablesVisible", tablesVisible_, true),
            BoolProperty("ViewsVisible", viewsVisible_, true),
            BoolProperty("ProceduresVisible", proceduresVisible_, true),
            BoolProperty("SynonymsVisible", synonymsVisible_, true)};
}

} // namespace velmar

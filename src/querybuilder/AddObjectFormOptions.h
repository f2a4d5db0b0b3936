#pragma once

#include "querybuilder/AddObjectSizeConstraints.h"
#include "querybuilder/DisplaySettings.h"
#include "sql/UpdatablePersistent.h"

#include <cstdint>

namespace velmar {

// The view style of the dialog's object lists.
enum class TViewStyle : std::uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };

// The add-object dialog's settings and the images of the object kinds (-1 for none); the datasource windows
// take their icon from the images. The dialog applies them again on every change while it exists.
class TacAddObjectFormOptions : public TacUpdatablePersistent {
public:
    TacAddObjectFormOptions();
    std::string ClassName() const override { return "TacAddObjectFormOptions"; }
    void Assign(const TacUpdatablePersistent& source) override;
    std::vector<TacPublishedProperty> PublishedProperties() override;

    // The work area's menu offers "Add Object...".
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { SetOption(enabled_, value); }
    // Else the dialog stays open beside the builder.
    bool ShowAsModal() const { return showAsModal_; }
    void SetShowAsModal(bool value) { SetOption(showAsModal_, value); }
    TViewStyle ListViewStyle() const { return listViewStyle_; }
    void SetListViewStyle(TViewStyle value) { SetOption(listViewStyle_, value); }
    // The images of the dialog's lists in their small and large views; the datasource windows take their icon
    // from the small ones.
    const TacImageList& ImageListSmall() const { return imageListSmall_; }
    void SetImageListSmall(const TacImageList& value) { SetOption(imageListSmall_, value); }
    const TacImageList& ImageListLarge() const { return imageListLarge_; }
    void SetImageListLarge(const TacImageList& value) { SetOption(imageListLarge_, value); }
    int ImageIndexTables() const { return imageIndexTables_; }
    void SetImageIndexTables(int value) { SetOption(imageIndexTables_, value); }
    int ImageIndexViews() const { return imageIndexViews_; }
    void SetImageIndexViews(int value) { SetOption(imageIndexViews_, value); }
    int ImageIndexProcs() const { return imageIndexProcs_; }
    void SetImageIndexProcs(int value) { SetOption(imageIndexProcs_, value); }
    int ImageIndexSynonyms() const { return imageIndexSynonyms_; }
    void SetImageIndexSynonyms(int value) { SetOption(imageIndexSynonyms_, value); }
    int ImageIndexQueries() const { return imageIndexQueries_; }
    void SetImageIndexQueries(int value) { SetOption(imageIndexQueries_, value); }
    // The dialog's size limits: at least 430 by 430 unless set otherwise. Setting them copies the given ones
    // and always notifies.
    TacAddObjectSizeConstraints& Constraints() { return constraints_; }
    const TacAddObjectSizeConstraints& Constraints() const { return constraints_; }
    void SetConstraints(const TacAddObjectSizeConstraints& value);
    // The dialog's size when it is made; the dialog keeps its last size here when it is hidden.
    int Width() const { return width_; }
    void SetWidth(int value) { SetOption(width_, value); }
    int Height() const { return height_; }
    void SetHeight(int value) { SetOption(height_, value); }
    // The pages of the dialog.
    bool TablesVisible() const { return tablesVisible_; }
    void SetTablesVisible(bool value) { SetOption(tablesVisible_, value); }
    bool ViewsVisible() const { return viewsVisible_; }
    void SetViewsVisible(bool value) { SetOption(viewsVisible_, value); }
    bool ProceduresVisible() const { return proceduresVisible_; }
    void SetProceduresVisible(bool value) { SetOption(proceduresVisible_, value); }
    bool SynonymsVisible() const { return synonymsVisible_; }
    void SetSynonymsVisible(bool value) { SetOption(synonymsVisible_, value); }

private:
    bool enabled_ = true;
    bool showAsModal_ = true;
    TViewStyle listViewStyle_ = TViewStyle::vsList;
    TacImageList imageListSmall_;
    TacImageList imageListLarge_;
    int imageIndexTables_ = -1;
    int imageIndexViews_ = -1;
    int imageIndexProcs_ = -1;
    int imageIndexSynonyms_ = -1;
    int imageIndexQueries_ = -1;
    // The dialog is at least 430 by 430 pixels unless the options say otherwise.
    TacAddObjectSizeConstraints constraints_{this, 430, 430};
    int width_ = 294;
    int height_ = 342;
    bool tablesVisible_ = true;
    bool viewsVisible_ = true;
    bool proceduresVisible_ = true;
    bool synonymsVisible_ = true;
};

} // namespace velmar

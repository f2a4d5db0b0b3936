#pragma once

#include "sql/tree/QualifiedName.h"

#include <array>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataObject;
class TacQueryBuilder;

// The model of the "Add new object" dialog: the objects of the builder's metadata container on four pages
// (tables, views, procedures, synonyms), filtered by a database or schema chosen in cbSchemas, and the Add
// command that puts the selected ones into the union sub-query being edited. The view shows the lists and
// the filter, passes the chosen filter entry back and refills on every opening.
class TacAddObjectForm {
public:
    enum TPage { tsTables, tsViews, tsProcedures, tsSynonyms };
    static constexpr int kPageCount = 4;

    struct TItem {
        TacMetadataObject* Object;
        std::u16string Caption;
        std::u16string Description;
        int ImageIndex;
    };

    explicit TacAddObjectForm(TacQueryBuilder& builder);
    virtual ~TacAddObjectForm();
    TacAddObjectForm(const TacAddObjectForm&) = delete;
    TacAddObjectForm& operator=(const TacAddObjectForm&) = delete;

    // "(All objects)", then every distinct database and database-and-schema of the container's objects.
    std::vector<std::u16string> cbSchemasItems;
    bool cbSchemasEnabled = false;
    int cbSchemasIndex = 0;

    bool PageVisible(TPage page) const;
    // The image of the page's tab and of its items, from the builder's add-object options; -1 for none.
    int PageImageIndex(TPage page) const;
    const std::vector<TItem>& Items(TPage page) const { return items_[page]; }

    // The filter entries anew from the container; the chosen one stays chosen while the container has it.
    void FillFilterEntries();
    // The lists of the visible pages anew, as the chosen filter entry lets them through.
    void FillLists();
    // The items of the page at the indexes, in list order, join the active union sub-query; nothing without
    // one. An error ends the command; the objects added before it stay.
    void Add(TPage page, const std::vector<int>& selected);

private:
    const TSQLQualifiedName* ChosenEntry() const;
    bool Passes(const TacMetadataObject& object) const;
    void AddEntry(TastPtr<TSQLQualifiedName> entry);
    void FillList(TPage page);
    std::u16string CaptionOf(const TacMetadataObject& object) const;

    TacQueryBuilder& builder_;
    std::vector<TastPtr<TSQLQualifiedName>> entries_;
    std::array<std::vector<TItem>, kPageCount> items_;
};

} // namespace velmar

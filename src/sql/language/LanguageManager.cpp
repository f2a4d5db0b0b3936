/*
 * Keeps the user-interface languages and passes a change of the current one on to the localizers.
 * Sources are owned here and only appended, so a source's index stays fixed, while localizers are
 * plain pointers that take themselves off the list when destroyed. SetCurrentIndex swaps the
 * source before it calls the localizers, so their lookups already read the new language.
 */
#include "sql/language/LanguageManager.h"

#include "sql/language/LanguageResources.h"
#include "sql/language/QBLocalizer.h"

#include "rtl/Format.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

void TacQBLanguageManager::AddLanguageResource(const std::u16string& displayName, const std::string& resourceName,
                                               const std::string& resourceType, bool isDefault) {
    AddSource(std::make_unique<TacQBLanguageSourceResource>(displayName, resourceName, resourceType), isDefault);
}

void TacQBLanguageManager::AddSource(std::unique_ptr<TacQBLanguageSourceBase> source, bool isDefault) {
    sources_.push_back(std::move(source));
    if (isDefault) {
        // The pointer stays good when the vector grows, because only the owning unique_ptr moves.
        defaultSource_ = sources_.back().get();
    }
}

void TacQBLanguageManager::RegisterLocalizer(TacQBLocalizerBase* localizer) { localizers_.push_back(localizer); }

void TacQBLanguageManager::UnregisterLocalizer(TacQBLocalizerBase* localizer) { std::erase(localizers_, localizer); }

TacQBLanguageSourceBase& TacQBLanguageManager::Source(int index) const {
    if (index < 0 || index >= SourceCount()) {
        throw EListError(Format("List index out of bounds (%d)", {index}));
    }
    return *sources_[index];
}

void TacQBLanguageManager::SetCurrentIndex(int index) {
    // Source throws for an index past the end before anything is assigned, so the previous
    // language stays current.
    currentSource_ = index < 0 ? nullptr : &Source(index);
    currentIndex_ = currentSource_ == nullptr ? -1 : index;
    // The copy keeps the loop valid when a handler creates a localizer, which appends to
    // localizers_.
    for (TacQBLocalizerBase* localizer : std::vector(localizers_)) localizer->DoLocalize();
}

TacQBLanguageManager& GetLanguageManager() {
    // Each localizer's constructor comes through here, so the manager is complete before any
    // localizer is and outlives the static ones, whose destructors still need it.
    static const std::unique_ptr<TacQBLanguageManager> manager = [] {
        auto result = std::make_unique<TacQBLanguageManager>();
        for (const TacBuiltInLanguage& language : BuiltInLanguages()) {
            result->AddLanguageResource(Utf8ToUtf16(language.DisplayName), language.ResourceName, "LANGUAGE", false);
        }
        return result;
    }();
    return *manager;
}

} // namespace velmar

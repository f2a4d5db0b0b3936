#pragma once

#include "sql/language/LanguageSource.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacQBLocalizerBase;

// Holds the language sources and knows every live localizer. No language is current unless one is made
// current, and nothing in the program does: every lookup then returns the caller's default text.
class TacQBLanguageManager {
public:
    TacQBLanguageManager() = default;
    TacQBLanguageManager(const TacQBLanguageManager&) = delete;
    TacQBLanguageManager& operator=(const TacQBLanguageManager&) = delete;

    // Reads a language from a resource of the program's data and adds it; EResNotFound when it is missing.
    void AddLanguageResource(const std::u16string& displayName, const std::string& resourceName,
                             const std::string& resourceType, bool isDefault);
    void AddSource(std::unique_ptr<TacQBLanguageSourceBase> source, bool isDefault);
    void RegisterLocalizer(TacQBLocalizerBase* localizer);
    void UnregisterLocalizer(TacQBLocalizerBase* localizer);

    int SourceCount() const { return static_cast<int>(sources_.size()); }
    TacQBLanguageSourceBase& Source(int index) const;
    TacQBLanguageSourceBase* DefaultSource() const { return defaultSource_; }
    TacQBLanguageSourceBase* CurrentSource() const { return currentSource_; }
    int CurrentIndex() const { return currentIndex_; }
    // Makes the source at the index the current language (-1: none), then lets every localizer take its
    // texts from it.
    void SetCurrentIndex(int index);
    const std::vector<TacQBLocalizerBase*>& Localizers() const { return localizers_; }

private:
    std::vector<std::unique_ptr<TacQBLanguageSourceBase>> sources_;
    TacQBLanguageSourceBase* defaultSource_ = nullptr;
    TacQBLanguageSourceBase* currentSource_ = nullptr;
    std::vector<TacQBLocalizerBase*> localizers_;
    int currentIndex_ = -1;
};

// The program's manager, created at first use with the built-in languages registered.
TacQBLanguageManager& GetLanguageManager();

} // namespace velmar

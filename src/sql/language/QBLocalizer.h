#pragma once

#include "rtl/StringList.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmar {

class TacQBLanguageManager;

// Looks texts up by key in its own section of the current language, falling back to a default text.
// It registers itself with the program's language manager for its lifetime.
class TacQBLocalizerBase {
public:
    using TNotifyEvent = std::function<void(TacQBLocalizerBase* sender)>;

    TacQBLocalizerBase();
    virtual ~TacQBLocalizerBase();
    TacQBLocalizerBase(const TacQBLocalizerBase&) = delete;
    TacQBLocalizerBase& operator=(const TacQBLocalizerBase&) = delete;

    virtual std::u16string GetSectionName() const = 0;
    virtual void ReadDefaults() {}
    // Calls the localize handlers in the order they were added, then OnLocalize.
    virtual void DoLocalize();
    // What loading from form data runs: ReadDefaults, then DoLocalize.
    void Loaded();

    // The text of key in the current language, or defaultText when no language is current or the
    // language lacks the key.
    std::u16string Localize(const std::u16string& key, const std::u16string& defaultText) const;
    // The same in the current language's code page.
    std::string LocalizeInCurrentLanguage(const std::u16string& key, const std::string& defaultText) const;
    // Fills destination from the current language, or with a copy of defaults (cleared without defaults).
    void LocalizeStrings(const std::u16string& key, TStringList& destination, const TStringList* defaults) const;

    // Defaults recorded by key; keys compare without regard to case.
    void SetDefaultText(const std::u16string& key, const std::string& text);
    std::string GetDefaultText(const std::u16string& key) const;
    void SetDefaultWideText(const std::u16string& key, const std::u16string& text);
    std::u16string GetDefaultWideText(const std::u16string& key) const;
    // List defaults by exact key; GetDefaultStrings gives nullptr for a key never set.
    void SetDefaultStrings(const std::u16string& key, const TStringList& list);
    const TStringList* GetDefaultStrings(const std::u16string& key) const;

    TNotifyEvent OnLocalize;
    void AddLocalizeHandler(TNotifyEvent handler);

private:
    template <class Text>
    struct DefaultStore {
        std::vector<std::u16string> Keys;
        std::vector<Text> Texts;
        void Set(const std::u16string& key, const Text& text);
        Text Get(const std::u16string& key) const;
    };

    TacQBLanguageManager& manager_;
    DefaultStore<std::string> ansiDefaults_;
    DefaultStore<std::u16string> wideDefaults_;
    std::unordered_map<std::u16string, TStringList> listDefaults_;
    std::vector<TNotifyEvent> localizeHandlers_;
};

// A localizer of a named section, not tied to a form.
class TacQBLocalizerStandalone : public TacQBLocalizerBase {
public:
    explicit TacQBLocalizerStandalone(std::u16string sectionName = {}) : sectionName_(std::move(sectionName)) {}
    std::u16string GetSectionName() const override { return sectionName_; }
    const std::u16string& SectionName() const { return sectionName_; }
    void SetSectionName(std::u16string value) { sectionName_ = std::move(value); }

private:
    std::u16string sectionName_;
};

// The localizer of the SQL core's messages: section "Query Builder".
TacQBLocalizerStandalone& GetQBLocalizer();

} // namespace velmar

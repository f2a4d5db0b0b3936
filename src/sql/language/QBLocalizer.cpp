/*
 * Connects code that shows texts with the current language. A localizer registers with the manager
 * on construction; when the language changes the manager calls DoLocalize, whose handlers fetch
 * their texts again through the Localize methods. These ask the current source for the localizer's
 * section and use the default passed by the caller otherwise. The defaults recorded by key are a
 * separate store that the lookups do not consult, so a caller has to fetch one and pass it in.
 */
#include "sql/language/QBLocalizer.h"

#include "sql/language/LanguageManager.h"

#include "rtl/Unicode.h"

namespace velmar {

namespace {

// The two lists must be different objects, since the target is cleared before the source is read.
void CopyStrings(const TStringList& from, TStringList& to) {
    to.Clear();
    for (int i = 0; i < from.Count(); ++i) {
        to.Add(from.Strings(i));
    }
}

} // namespace

// Keys and Texts run in parallel, so both grow together and an index found in one is valid in the
// other. Setting "Title" and then "TITLE" leaves one entry with the second text.
template <class Text>
void TacQBLocalizerBase::DefaultStore<Text>::Set(const std::u16string& key, const Text& text) {
    const std::u16string upper = WideUpperCase(key);
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        if (Keys[i] == upper) {
            Texts[i] = text;
            return;
        }
    }
    Keys.push_back(upper);
    Texts.push_back(text);
}

template <class Text>
Text TacQBLocalizerBase::DefaultStore<Text>::Get(const std::u16string& key) const {
    const std::u16string upper = WideUpperCase(key);
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        if (Keys[i] == upper) {
            return Texts[i];
        }
    }
    // A key never set gives an empty text, which can't be told apart from a recorded empty one.
    return {};
}

TacQBLocalizerBase::TacQBLocalizerBase() : manager_(GetLanguageManager()) { manager_.RegisterLocalizer(this); }

TacQBLocalizerBase::~TacQBLocalizerBase() { manager_.UnregisterLocalizer(this); }

void TacQBLocalizerBase::DoLocalize() {
    // A handler must not add another handler to this localizer while it runs, as that could
    // reallocate the vector being walked.
    for (const TNotifyEvent& handler : localizeHandlers_) {
        handler(this);
    }
    // Calling an empty std::function would throw, so an unassigned event is skipped.
    if (OnLocalize) {
        OnLocalize(this);
    }
}

void TacQBLocalizerBase::Loaded() {
    ReadDefaults();
    DoLocalize();
}

std::u16string TacQBLocalizerBase::Localize(const std::u16string& key, const std::u16string& defaultText) const {
    TacQBLanguageSourceBase* source = manager_.CurrentSource();
    return source == nullptr ? defaultText : source->ReadWideString(GetSectionName(), key, defaultText);
}

std::string TacQBLocalizerBase::LocalizeInCurrentLanguage(const std::u16string& key,
                                                          const std::string& defaultText) const {
    TacQBLanguageSourceBase* source = manager_.CurrentSource();
    // Without a current language the default comes back byte for byte; with one it passes through
    // that language's code page.
    return source == nullptr ? defaultText : source->ReadString(GetSectionName(), key, defaultText);
}

void TacQBLocalizerBase::LocalizeStrings(const std::u16string& key, TStringList& destination,
                                         const TStringList* defaults) const {
    if (TacQBLanguageSourceBase* source = manager_.CurrentSource()) {
        source->ReadStrings(GetSectionName(), key, destination, defaults);
        return;
    }
    if (defaults != nullptr) {
        CopyStrings(*defaults, destination);
    } else {
        destination.Clear();
    }
}

void TacQBLocalizerBase::SetDefaultText(const std::u16string& key, const std::string& text) {
    ansiDefaults_.Set(key, text);
}

std::string TacQBLocalizerBase::GetDefaultText(const std::u16string& key) const { return ansiDefaults_.Get(key); }

void TacQBLocalizerBase::SetDefaultWideText(const std::u16string& key, const std::u16string& text) {
    wideDefaults_.Set(key, text);
}

std::u16string TacQBLocalizerBase::GetDefaultWideText(const std::u16string& key) const {
    return wideDefaults_.Get(key);
}

void TacQBLocalizerBase::SetDefaultStrings(const std::u16string& key, const TStringList& list) {
    // The list is copied into the map, creating the entry if needed, so later changes to the
    // caller's list have no effect.
    CopyStrings(list, listDefaults_[key]);
}

const TStringList* TacQBLocalizerBase::GetDefaultStrings(const std::u16string& key) const {
    const auto found = listDefaults_.find(key);
    // The pointer survives the adding of other keys, but setting the same key again changes the
    // list it points to.
    return found == listDefaults_.end() ? nullptr : &found->second;
}

void TacQBLocalizerBase::AddLocalizeHandler(TNotifyEvent handler) { localizeHandlers_.push_back(std::move(handler)); }

TacQBLocalizerStandalone& GetQBLocalizer() {
    // One shared instance, registered with the manager from the first call on.
    static TacQBLocalizerStandalone localizer(u"Query Builder");
    return localizer;
}

} // namespace velmar

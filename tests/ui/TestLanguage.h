#pragma once

#include "sql/language/LanguageManager.h"
#include "sql/language/LanguageSource.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// Adds a language with the given texts in one section to the program's language manager; its index.
inline int AddTestLanguage(const std::u16string& section,
                           const std::vector<std::pair<std::u16string, std::u16string>>& texts, bool rightToLeft) {
    auto source = std::make_unique<TacQBLanguageSourceIniFile>(u"Test language");
    for (const auto& [key, text] : texts) source->WriteWideString(section, key, text);
    if (rightToLeft) source->WriteWideString(u"General Settings", u"BiDiMode", u"BiDiRightToLeft");
    source->LoadGeneralSettings();
    TacQBLanguageManager& manager = GetLanguageManager();
    manager.AddSource(std::move(source), false);
    return manager.SourceCount() - 1;
}

// Leaves the program without a current language when the test ends.
struct NoLanguageAfterwards {
    NoLanguageAfterwards() = default;
    NoLanguageAfterwards(const NoLanguageAfterwards&) = delete;
    NoLanguageAfterwards& operator=(const NoLanguageAfterwards&) = delete;
    ~NoLanguageAfterwards() { GetLanguageManager().SetCurrentIndex(-1); }
};

} // namespace velmar::test

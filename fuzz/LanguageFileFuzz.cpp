// The language-file reader: a language's ini text in UTF-8 or UTF-16, its general settings, and its texts
// read back in the language's code page, as single texts, texts of several lines (key.0, key.1, ...) and
// lists (key.Item0, ...). A text written into a section reads back as written.

#include "sql/language/LanguageSource.h"

#include "rtl/StringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TacQBLanguageSourceIniFile language(u"Fuzz");
    std::istringstream stream(std::string(reinterpret_cast<const char*>(data), size));
    language.IniFile().LoadFromStream(stream);
    language.LoadGeneralSettings();

    TStringList defaults, texts;
    defaults.Add("first");
    defaults.Add("second");
    for (const std::u16string& section : language.IniFile().SectionNames()) {
        const TacWideStrings lines = language.IniFile().ReadSectionLines(section);
        for (int i = 0; i < lines.GetCount(); ++i) {
            // The key an entry belongs to is its name up to the first ".": "Caption.2" is line 2 of "Caption".
            const std::u16string name = lines.GetName(i);
            const std::u16string key = name.substr(0, name.find(u'.'));
            language.ReadString(section, key, "default");
            language.ReadStrings(section, key, texts, &defaults);
        }
        const std::u16string value = u"written \u00FC\u20AC";
        language.WriteWideString(section, u"Fuzz Key", value);
        if (language.ReadWideString(section, u"Fuzz Key", u"") != value) std::abort();
    }
    return 0;
}

// The ini file reader over a file a user or another program wrote. Every section and key it lists reads
// back, and a key written into a section it lists reads back from the saved file without changing what the
// other sections hold.

#include "rtl/Files.h"
#include "rtl/IniFile.h"
#include "rtl/StringList.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmar;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// Each section's "key=value" lines, one section after another.
std::string Content(const TIniFile& ini) {
    TStringList sections, values;
    ini.ReadSections(sections);
    std::string content;
    for (int i = 0; i < sections.Count(); ++i) {
        ini.ReadSectionValues(sections.Strings(i), values);
        content += "[" + sections.Strings(i) + "]\n" + values.Text();
    }
    return content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TempFile file("velmar-fuzz-", ".ini");
    WriteFileBytes(file.Path(), std::string_view(reinterpret_cast<const char*>(data), size));
    TIniFile ini(file.Path());

    TStringList sections, keys;
    ini.ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string& section = sections.Strings(i);
        ini.ReadSection(section, keys);
        for (int k = 0; k < keys.Count(); ++k) {
            Require(ini.ValueExists(section, keys.Strings(k)));
            ini.ReadInteger(section, keys.Strings(k), 0);
        }
        Require(ini.SectionExists(section) == (keys.Count() > 0));
    }
    if (sections.Count() == 0) return 0;

    const std::string& section = sections.Strings(sections.Count() - 1);
    const std::string before = Content(ini);
    const bool existed = ini.ValueExists(section, "Fuzz Key");
    try {
        ini.WriteString(section, "Fuzz Key", "written value");
    } catch (const EIniFileException&) {
        return 0;
    }
    const TIniFile saved(file.Path());
    Require(saved.ReadString(section, "Fuzz Key", "") == "written value");
    if (!existed) {
        TIniFile unchanged(file.Path());
        unchanged.DeleteKey(section, "Fuzz Key");
        Require(Content(unchanged) == before);
    }
    return 0;
}

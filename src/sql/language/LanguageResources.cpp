/*
 * Holds the built-in language files as strings in memory and finds them by name and type. One
 * table carries the file contents, the other pairs a display name with a resource name. The
 * language manager walks the second table, and each source it creates looks its contents up in the
 * first, so the names in both have to agree. Both tables are built at first use and do not change
 * afterwards.
 */
#include "sql/language/LanguageResources.h"

#include "rtl/StringUtils.h"

namespace velmar {

namespace {

struct Resource {
    std::string Name;
    std::string Type;
    std::string Data;
};

// Language files are UTF-8 with a byte-order mark and LF line ends. Of the translations only the English
// message texts of the SQL core are held; every lookup of a missing key returns the caller's default.
std::string LanguageFile(const std::string& charset, const std::string& sections) {
    // The last escape of the byte-order mark ends at "[" because that is no hex digit; a digit or
    // a letter from A to F in its place would be read as part of the escape.
    return "\xEF\xBB\xBF[General Settings]\nCharSet=" + charset + "\n" + sections;
}

const std::vector<Resource>& Resources() {
    // A file with empty sections holds just its charset, so looking up a message in German, for
    // example, gives the caller's default. The English texts named .0 to .3 are the lines of one
    // message.
    static const std::vector<Resource> resources{
        {"ENGLISH.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", R"([Query Builder]
acQBBadObjectName=Invalid object name
acQBBadSelectStatement=Invalid SELECT statement
acQBBadFromObjectExpression=Invalid FROM object expression
acQBUnexpectedToken=Unexpected token "%s"
acQBUnexpectedTokenAt=Unexpected token "%0:s" at line %1:d, pos %2:d
acQBNestingTooDeep=The statement is nested too deeply at %s.
acQBNoSyntaxProvider=Syntax provider is not specified
acQBNoMetadataProvider=Metadata provider is not specified
acQBNoConnectionObject=Connection object is not specified (property %s is not assigned)
acQBErrorExecQuery.0=Error executing query:
acQBErrorExecQuery.1=%0:s
acQBErrorExecQuery.2=Message:
acQBErrorExecQuery.3=%1:s
)")},
        {"GERMAN.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"SPANISH.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"ITALIAN.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"CHINESE.LNG", "LANGUAGE", LanguageFile("GB2312_CHARSET", "")},
        {"CZECH.LNG", "LANGUAGE", LanguageFile("EASTEUROPE_CHARSET", "")},
        {"PORTUGUESE_BRAZIL.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"TURKISH.LNG", "LANGUAGE", LanguageFile("TURKISH_CHARSET", "")},
        {"JAPANESE.LNG", "LANGUAGE", LanguageFile("SHIFTJIS_CHARSET", "")},
        {"RUSSIAN.LNG", "LANGUAGE", LanguageFile("RUSSIAN_CHARSET", "")},
        {"SWEDISH.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"FRENCH.LNG", "LANGUAGE", LanguageFile("ANSI_CHARSET", "")},
        {"BULGARIAN.LNG", "LANGUAGE", LanguageFile("RUSSIAN_CHARSET", "")},
    };
    return resources;
}

} // namespace

const std::string* FindResource(const std::string& name, const std::string& type) {
    for (const Resource& resource : Resources()) {
        if (SameText(resource.Name, name) && SameText(resource.Type, type)) {
            // Points into the static table, so the caller must not free it and may keep it while
            // the program runs.
            return &resource.Data;
        }
    }
    return nullptr;
}

const std::vector<TacBuiltInLanguage>& BuiltInLanguages() {
    // The position here becomes the source index in the manager: English is 0, German 1, Bulgarian
    // 12. A resource name without a matching "LANGUAGE" entry in Resources makes the manager's
    // creation fail with EResNotFound.
    static const std::vector<TacBuiltInLanguage> languages{
        {"English", "ENGLISH.LNG"},
        {"German", "GERMAN.LNG"},
        {"Spanish", "SPANISH.LNG"},
        {"Italian", "ITALIAN.LNG"},
        {"Chinese", "CHINESE.LNG"},
        {"Czech", "CZECH.LNG"},
        {"Portuguese(Brazil)", "PORTUGUESE_BRAZIL.LNG"},
        {"Turkish", "TURKISH.LNG"},
        {"Japanese", "JAPANESE.LNG"},
        {"Russian", "RUSSIAN.LNG"},
        {"Swedish", "SWEDISH.LNG"},
        {"French", "FRENCH.LNG"},
        {"Bulgarian", "BULGARIAN.LNG"},
    };
    return languages;
}

} // namespace velmar

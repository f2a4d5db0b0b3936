/*
 * Builds the separators, patterns and names for a locale from two constant tables, one by language
 * and one by language and territory. A locale name is cut down to its language and territory,
 * matched against the territory rows, and the chosen row is merged with the names of its language
 * into a settings object that owns its strings. Names that match no row get the English defaults.
 * The process-wide settings are made this way from the environment at their first use and are then
 * shared by reference.
 */
#include "rtl/FormatSettings.h"

#include <cstdlib>
#include <string_view>

namespace velmar {

namespace {

// Month and day names of one language; days start with Sunday.
struct LanguageNames {
    // Build finds the row by comparing this with the first two characters of a locale name, so the
    // codes must be two letters long.
    std::string_view Language;
    std::array<const char*, 12> ShortMonths;
    std::array<const char*, 12> LongMonths;
    std::array<const char*, 7> ShortDays;
    std::array<const char*, 7> LongDays;
    // Empty for several languages; the time patterns of their locales have no AMPM part.
    const char* AM;
    const char* PM;
};

// Separators and patterns of one language in one territory.
struct LocaleFormats {
    // Compared whole for an exact match; the part before "_" serves the fallback by language.
    std::string_view Name; // language_TERRITORY
    const char* Decimal;
    const char* Thousand;
    // May be more than one byte long, as the no-break space is in UTF-8.
    const char* Currency;
    // Indexes the positive money patterns in Format.cpp, from 0 to 3: 2 puts a space between the
    // currency and the number.
    int CurrencyFormat;
    // Indexes the negative patterns there, from 0 to 15: 12 is "$ -1", so a Dutch amount reads "€
    // -5,00".
    int NegCurrFormat;
    // Decimals of "%m" when the directive gives no precision; 0 for ja_JP, so yen amounts show
    // whole.
    int CurrencyDecimals;
    const char* DateSeparator;
    const char* ShortDate;
    // Quoted parts are literal words: in "d' de 'MMMM" the quotes keep the "d" of " de " from
    // being taken for a day.
    const char* LongDate;
    const char* ShortTime;
    const char* LongTime;
};

// UTF-8 bytes of the no-break space, which keeps the digit groups of a number together on one
// line. A macro, so that it can stand in the constant tables as a literal; it is undefined again
// after them.
#define NBSP "\xC2\xA0"

// Each language used in kLocales needs a row here. Without one, Build would keep the English names
// beside the foreign patterns, and report nothing.
constexpr LanguageNames kLanguages[] = {
    {"en",
     {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
     {"January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
      "December"},
     {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
     {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
     "AM",
     "PM"},
    {"de",
     {"Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"},
     {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober", "November",
      "Dezember"},
     {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"},
     {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"},
     "",
     ""},
    {"fr",
     {"janv.", "févr.", "mars", "avr.", "mai", "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc."},
     {"janvier", "février", "mars", "avril", "mai", "juin", "juillet", "août", "septembre", "octobre", "novembre",
      "décembre"},
     {"dim.", "lun.", "mar.", "mer.", "jeu.", "ven.", "sam."},
     {"dimanche", "lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi"},
     "",
     ""},
    {"es",
     {"ene.", "feb.", "mar.", "abr.", "may.", "jun.", "jul.", "ago.", "sept.", "oct.", "nov.", "dic."},
     {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto", "septiembre", "octubre", "noviembre",
      "diciembre"},
     {"dom.", "lun.", "mar.", "mié.", "jue.", "vie.", "sáb."},
     {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"},
     "a. m.",
     "p. m."},
    {"it",
     {"gen", "feb", "mar", "apr", "mag", "giu", "lug", "ago", "set", "ott", "nov", "dic"},
     {"gennaio", "febbraio", "marzo", "aprile", "maggio", "giugno", "luglio", "agosto", "settembre", "ottobre",
      "novembre", "dicembre"},
     {"dom", "lun", "mar", "mer", "gio", "ven", "sab"},
     {"domenica", "lunedì", "martedì", "mercoledì", "giovedì", "venerdì", "sabato"},
     "",
     ""},
    {"pt",
     {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"},
     {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro", "novembro",
      "dezembro"},
     {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"},
     {"domingo", "segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado"},
     "",
     ""},
    {"nl",
     {"jan", "feb", "mrt", "apr", "mei", "jun", "jul", "aug", "sep", "okt", "nov", "dec"},
     {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus", "september", "oktober", "november",
      "december"},
     {"zo", "ma", "di", "wo", "do", "vr", "za"},
     {"zondag", "maandag", "dinsdag", "woensdag", "donderdag", "vrijdag", "zaterdag"},
     "",
     ""},
    {"ru",
     {"янв", "фев", "мар", "апр", "май", "июн", "июл", "авг", "сен", "окт", "ноя", "дек"},
     {"январь", "февраль", "март", "апрель", "май", "июнь", "июль", "август", "сентябрь", "октябрь", "ноябрь",
      "декабрь"},
     {"Вс", "Пн", "Вт", "Ср", "Чт", "Пт", "Сб"},
     {"воскресенье", "понедельник", "вторник", "среда", "четверг", "пятница", "суббота"},
     "",
     ""},
    {"pl",
     {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"},
     {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec", "lipiec", "sierpień", "wrzesień", "październik",
      "listopad", "grudzień"},
     {"niedz.", "pon.", "wt.", "śr.", "czw.", "pt.", "sob."},
     {"niedziela", "poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota"},
     "",
     ""},
    {"cs",
     {"led", "úno", "bře", "dub", "kvě", "čvn", "čvc", "srp", "zář", "říj", "lis", "pro"},
     {"leden", "únor", "březen", "duben", "květen", "červen", "červenec", "srpen", "září", "říjen", "listopad",
      "prosinec"},
     {"ne", "po", "út", "st", "čt", "pá", "so"},
     {"neděle", "pondělí", "úterý", "středa", "čtvrtek", "pátek", "sobota"},
     "dop.",
     "odp."},
    {"ja",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"日", "月", "火", "水", "木", "金", "土"},
     {"日曜日", "月曜日", "火曜日", "水曜日", "木曜日", "金曜日", "土曜日"},
     "午前",
     "午後"},
    {"zh",
     {"1月", "2月", "3月", "4月", "5月", "6月", "7月", "8月", "9月", "10月", "11月", "12月"},
     {"一月", "二月", "三月", "四月", "五月", "六月", "七月", "八月", "九月", "十月", "十一月", "十二月"},
     {"周日", "周一", "周二", "周三", "周四", "周五", "周六"},
     {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"},
     "上午",
     "下午"},
};

// The first row of a language is the one a locale of that language and an unknown territory gets.
constexpr LocaleFormats kLocales[] = {
    {"en_US", ".", ",", "$", 0, 0, 2, "/", "M/d/yyyy", "dddd, MMMM d, yyyy", "h:mm AMPM", "h:mm:ss AMPM"},
    {"en_GB", ".", ",", "£", 0, 1, 2, "/", "dd/MM/yyyy", "dd MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"de_DE", ",", ".", "€", 3, 8, 2, ".", "dd.MM.yyyy", "dddd, d. MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"fr_FR", ",", NBSP, "€", 3, 8, 2, "/", "dd/MM/yyyy", "dddd d MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"es_ES", ",", ".", "€", 3, 8, 2, "/", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "h:mm", "h:mm:ss"},
    {"it_IT", ",", ".", "€", 3, 8, 2, "/", "dd/MM/yyyy", "dddd d MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"pt_PT", ",", NBSP, "€", 3, 8, 2, "/", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "hh:mm", "hh:mm:ss"},
    {"pt_BR", ",", ".", "R$", 2, 9, 2, "/", "dd/MM/yyyy", "dddd, d' de 'MMMM' de 'yyyy", "hh:mm", "hh:mm:ss"},
    {"nl_NL", ",", ".", "€", 2, 12, 2, "-", "d-M-yyyy", "dddd d MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"ru_RU", ",", NBSP, "₽", 3, 8, 2, ".", "dd.MM.yyyy", "d MMMM yyyy 'г.'", "h:mm", "h:mm:ss"},
    {"pl_PL", ",", NBSP, "zł", 3, 8, 2, ".", "dd.MM.yyyy", "d MMMM yyyy", "hh:mm", "hh:mm:ss"},
    {"cs_CZ", ",", NBSP, "Kč", 3, 8, 2, ".", "dd.MM.yyyy", "dddd d. MMMM yyyy", "h:mm", "h:mm:ss"},
    {"ja_JP", ".", ",", "¥", 0, 1, 0, "/", "yyyy/MM/dd", "yyyy'年'M'月'd'日'", "h:mm", "h:mm:ss"},
    {"zh_CN", ".", ",", "¥", 0, 2, 2, "/", "yyyy/M/d", "yyyy'年'M'月'd'日'", "h:mm", "h:mm:ss"},
};

#undef NBSP

// Copies the literals into strings, so a caller can replace single names in its settings. N comes
// from the argument and serves both months (12) and days (7).
template <std::size_t N>
std::array<std::string, N> Names(const std::array<const char*, N>& names) {
    std::array<std::string, N> result;
    for (std::size_t i = 0; i < N; ++i) result[i] = names[i];
    return result;
}

// Starts from the English defaults and overwrites what the tables hold. TimeSeparator and
// TwoDigitYearCenturyWindow have no column and so keep their defaults in all locales; a new field
// in FormatSettings does the same until it is set here.
FormatSettings Build(const LocaleFormats& formats) {
    FormatSettings fs;
    fs.DecimalSeparator = formats.Decimal;
    fs.ThousandSeparator = formats.Thousand;
    fs.CurrencyString = formats.Currency;
    fs.CurrencyFormat = formats.CurrencyFormat;
    fs.NegCurrFormat = formats.NegCurrFormat;
    fs.CurrencyDecimals = formats.CurrencyDecimals;
    fs.DateSeparator = formats.DateSeparator;
    // Derived rather than stored: where the comma is the decimal separator, lists need another
    // sign, or "1,5" could be one number or two items.
    fs.ListSeparator = std::string_view(formats.Decimal) == "," ? ";" : ",";
    fs.ShortDateFormat = formats.ShortDate;
    fs.LongDateFormat = formats.LongDate;
    fs.ShortTimeFormat = formats.ShortTime;
    fs.LongTimeFormat = formats.LongTime;
    // Relies on each table name beginning with a two-letter language code.
    const std::string_view language = formats.Name.substr(0, 2);
    for (const auto& names : kLanguages) {
        if (names.Language != language) continue;
        fs.ShortMonthNames = Names(names.ShortMonths);
        fs.LongMonthNames = Names(names.LongMonths);
        fs.ShortDayNames = Names(names.ShortDays);
        fs.LongDayNames = Names(names.LongDays);
        fs.TimeAMString = names.AM;
        fs.TimePMString = names.PM;
    }
    return fs;
}

} // namespace

FormatSettings FormatSettings::English() { return FormatSettings(); }

// An exact match of language and territory wins wherever it stands in the table; otherwise the
// first row of the language is used. "pt_BR.UTF-8" finds its own row, "de_AT" falls back to de_DE,
// and "C" matches neither way and gives English. The comparison is case-sensitive, so "DE_de" is
// unknown.
FormatSettings FormatSettings::ForLocale(const std::string& localeName) {
    // "de_DE.UTF-8@euro": the language and territory stand before the code set and the modifier.
    const std::string_view name(localeName);
    // With neither sign present, find_first_of gives npos and substr keeps the whole name; the
    // same holds for a name without "_" in the next step.
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const std::string_view language = base.substr(0, base.find('_'));
    const LocaleFormats* fallback = nullptr;
    for (const auto& formats : kLocales) {
        if (formats.Name == base) return Build(formats);
        // Only the first row of the language is remembered, and the loop goes on because an exact
        // match may still follow: "pt_BR" passes pt_PT first.
        if (!fallback && formats.Name.substr(0, formats.Name.find('_')) == language) fallback = &formats;
    }
    return fallback ? Build(*fallback) : English();
}

// Returns the one shared object, not a copy: a change made through the reference is seen by all
// later conversions without explicit settings. Only the first initialisation is guarded by the
// language against concurrent calls; later changes have no lock here.
FormatSettings& DefaultFormatSettings() {
    // The lambda runs at the first call only, so later changes to the environment have no effect.
    static FormatSettings settings = [] {
        for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(variable);
            // An empty variable counts as unset. The first one with a value decides even if its
            // locale is unknown: LC_ALL=C with LANG=de_DE.UTF-8 gives English settings.
            if (value && *value) return FormatSettings::ForLocale(value);
        }
        return FormatSettings::English();
    }();
    return settings;
}

} // namespace velmar

/*
 * Gives database drivers shared steps around a query: reading connection properties, reparsing
 * parameters when the SQL changes and describing result columns. ZReparseParams returns the marker
 * names from which ZBoundValues later builds the values, so both must work on the same parameters
 * and text. The date conversions carry the time as ticks, apart from the date.
 */
#include "drivers/DriverSupport.h"

#include "rtl/SysUtils.h"

#include <cmath>

namespace velmar {

std::string ZPropertyValue(const std::vector<std::string>& properties, const std::string& name,
                           const std::string& fallback) {
    for (const std::string& line : properties) {
        const auto equals = line.find('=');
        // Lines without an equals sign are skipped and the first match wins; its value keeps
        // spaces and further equals signs.
        if (equals != std::string::npos && SameText(Trim(line.substr(0, equals)), name)) return line.substr(equals + 1);
    }
    return fallback;
}

int ZPropertySeconds(const std::vector<std::string>& properties, const std::string& name, int fallback) {
    std::int32_t seconds = 0;
    if (TryStrToInt(Trim(ZPropertyValue(properties, name)), seconds) && seconds > 0) return seconds;
    return fallback;
}

TDateTime ZEncodeDateTime(int year, int month, int day, std::int64_t timeTicks) {
    TDateTime date = 0;
    // A date that cannot be encoded becomes day 0, 1899-12-30, and the time is kept.
    if (!TryEncodeDate(year, month, day, date)) date = 0;
    const double time = static_cast<double>(timeTicks) / static_cast<double>(ZTicksPerDay);
    return ComposeDateTime(date, time);
}

// The time to the millisecond as the runtime decodes it: a part of one is cut, never carried into the next
// second or day.
void ZDecodeDateTime(TDateTime value, int& year, int& month, int& day, std::int64_t& timeTicks) {
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, millisecond);
    // A millisecond is 10 ticks, so 00:00:01.500 gives 1500 * 10 = 15000.
    timeTicks = (((hour * 60LL + minute) * 60 + second) * 1000 + millisecond) * (ZTicksPerDay / 86'400'000);
}

TParsedSQL ZReparseParams(TParams& params, const std::string& sql, const TSQLLiteralRules& rules) {
    // The copy is needed because Clear empties params before the old values are matched by name.
    TParams previous = params;
    params.Clear();
    TParsedSQL parsed = params.ParseSQL(sql, true, rules);
    for (int i = 0; i < params.Count(); ++i)
        if (const TParam* old = previous.FindParam(params[i].Name())) params[i].Assign(*old);
    return parsed;
}

std::vector<ZParamValue> ZBoundValues(const TParams& params, const TParsedSQL& parsed) {
    std::vector<ZParamValue> values;
    values.reserve(parsed.Names.size());
    for (const std::string& name : parsed.Names) {
        const TParam& param = params.ParamByName(name);
        values.push_back({param.Value(), param.DataType()});
    }
    return values;
}

void ZAddFieldDefs(TFieldDefs& defs, const std::vector<ZColumnInfo>& columns, bool readOnly) {
    for (const ZColumnInfo& column : columns) {
        std::string name = column.Name;
        // With ID taken, a second ID becomes ID_1 and a third ID_2; each try starts from the
        // column's own name.
        for (int suffix = 1; defs.IndexOf(name) >= 0; ++suffix) name = column.Name + "_" + std::to_string(suffix);
        TFieldDef& def = defs.Add(name, column.DataType, column.Size, column.Required);
        def.SetPrecision(column.Precision);
        def.SetReadOnly(readOnly || column.ReadOnly);
    }
}

} // namespace velmar

#pragma once

#include "data/FieldDefs.h"
#include "data/Params.h"
#include "drivers/ZDriver.h"
#include "rtl/Value.h"

#include <string>
#include <vector>

namespace velmar {

// The value of the extra property "name=value" (name compared without regard to case), or fallback.
std::string ZPropertyValue(const std::vector<std::string>& properties, const std::string& name,
                           const std::string& fallback = {});
// The property as whole seconds of a time-out: fallback when absent, not a number or not positive.
int ZPropertySeconds(const std::vector<std::string>& properties, const std::string& name, int fallback);

// A date-time from its parts as servers send them (the time in ten-thousandths of a second), keeping the
// rule that before 1899-12-30 the date counts back while the time of day still counts forward.
TDateTime ZEncodeDateTime(int year, int month, int day, std::int64_t timeTicks);
// The parts of a date-time the same way: the date and the time of day in ten-thousandths of a second.
void ZDecodeDateTime(TDateTime value, int& year, int& month, int& day, std::int64_t& timeTicks);
constexpr std::int64_t ZTicksPerDay = 864000000;

// Finds the ":name" parameters of a query's new SQL text, stepping over the server's literals that rules
// name; parameters of the old text keep their values.
TParsedSQL ZReparseParams(TParams& params, const std::string& sql, const TSQLLiteralRules& rules = {});
// The values of the parameters in the order of their markers.
std::vector<ZParamValue> ZBoundValues(const TParams& params, const TParsedSQL& parsed);
// One field definition per result column; columns with the same name get "_1", "_2", ...
void ZAddFieldDefs(TFieldDefs& defs, const std::vector<ZColumnInfo>& columns, bool readOnly);

} // namespace velmar

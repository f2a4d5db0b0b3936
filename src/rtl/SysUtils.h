#pragma once

// The class library's system utilities in one include, for callers that use several of them; new code
// includes the header of the concept it uses.
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "rtl/DateTimeParse.h"
#include "rtl/FloatFormat.h"
#include "rtl/Format.h"
#include "rtl/StrToNumber.h"
#include "rtl/StringUtils.h"

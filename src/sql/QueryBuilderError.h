#pragma once

#include "rtl/Exception.h"

namespace velmar {

// An error of the SQL core outside parsing, such as a query the metadata provider could not run.
VELMAR_EXCEPTION_CLASS(EacQueryBuilderError, Exception);

} // namespace velmar

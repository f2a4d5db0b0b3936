#pragma once

#include "ExportTestData.h"

namespace velmar::test {

// The shared sample rows and two more that the binary formats' readers check: the largest values the
// columns hold with a memo over several 512-byte blocks with characters outside ASCII, and the smallest
// with a memo that fills a block's text exactly.
ListDataSet::Rows RowsForReaders();

} // namespace velmar::test

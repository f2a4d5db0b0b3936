/*
 * Extends the shared sample rows with two rows of extreme values, nulls and long memos for the
 * readers' tests.
 */
#include "ReaderRows.h"

#include "rtl/SysUtils.h"

namespace velmar::test {

ListDataSet::Rows RowsForReaders() {
    ListDataSet::Rows rows = SampleRows();
    std::string longMemo;
    // The size is tested before each append, so the memo ends at 1500 bytes or a little over. The
    // running size written into each line makes the lines differ, so lost or swapped blocks show
    // up.
    while (longMemo.size() < 1500)
        longMemo += "Memo line \xC3\xA9t\xC3\xA9 " + std::to_string(longMemo.size()) + "\r\n";
    const Value null = Value::Null();
    rows.push_back({2147483647, std::int64_t{999999999999999999}, 1e300, Currency{999999999999}, true,
                    Value::FromDateTime(EncodeDate(9999, 12, 31)), Value::FromDateTime(EncodeTime(23, 59, 59, 0)),
                    Value::FromDateTime(EncodeDate(1900, 1, 1) + EncodeTime(0, 0, 1, 0)), longMemo, null,
                    std::string(40, 'W')});
    rows.push_back({-2147483647, std::int64_t{-99999999999999999}, -1e-300, Currency{-999999999999}, false,
                    Value::FromDateTime(EncodeDate(1600, 1, 1)), null, null, std::string(504, 'b'), null, "x"});
    return rows;
}

} // namespace velmar::test

#pragma once

#include "export/db/jet/JetTableDef.h"
#include "rtl/Value.h"

#include <string>
#include <string_view>

namespace velmar {

// Values to the bytes a column stores and back. Encoding refuses, with an EJetError naming the column, a
// value of a kind the column does not take or one that does not fit it.
class TJetFieldCodec {
public:
    explicit TJetFieldCodec(const TJetLayout& layout) : layout_(&layout) {}

    // A fixed-length column other than Boolean: exactly the column's bytes.
    std::string EncodeFixed(const TJetColumnDef& col, const Value& value) const;
    bool EncodeBoolean(const TJetColumnDef& col, const Value& value) const;
    // Text and Binary: the bytes of the row; Memo and LongBinary: the bytes of the long value.
    std::string EncodeVariable(const TJetColumnDef& col, const Value& value) const;

    // The stored text of a Text or Memo column as UTF-8.
    std::string DecodeText(const TJetColumnDef& col, std::string_view bytes) const;
    // A Byte, Integer or Long column.
    static std::int64_t DecodeInteger(const TJetColumnDef& col, std::string_view bytes);

private:
    std::string EncodeText(const TJetColumnDef& col, const std::string& text) const;

    const TJetLayout* layout_;
};

// Text in Jet 4's compressed form when that is shorter, or as UTF-16: "\xFF\xFE", then bytes that each hold a
// character below U+0100, switching to and from two-byte characters at a zero byte.
std::string JetCompressText(std::u16string_view text);
std::u16string JetUncompressText(std::string_view bytes);

} // namespace velmar

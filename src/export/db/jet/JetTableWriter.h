#pragma once

#include "export/db/jet/JetDataPage.h"
#include "export/db/jet/JetFieldCodec.h"
#include "export/db/jet/JetIndexKey.h"
#include "export/db/jet/JetIndexTree.h"
#include "export/db/jet/JetLongValueWriter.h"
#include "export/db/jet/JetPageFile.h"
#include "export/db/jet/JetRow.h"
#include "export/db/jet/JetTableDef.h"

#include <memory>

namespace velmar {

// Appends rows to one table: fills its last data page and then new ones, each written as it fills, puts each
// row's entries into its indexes' pages, and on Close records the pages it owns, its row count and the count
// of each index's keys. A row whose key a unique index already holds is refused, as is every row of a table in
// an enforced relationship (whose other side this program does not check).
class TJetTableWriter : public TJetTableAppender {
public:
    TJetTableWriter(std::shared_ptr<TJetPageFile> file, TJetTableDef def);
    ~TJetTableWriter() override;

    void Append(const std::vector<Value>& row) override;
    void Close() override;

private:
    struct TIndex {
        const TJetRealIndex* Def;
        std::string Name;
        bool Primary;
        bool Unique;
        mutable TJetIndexTree Tree; // a lookup fills its page cache
    };
    // The row's key in each index, empty where an index that ignores NULLs leaves the row out; EJetError when a
    // unique index holds the key already.
    std::vector<std::string> Keys(const std::vector<TJetField>& fields) const;
    std::vector<TJetField> Encode(const std::vector<Value>& row, std::vector<std::string>& longValues) const;

    std::shared_ptr<TJetPageFile> file_;
    TJetTableDef def_;
    TJetFieldCodec codec_;
    TJetIndexKey keys_;
    std::vector<TIndex> indexes_;
    TJetUsageMap owned_;
    TJetLongValueWriter longValues_;
    TJetDataPage page_;
    std::uint32_t pageNumber_ = 0;
    bool closed_ = false;
};

} // namespace velmar

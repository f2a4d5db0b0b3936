#pragma once

#include "export/db/jet/JetDataPage.h"
#include "export/db/jet/JetFieldCodec.h"
#include "export/db/jet/JetLongValueWriter.h"
#include "export/db/jet/JetPageFile.h"
#include "export/db/jet/JetRow.h"
#include "export/db/jet/JetTableDef.h"

#include <memory>

namespace velmar {

// Appends rows to one table: fills its last data page and then new ones, each written as it fills, and on
// Close records the pages it owns and its row count.
class TJetTableWriter : public TJetTableAppender {
public:
    TJetTableWriter(std::shared_ptr<TJetPageFile> file, TJetTableDef def);
    ~TJetTableWriter() override;

    void Append(const std::vector<Value>& row) override;
    void Close() override;

    // The row a pointer names.
    static std::string ReadRow(const TJetPageFile& file, std::uint32_t pointer);

private:
    std::vector<TJetField> Encode(const std::vector<Value>& row, std::vector<std::string>& longValues) const;

    std::shared_ptr<TJetPageFile> file_;
    TJetTableDef def_;
    TJetFieldCodec codec_;
    TJetUsageMap owned_;
    TJetLongValueWriter longValues_;
    TJetDataPage page_;
    std::uint32_t pageNumber_ = 0;
    bool closed_ = false;
};

} // namespace velmar

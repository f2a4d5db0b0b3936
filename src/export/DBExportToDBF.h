#pragma once

#include "export/DBExportToCellFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

enum TDBFVersion { dBase3, dBase3Memo, FoxPro, FoxProMemo, dBase4, dBase4Memo, VFP3 };
enum TDBFMemoType { dmDBT, dmFPT };

// A dBase or FoxPro table: fixed-width records after a header of field descriptors, with the memo and
// picture values in a memo file of 512-byte blocks beside it. The header's record count is completed
// when a file is closed, so it counts exactly the records written. The header's language driver id names
// the code page of the texts; a page without an id is named by a .cpg file beside the table.
class TDBExportToDBF : public TDBExportToCellFile {
public:
    TDBExportToDBF();

    TDBFVersion DBFVersion = dBase3;
    TDBFMemoType DBFMemoType = dmDBT;

    // A table has no title row, so none is taken over.
    void Assign(const TDBExportBaseComponent& source) override;

    // The most fields one table holds.
    static constexpr int MaxFields = 255;

protected:
    // Character fields are bytes of one code page.
    bool HoldsUtf8() const override { return false; }
    bool WritesDateTimeValues() const override { return true; }
    // A date field drops the time of day, and counts it so.
    bool KeepsTimeOfDay(const TSMEColumn& column) const override;
    void Prepare() override;
    void CreateFileStream(const std::string& fileName) override;
    void WriteString(std::string_view s) override;
    void BeginTable(int rowCount, int colCount) override;
    void SetColumnWidth(int col, int width) override;
    void BeginData() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void EndFile() override;
    void WriteCell(const TSMECell& cell) override;
    void CloseFile() override;

private:
    struct FieldDescriptor {
        std::string Name;
        char Type = 'C';
        int Offset = 0;
        int Width = 0;
        int Decimals = 0;
    };
    // How memo blocks are laid out: dBase III text ended by 1A 1A; dBase IV blocks starting FF FF 08 00
    // and the little-endian length with those 8 bytes; FoxPro blocks starting with the big-endian type
    // and text length, in a file whose header is big-endian too.
    enum MemoLayout { mlDBase3, mlDBase4, mlFoxPro };

    std::uint8_t VersionByte() const;
    // The code page of the character fields and memos; 0 where it is none a reader knows.
    int TableCodePage() const;
    std::string FieldName(const TSMEColumn& column, int col) const;
    void FillDescriptor(FieldDescriptor& d, const TSMEColumn& column, int width) const;
    std::string FormatValue(const FieldDescriptor& d, const TSMECell& cell);
    std::string MemoHeader() const;
    void AppendMemo(const std::string& text);
    void CloseMemoFile();

    const TSMEColumn* VisibleColumn(int index) const;

    std::vector<FieldDescriptor> fields_;
    std::size_t position_ = 0; // bytes written to the current DBF file
    std::size_t recordStart_ = 0; // where the open record began
    bool inRecord_ = false;
    bool headerWritten_ = false;
    std::uint32_t records_ = 0;
    std::string memoFileName_; // empty when the run writes to a stream of the caller's
    std::unique_ptr<TSMEFileStream> memo_;
    MemoLayout memoLayout_ = mlDBase3;
    bool memoTerminator_ = false;
    std::uint32_t nextBlock_ = 1;
};

} // namespace velmar

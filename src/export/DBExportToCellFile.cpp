#include "export/DBExportToCellFile.h"

#include "export/ExportConversions.h"
#include "export/ExportFiles.h"
#include "export/SMEMessages.h"
#include "rtl/CodePage.h"
#include "rtl/Files.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <cstdio>

namespace velmar {

std::string PartFileName(const std::string& fileName, int fileNumber) {
    if (fileNumber == 0) return fileName;
    char number[16];
    std::snprintf(number, sizeof number, "%03d", fileNumber);
    return ChangeFileExt(fileName, number + ExtractFileExt(fileName));
}

int TDBExportToCellFile::FirstDataRow() const {
    int row = static_cast<int>(Header.size()) + 1;
    if (AddTitle) {
        ++row;
        if (Options.Contains(soBlankRowAfterCaptions)) ++row;
    }
    return row;
}

void TDBExportToCellFile::ExportData() {
    OwnsStream = true;
    try {
        ExportRecords(nullptr);
    } catch (...) {
        OwnsStream = false;
        throw;
    }
    OwnsStream = false;
}

void TDBExportToCellFile::CreateFileStream(const std::string& fileName) {
    if (!OwnsStream || fileName.empty()) return;
    std::unique_ptr<TSMEFileStream> stream;
    if (Options.Contains(soMergeData) && CanMerge() && FileExists(fileName)) {
        stream = std::make_unique<TSMEFileStream>(fileName, TSMEFileStream::fmAppend);
    } else {
        ForceFileFolder(fileName);
        stream = std::make_unique<TSMEFileStream>(fileName, TSMEFileStream::fmCreate);
    }
    fileStream_ = stream.get();
    ownedStream_ = std::move(stream);
    OutputStream = ownedStream_.get();
}

void TDBExportToCellFile::WriteString(std::string_view s) {
    if (OutputStream) OutputStream->Write(s);
}

void TDBExportToCellFile::BeginFile() {
    RowsSinceFlush = 0;
    Statistic.RowsWritten = 0;
}

void TDBExportToCellFile::EndRow(bool) {
    ++RowsSinceFlush;
    if (fileStream_ && OutputStream == fileStream_ && RowsSinceFlush > 1024) {
        fileStream_->Flush();
        RowsSinceFlush = 0;
    }
    ++Statistic.RowsWritten;
}

void TDBExportToCellFile::WriteCell(TField*, TCellType, int, int col, const std::string&, TAlignment,
                                    const TFont*, TColor) {
    Statistic.CurrentColumn = col;
}

void TDBExportToCellFile::WriteTitleCell(TCellType cellType, int row, int col, int, const std::string& text,
                                         TAlignment alignment, const TFont* font, TColor color) {
    WriteCell(nullptr, cellType, row, col, text, alignment, font, color);
}

void TDBExportToCellFile::ConvertCellText() {
    const bool ascii = IsAscii(CellText);
    if (ascii && CharacterSet == csANSI_WINDOWS) return;
    // Binary values are bytes, not text: they pass unchanged.
    if (CellField) {
        switch (CellField->DataType()) {
        case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: case ftParadoxOle: case ftDBaseOle:
        case ftTypedBinary: case ftOraBlob: return;
        default: break;
        }
    }
    if (!ascii) CellText = Utf8ToAnsi(CellText);
    if (CharacterSet == csASCII_MSDOS) {
        if (!ascii) CellText = AnsiToOem(CellText);
    } else if (CharacterSet == csEBCDIC) {
        CellText = ConvertToEBCDIC(CellText);
    }
}

void TDBExportToCellFile::FireCellParams() {
    if (OnGetCellParams) OnGetCellParams(*this, CellField, CellText, CellFont, CellAlignment, CellColor, CellType);
}

void TDBExportToCellFile::PrepareHeaderCell(int styleRow) {
    GetStyleColor(styleRow, CellColor);
    CellType = ctString;
    CellField = nullptr;
    FireCellParams();
    ConvertCellText();
}

void TDBExportToCellFile::WriteOneLineRow(const std::string& line, int row, bool styled) {
    BeginRow(true);
    CellColor = clWhite;
    CellAlignment = taLeftJustify;
    CellText = line;
    if (styled) GetStyleColor(row, CellColor);
    CellType = ctString;
    CellField = nullptr;
    FireCellParams();
    ConvertCellText();
    WriteCell(nullptr, CellType, row, 1, CellText, CellAlignment, &CellFont, CellColor);
    EndRow(true);
}

void TDBExportToCellFile::WriteHeaderLines() {
    for (std::size_t i = 0; i < Header.size(); ++i) WriteOneLineRow(Header[i], static_cast<int>(i), true);
}

void TDBExportToCellFile::WriteFooterLines() {
    EndData();
    for (const std::string& line : Footer) WriteOneLineRow(line, Statistic.RowsWritten, false);
    EndFile();
}

void TDBExportToCellFile::WriteBandRow(int& headerRow) {
    BeginRow(true);
    int visibleIndex = 0;
    for (int c = 0; c < Columns.Count();) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) {
            ++c;
            continue;
        }
        const int band = column.BandIndex;
        if (band >= 0 && band < Bands.Count() && Bands[band].Visible) {
            const TSMEColumnBand& b = Bands[band];
            CellColor = b.Color;
            CellFont = b.Font;
            CellAlignment = b.Alignment;
            CellText = b.Caption;
            const int span = std::max(1, Columns.BandColumnCount(band, c));
            PrepareHeaderCell(headerRow + 1);
            if (Layout == elReversedColumnar)
                WriteCell(nullptr, CellType, visibleIndex, headerRow, CellText, CellAlignment, &CellFont, CellColor);
            else
                WriteTitleCell(CellType, headerRow, visibleIndex, span, CellText, CellAlignment, &CellFont,
                               CellColor);
            c += span;
            visibleIndex += span;
        } else {
            const int row = Layout == elReversedColumnar ? visibleIndex : headerRow;
            const int col = Layout == elReversedColumnar ? headerRow : visibleIndex;
            WriteCell(nullptr, ctBlank, row, col, "", column.Alignment, &column.Font, column.Color);
            ++c;
            ++visibleIndex;
        }
    }
    EndRow(true);
    ++headerRow;
}

void TDBExportToCellFile::WriteTitleRow(int headerRow) {
    BeginRow(true);
    int k = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        CellColor = column.Title.Color;
        CellFont = column.Title.Font;
        CellAlignment = column.Title.Alignment;
        CellText = Options.Contains(soUseFieldNameAsCaption) ? column.FieldName : column.Title.Caption;
        PrepareHeaderCell(headerRow + 1);
        if (Layout == elReversedColumnar)
            WriteCell(nullptr, CellType, k, headerRow, CellText, CellAlignment, &CellFont, CellColor);
        else
            WriteCell(nullptr, CellType, headerRow, k, CellText, CellAlignment, &CellFont, CellColor);
        ++k;
    }
    EndRow(true);
}

void TDBExportToCellFile::WriteBlankRowAfterTitles(int headerRow) {
    BeginRow(true);
    GetStyleColor(headerRow + 2, CellColor);
    for (int k = 0; k < VisibleColumnCount; ++k) {
        if (Layout == elReversedColumnar)
            WriteCell(nullptr, ctBlank, k, Statistic.RowsWritten - 1, "", taCenter, nullptr, CellColor);
        else
            WriteCell(nullptr, ctBlank, Statistic.RowsWritten, k, "", taCenter, nullptr, CellColor);
    }
    EndRow(true);
}

void TDBExportToCellFile::StartFile(const std::string& fileName, int fileNumber) {
    if (fileNumber > 0) CloseFile();
    std::string name = PartFileName(fileName, fileNumber);
    if (OnGetFileName) OnGetFileName(*this, fileNumber, name);
    CreateFileStream(name);
    BeginFile();

    const int records = RowsPerFile > 0 ? std::min(RowsPerFile, DataRowCount) : DataRowCount;
    const int n = TitleRowCount + records;
    const int v = VisibleColumnCount;
    int widest = 0;
    for (int c = 0; c < Columns.Count(); ++c)
        if (Columns[c].Visible) widest = std::max(widest, Columns[c].Width);
    switch (Layout) {
    case elColumnar: {
        BeginTable(n, v + 1);
        int k = 0;
        for (int c = 0; c < Columns.Count(); ++c)
            if (Columns[c].Visible) SetColumnWidth(k++, Columns[c].Width);
        break;
    }
    case elReversedColumnar:
        BeginTable(v, n + 1);
        for (int k = 0; k <= n; ++k) SetColumnWidth(k, widest);
        break;
    case elTabularForm:
        BeginTable(n * v, TitleRowCount + 2);
        for (int k = 0; k <= TitleRowCount; ++k) SetColumnWidth(k, widest);
        break;
    }

    WriteHeaderLines();
    BeginData();
    if (AddTitle && CanAddTitle() && Layout != elTabularForm) {
        int headerRow = static_cast<int>(Header.size());
        if (Options.Contains(soExportBands) && !Bands.Empty()) WriteBandRow(headerRow);
        WriteTitleRow(headerRow);
        if (Options.Contains(soBlankRowAfterCaptions)) WriteBlankRowAfterTitles(headerRow);
    }
}

void TDBExportToCellFile::CloseFile() {
    if (!OutputStream) return;
    WriteFooterLines();
    if (OwnsStream) {
        if (fileStream_) fileStream_->Flush();
        DropStream();
    }
}

void TDBExportToCellFile::DropStream() {
    fileStream_ = nullptr;
    OutputStream = nullptr;
    ownedStream_.reset();
}

void TDBExportToCellFile::WriteRecord(int record, int& tabularRow) {
    TSMECustomDataEngine& engine = *Engine();
    if (Layout != elTabularForm) BeginRow(false);
    const int styleRow = static_cast<int>(Header.size()) + TitleRowCount + record + 1;
    int k = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        CellColor = column.Color;
        CellFont = column.Font;
        CellAlignment = column.Alignment;
        CellField = column.ColumnKind == ckField && engine.IsDataRow(record) ? engine.FieldOfColumn(&column) : nullptr;
        switch (column.ColumnKind) {
        case ckConstant:
            CellText = column.FieldName;
            CellType = column.DataType;
            break;
        case ckSysVar:
            CellText = GetSystemVariable(column.FieldName).AsString();
            CellType = column.DataType;
            break;
        case ckField:
            if (CellField) {
                FieldValueText(CellField, CellText);
                CellType = GetFieldCellType(CellField);
            } else {
                Value value;
                engine.GetValue(column, value);
                CellText = value.AsString();
                CellType = CellTypeOfValue(engine.GetFieldType(column), Value(CellText), BlankIfZero);
            }
            break;
        }
        GetStyleColor(styleRow, CellColor);
        FireCellParams();
        ConvertCellText();
        switch (Layout) {
        case elColumnar:
            engine.GetCellLook(Statistic.RowsWritten - FirstDataRow() + 1, k, CellAlignment, CellFont, CellColor);
            WriteCell(CellField, CellType, Statistic.RowsWritten, k, CellText, CellAlignment, &CellFont, CellColor);
            break;
        case elReversedColumnar:
            WriteCell(CellField, CellType, k, Statistic.RowsWritten, CellText, CellAlignment, &CellFont, CellColor);
            break;
        case elTabularForm: {
            BeginRow(false);
            if (AddTitle) {
                const std::string title =
                    Options.Contains(soUseFieldNameAsCaption) ? column.FieldName : column.Title.Caption;
                WriteCell(nullptr, ctString, tabularRow, 0, title, column.Title.Alignment, &column.Title.Font,
                          column.Title.Color);
                if (Options.Contains(soBlankRowAfterCaptions))
                    WriteCell(nullptr, ctBlank, tabularRow, 1, "", column.Title.Alignment, &column.Title.Font,
                              column.Title.Color);
            }
            WriteCell(CellField, CellType, tabularRow, TitleRowCount, CellText, CellAlignment, &CellFont, CellColor);
            EndRow(false);
            ++tabularRow;
            break;
        }
        }
        ++k;
    }
    if (Layout != elTabularForm) {
        EndRow(false);
    } else if (Options.Contains(soBlankRowAfterCaptions) && (TableType() == teText || TableType() == teClipboard)) {
        BeginRow(false);
        EndRow(false);
        ++tabularRow;
    }
}

void TDBExportToCellFile::ExportRecords(TSMEStream* stream) {
    int fileNumber = 0;
    try {
        if (stream) Prepare();
        OutputStream = stream;
        CellFont = TFont();
        TSMECustomDataEngine& engine = *Engine();
        engine.BeforeExecute();
        engine.First();
        DataRowCount = engine.GetRecordCount();
        // A source that cannot count its rows tells whether it has any by being at its end.
        const bool empty = DataRowCount == 0 || (DataRowCount < 0 && engine.Eof());
        if (DataRowCount < 0) DataRowCount = 0;
        if (!empty || ExportIfEmpty) {
            TitleRowCount = 0;
            if (AddTitle && CanAddTitle()) {
                TitleRowCount = 1;
                if (Options.Contains(soBlankRowAfterCaptions)) ++TitleRowCount;
                if (Options.Contains(soExportBands) && !Bands.Empty()) ++TitleRowCount;
            }
            Statistic.TotalCount =
                static_cast<int>(Header.size()) + TitleRowCount + DataRowCount + static_cast<int>(Footer.size());
            StartFile(FileName, 0);
            int tabularRow = Statistic.RowsWritten;
            exportingText_ = GetLanguageString(SMsgExporting);
            for (int i = 0; !IsCanceled() && !engine.Eof();) {
                if (AnimatedStatus) UpdateProgress(exportingText_, i);
                bool accept = true;
                if (OnBeforeRecord) OnBeforeRecord(*this, accept);
                if (accept) {
                    if (OnProgress) {
                        bool abort = false;
                        OnProgress(*this, i, engine.GetRecordCount(), abort);
                        if (abort) {
                            SetCanceled(true);
                            break;
                        }
                    }
                    if (RowsPerFile > 0 && i > 0 && i % RowsPerFile == 0) {
                        ++fileNumber;
                        if (!stream) StartFile(FileName, fileNumber);
                    }
                    WriteRecord(i, tabularRow);
                    ++i;
                }
                engine.Next();
                ++tabularRow;
                bool abort = false;
                if (OnAfterRecord) OnAfterRecord(*this, abort);
                if (abort) SetCanceled(true);
            }
        }
        engine.AfterExecute();
        CloseFile();
    } catch (...) {
        try {
            CloseFile();
        } catch (const std::exception&) {
            // The first error is the one to report.
        }
        DropStream();
        if (stream) {
            Statistic.Result = erFailed;
            Finish();
        }
        throw;
    }
    OutputStream = nullptr;
    if (stream) Finish();
}

} // namespace velmar

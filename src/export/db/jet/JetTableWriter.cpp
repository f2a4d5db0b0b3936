#include "export/db/jet/JetTableWriter.h"

namespace velmar {

std::string TJetTableWriter::ReadRow(const TJetPageFile& file, std::uint32_t pointer) {
    TJetDataPage page = TJetDataPage::Parse(file.Layout(), file.ReadPage(pointer >> 8));
    const int row = static_cast<int>(pointer & 0xFF);
    if (row >= page.RowCount()) throw EJetError("A page usage map of the database is missing.");
    return page.Row(row);
}

TJetTableWriter::TJetTableWriter(std::shared_ptr<TJetPageFile> file, TJetTableDef def)
    : file_(std::move(file)), def_(std::move(def)), codec_(file_->Layout()), longValues_(file_),
      page_(file_->Layout(), def_.Pages.front()) {
    for (const TJetColumnDef& col : def_.Columns)
        if (static_cast<std::size_t>(col.Number) >= def_.Columns.size() || col.VarIndex >= def_.VarColumnCount ||
            (col.VarIndex < 0 && col.FixedOffset + col.Length > def_.FixedLength))
            throw EJetError("The table's columns are laid out in a way this program does not extend (a column was "
                            "deleted or changed).");
    owned_ = TJetUsageMap::Parse(
        file_->Layout(), ReadRow(*file_, def_.UsedPagesPointer), [this](std::uint32_t n) { return file_->ReadPage(n); },
        file_->PageCount());
    const std::vector<std::uint32_t> pages = owned_.Pages();
    if (!pages.empty()) {
        TJetDataPage last = TJetDataPage::Parse(file_->Layout(), file_->ReadPage(pages.back()));
        if (last.Owner() == def_.Pages.front()) {
            page_ = std::move(last);
            pageNumber_ = pages.back();
        }
    }
}

TJetTableWriter::~TJetTableWriter() {
    try {
        Close();
    } catch (const Exception&) {}
}

std::vector<TJetField> TJetTableWriter::Encode(const std::vector<Value>& row,
                                               std::vector<std::string>& longValues) const {
    if (row.size() != def_.Columns.size())
        throw EJetError("The row has " + std::to_string(row.size()) + " values; the table has " +
                        std::to_string(def_.Columns.size()) + " columns.");
    std::vector<TJetField> fields(row.size());
    longValues.assign(row.size(), std::string());
    for (std::size_t i = 0; i < row.size(); ++i) {
        const TJetColumnDef& col = def_.Columns[i];
        const Value& value = row[i];
        if (value.IsEmptyOrNull()) {
            if (col.Column.Required && col.Column.Type != TJetType::Boolean)
                throw EJetError("Column \"" + col.Column.Name + "\": the column requires a value.");
            continue;
        }
        switch (col.Column.Type) {
        case TJetType::Boolean: fields[i].Null = !codec_.EncodeBoolean(col, value); break;
        case TJetType::Text:
        case TJetType::Binary:
            fields[i].Null = false;
            fields[i].Bytes = codec_.EncodeVariable(col, value);
            break;
        case TJetType::Memo:
        case TJetType::LongBinary:
            fields[i].Null = false;
            longValues[i] = codec_.EncodeVariable(col, value);
            fields[i].Bytes.assign(TJetLongValueWriter::FieldSize(longValues[i]), '\0');
            break;
        default: fields[i].Null = false; fields[i].Bytes = codec_.EncodeFixed(col, value);
        }
    }
    return fields;
}

void TJetTableWriter::Append(const std::vector<Value>& row) {
    if (closed_) throw EJetError("The table's rows are closed.");
    std::vector<std::string> longValues;
    std::vector<TJetField> fields = Encode(row, longValues);
    // The row is built once with stand-ins of the long values' fields, so that a row too large for a page
    // is refused before any of its long values is written.
    const std::size_t size = TJetRow::Build(file_->Layout(), def_, fields).size();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].Null &&
            (def_.Columns[i].Column.Type == TJetType::Memo || def_.Columns[i].Column.Type == TJetType::LongBinary))
            fields[i].Bytes = longValues_.Write(longValues[i]);
    std::string bytes = TJetRow::Build(file_->Layout(), def_, fields);
    if (pageNumber_ == 0 || !page_.Fits(size)) {
        if (pageNumber_ != 0) file_->WritePage(pageNumber_, page_.Bytes());
        page_ = TJetDataPage(file_->Layout(), def_.Pages.front());
        pageNumber_ = file_->Allocate();
        owned_.Add(pageNumber_);
    }
    page_.Add(std::move(bytes));
    ++def_.RowCount;
}

void TJetTableWriter::Close() {
    if (closed_) return;
    closed_ = true;
    if (pageNumber_ != 0) file_->WritePage(pageNumber_, page_.Bytes());
    longValues_.Flush();
    const TJetLayout& layout = file_->Layout();
    const std::uint32_t mapPageNumber = def_.UsedPagesPointer >> 8;
    const int mapRow = static_cast<int>(def_.UsedPagesPointer & 0xFF);
    TJetDataPage mapPage = TJetDataPage::Parse(layout, file_->ReadPage(mapPageNumber));
    mapPage.Replace(mapRow, owned_.Row(
                                layout, mapPage.Row(mapRow).size(), [this] { return file_->Allocate(); },
                                [this](std::uint32_t n, const std::string& bytes) { file_->WritePage(n, bytes); }));
    file_->WritePage(mapPageNumber, mapPage.Bytes());
    std::string first = file_->ReadPage(def_.Pages.front());
    JetPut(first, static_cast<std::size_t>(layout.TdefNumRowsOffset), def_.RowCount, 4);
    file_->WritePage(def_.Pages.front(), first);
    file_->SaveGlobalMap();
}

} // namespace velmar

/*
 * Appends rows to an existing table of a Jet database file, holding the page being filled in
 * memory until it is full or the writer closes. Append encodes the row, derives its index keys and
 * measures it, and only then writes long values, stores the row and enters its pointer in the
 * indexes. The row count, the owned pages and the index key counts change in memory and reach the
 * file through Close, which the destructor also calls.
 */
#include "export/db/jet/JetTableWriter.h"

namespace velmar {

TJetTableWriter::TJetTableWriter(std::shared_ptr<TJetPageFile> file, TJetTableDef def)
    : file_(std::move(file)), def_(std::move(def)), codec_(file_->Layout()), keys_(file_->Layout()), longValues_(file_),
      page_(file_->Layout(), def_.Pages.front()) {
    for (const TJetLogicalIndex& index : def_.Indexes.Logical)
        if (index.References())
            throw EJetError("The table's rows must match another table's in an enforced relationship (index \"" +
                            index.Name + "\"), which this program does not check; it appends no rows to it.");
    // Numbers must lie below the column count, offset table entries below VarColumnCount, and
    // fixed values inside the fixed area: a column at offset 8 with length 4 needs a FixedLength
    // of at least 12.
    for (const TJetColumnDef& col : def_.Columns)
        if (static_cast<std::size_t>(col.Number) >= def_.Columns.size() || col.VarIndex >= def_.VarColumnCount ||
            (col.VarIndex < 0) != JetFixedLengthType(col.Column.Type) ||
            (col.VarIndex < 0 && col.FixedOffset + col.Length > def_.FixedLength))
            throw EJetError("The table's columns are laid out in a way this program does not extend (a column was "
                            "deleted or changed).");
    indexes_.reserve(def_.Indexes.Real.size());
    for (std::size_t i = 0; i < def_.Indexes.Real.size(); ++i) {
        const TJetRealIndex& index = def_.Indexes.Real[i];
        const bool primary = def_.Indexes.IsPrimaryKey(static_cast<int>(i));
        // Def points into def_'s own vector, so that vector must not change while the writer
        // lives. A primary key counts as unique whatever its index's own flag says.
        TIndex state{&index, def_.Indexes.NamesOf(static_cast<int>(i)), primary, primary || index.Unique(),
                     TJetIndexTree(file_, def_.Pages.front(), index)};
        indexes_.push_back(std::move(state));
    }
    owned_ = file_->ReadUsageMap(def_.UsedPagesPointer);
    const std::vector<std::uint32_t> pages = owned_.Pages();
    // Pages are in ascending order, so the last is the highest one the table owns. It is filled
    // further only if its owner is this table; otherwise pageNumber_ stays 0 and the first Append
    // allocates a page.
    if (!pages.empty()) {
        TJetDataPage last = TJetDataPage::Parse(file_->Layout(), file_->ReadPage(pages.back()));
        if (last.Owner() == def_.Pages.front()) {
            page_ = std::move(last);
            pageNumber_ = pages.back();
        }
    }
}

// An exception leaving a destructor would end the program, so a failed Close is silent here; call
// Close directly to learn of it.
TJetTableWriter::~TJetTableWriter() {
    try {
        Close();
    } catch (const Exception&) {}
}

// Long values are only encoded here and handed back through longValues, because writing them has
// to wait until the row is accepted.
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
        // The null flag itself carries the Boolean and no bytes are set: a true result gives Null
        // = false.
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

std::vector<std::string> TJetTableWriter::Keys(const std::vector<TJetField>& fields) const {
    std::vector<std::string> keys(indexes_.size());
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        const TIndex& index = indexes_[i];
        const std::size_t nulls = TJetIndexKey::NullColumns(def_, *index.Def, fields);
        // The key left empty tells Append to make no entry. In a two-column index that ignores
        // NULLs, a row with one NULL still gets a key.
        if (index.Def->IgnoreNulls() && nulls == index.Def->Columns.size()) continue;
        if (index.Primary && nulls != 0)
            throw EJetError("The primary key " + index.Name +
                            " needs a value in each of its columns; the row is "
                            "not written.");
        keys[i] = keys_.Of(def_, *index.Def, fields, index.Name);
        // A unique index holds any number of keys with a NULL in them, as Access does.
        if (!index.Unique || nulls != 0) continue;
        if (index.Tree.Contains(keys[i]))
            throw EJetError("The row's key is already in the unique index " + index.Name + "; the row is not written.");
    }
    return keys;
}

void TJetTableWriter::Append(const std::vector<Value>& row) {
    if (closed_) throw EJetError("The table's rows are closed.");
    std::vector<std::string> longValues;
    std::vector<TJetField> fields = Encode(row, longValues);
    std::vector<std::string> keys = Keys(fields);
    // The row is built once with stand-ins of the long values' fields, so that a row too large for a page
    // is refused before any of its long values is written.
    const std::size_t size = TJetRow::Build(file_->Layout(), def_, fields).size();
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].Null &&
            (def_.Columns[i].Column.Type == TJetType::Memo || def_.Columns[i].Column.Type == TJetType::LongBinary))
            fields[i].Bytes = longValues_.Write(longValues[i]);
    std::string bytes = TJetRow::Build(file_->Layout(), def_, fields);
    // The size was measured with zero-filled long value fields, so it holds for bytes only while
    // Write returns fields as long as FieldSize announced.
    if (pageNumber_ == 0 || !page_.Fits(size)) {
        if (pageNumber_ != 0) file_->WritePage(pageNumber_, page_.Bytes());
        page_ = TJetDataPage(file_->Layout(), def_.Pages.front());
        pageNumber_ = file_->Allocate();
        owned_.Add(pageNumber_);
    }
    // The row is placed before the index entries are made, because they need the pointer built
    // from its page number and Add's result.
    const std::uint32_t pointer = JetRowPointer(pageNumber_, page_.Add(std::move(bytes)));
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        if (keys[i].empty()) continue;
        indexes_[i].Tree.Insert({std::move(keys[i]), pointer, 0});
    }
    ++def_.RowCount;
}

void TJetTableWriter::Close() {
    if (closed_) return;
    // Set before the writes, so that a Close that throws is not run again by the destructor.
    closed_ = true;
    if (pageNumber_ != 0) file_->WritePage(pageNumber_, page_.Bytes());
    longValues_.Flush();
    for (TIndex& index : indexes_) index.Tree.Flush();
    file_->WriteUsageMap(def_.UsedPagesPointer, owned_);
    const TJetLayout& layout = file_->Layout();
    std::string first = file_->ReadPage(def_.Pages.front());
    // RowCount is a running total and overwrites the stored one, while an index's counter is
    // raised by its new keys: 40 stored and 3 new give 43.
    JetPut(first, static_cast<std::size_t>(layout.TdefNumRowsOffset), def_.RowCount, 4);
    for (std::size_t i = 0; i < indexes_.size(); ++i) {
        const std::size_t at = layout.TdefIndexKeysOffset(static_cast<int>(i));
        if (at + 4 <= first.size()) JetPut(first, at, JetGet(first, at, 4) + indexes_[i].Tree.NewKeys(), 4);
    }
    file_->WritePage(def_.Pages.front(), first);
    // Comes last because writing a usage map can itself allocate pages.
    file_->SaveGlobalMap();
}

} // namespace velmar

/*
 * Keeps an Access database as a page file plus a list in memory of its catalogue rows. A change to
 * the catalogue goes to the pages first; ReadCatalog then rebuilds the whole list from them, so
 * the two agree. A table is found by name in that list, and its entry's Id leads to its
 * definition, which is parsed afresh for each operation. Creating a table writes the definition
 * before the catalogue row, while deleting one removes the row before the pages are freed. Close
 * saves the global page map when something was created or changed.
 */
#include "export/db/jet/JetDatabase.h"

#include "export/db/jet/JetFieldCodec.h"
#include "export/db/jet/JetHeaderPage.h"
#include "export/db/jet/JetIndexKey.h"
#include "export/db/jet/JetIndexTree.h"
#include "export/db/jet/JetLongValueWriter.h"
#include "export/db/jet/JetRow.h"
#include "export/db/jet/JetTableWriter.h"
#include "rtl/CodePage.h"
#include "rtl/DateTime.h"
#include "rtl/Unicode.h"

#include <optional>
#include <set>
#include <sys/stat.h>

namespace velmar {

namespace {

// CreateCatalog checks that the first table it writes lands here; the other methods rely on the
// number without looking it up.
constexpr std::uint32_t kCatalogPage = 2;
constexpr std::int32_t kRootId = 0x0F000000;
constexpr std::int32_t kTablesId = 0x0F000001;
constexpr std::int32_t kDatabasesId = 0x0F000002;
constexpr std::int32_t kRelationshipsId = 0x0F000003;
constexpr std::int32_t kDatabaseObjectId = 0x0F000004;
constexpr std::int32_t kFirstOtherId = 0x0F000005;
constexpr int kTableType = 1;
constexpr int kDatabaseType = 2;
constexpr int kContainerType = 3;
// A table counts as a user table only when both of these bits are clear, so one bit alone is
// enough to hide it from TableNames and UserTable.
constexpr std::uint32_t kSystemFlags = 0x80000002;
// Row pointers hold the page number above an 8-bit row number, which leaves 24 bits for a page.
constexpr std::uint32_t kTablePageMask = 0x00FFFFFF;
constexpr int kMaxNameLength = 64;

TJetColumn CatalogColumn(const char* name, TJetType type, int size = 0) {
    TJetColumn c;
    c.Name = name;
    c.Type = type;
    c.Size = size;
    return c;
}

// The columns of the catalogue table, in the order Access keeps them.
std::vector<TJetColumn> CatalogColumns() {
    // AddCatalogEntry fills its row by position in this list (0 Id, 1 ParentId, 2 Name, 3 Type, 4
    // and 5 the dates, 7 Flags), so a column inserted or moved here needs the same change there.
    // ReadCatalog looks its columns up by name instead.
    return {CatalogColumn("Id", TJetType::Long),
            CatalogColumn("ParentId", TJetType::Long),
            CatalogColumn("Name", TJetType::Text, 128),
            CatalogColumn("Type", TJetType::Integer),
            CatalogColumn("DateCreate", TJetType::DateTime),
            CatalogColumn("DateUpdate", TJetType::DateTime),
            CatalogColumn("Owner", TJetType::Binary, 255),
            CatalogColumn("Flags", TJetType::Long),
            CatalogColumn("Database", TJetType::Memo),
            CatalogColumn("Connect", TJetType::Memo),
            CatalogColumn("ForeignName", TJetType::Text, 128),
            CatalogColumn("RmtInfoShort", TJetType::Binary, 255),
            CatalogColumn("RmtInfoLong", TJetType::LongBinary),
            CatalogColumn("Lv", TJetType::LongBinary),
            CatalogColumn("LvProp", TJetType::LongBinary),
            CatalogColumn("LvModule", TJetType::LongBinary),
            CatalogColumn("LvExtra", TJetType::LongBinary)};
}

// The other system tables of a new database, empty: access control entries, queries and relationships.
struct TSystemTable {
    const char* Name;
    std::vector<TJetColumn> Columns;
};
std::vector<TSystemTable> SystemTables() {
    return {
        {"MSysACEs",
         {CatalogColumn("ACM", TJetType::Long), CatalogColumn("FInheritable", TJetType::Boolean),
          CatalogColumn("ObjectId", TJetType::Long), CatalogColumn("SID", TJetType::Binary, 255)}},
        {"MSysQueries",
         {CatalogColumn("Attribute", TJetType::Byte), CatalogColumn("Expression", TJetType::Text, 255),
          CatalogColumn("Flag", TJetType::Integer), CatalogColumn("LvExtra", TJetType::LongBinary),
          CatalogColumn("Name1", TJetType::Text, 255), CatalogColumn("Name2", TJetType::Text, 255),
          CatalogColumn("ObjectId", TJetType::Long), CatalogColumn("Order", TJetType::Binary, 255)}},
        {"MSysRelationships",
         {CatalogColumn("ccolumn", TJetType::Long), CatalogColumn("grbit", TJetType::Long),
          CatalogColumn("icolumn", TJetType::Long), CatalogColumn("szColumn", TJetType::Text, 64),
          CatalogColumn("szObject", TJetType::Text, 64), CatalogColumn("szReferencedColumn", TJetType::Text, 64),
          CatalogColumn("szReferencedObject", TJetType::Text, 64),
          CatalogColumn("szRelationship", TJetType::Text, 64)}},
    };
}

// One catalogue row as ReadCatalog decoded it. ParentId and Flags stay 0 when the row holds NULL
// for them; a row with a NULL Id, Name or Type gets no entry.
struct TCatalogEntry {
    std::int32_t Id = 0;
    std::int32_t ParentId = 0;
    std::string Name;
    int Type = 0;
    std::uint32_t Flags = 0;
    std::uint32_t Page = 0; // where the entry's row is
    // Page and Row give the row's first place even when its bytes were moved elsewhere, because
    // the catalogue's indexes point there.
    int Row = 0;

    bool IsUserTable() const { return Type == kTableType && (Flags & kSystemFlags) == 0; }
    // The Id of a table is the number of its definition's first page: CreateTable stores what
    // WriteTable returned.
    std::uint32_t TablePage() const { return static_cast<std::uint32_t>(Id) & kTablePageMask; }
};

class TJetDatabaseFile : public TJetDatabase {
public:
    // The layout is taken from file_, not from the parameter, which has been moved from by then;
    // file_ must therefore stay declared before layout_. A created file counts as modified from
    // the start, so Close saves its global map.
    TJetDatabaseFile(std::shared_ptr<TJetPageFile> file, int codePage, bool created)
        : file_(std::move(file)), layout_(&file_->Layout()), codePage_(codePage), modified_(created) {}
    // An exception must not leave a destructor, so a caller who wants to hear of a failed save
    // calls Close first. After that this call does nothing, since closed_ is set.
    ~TJetDatabaseFile() override {
        try {
            Close();
        } catch (const Exception&) {}
    }

    void CreateCatalog();
    void ReadCatalog();

    TJetFormat Format() const override { return layout_->Format; }
    std::vector<std::string> TableNames() const override;
    std::vector<TJetColumn> Columns(const std::string& table) const override;
    void CreateTable(const std::string& name, const std::vector<TJetColumn>& columns) override;
    void DeleteTable(const std::string& name) override;
    std::unique_ptr<TJetTableAppender> OpenAppender(const std::string& table) override;
    void Close() override;

private:
    // Reads the definition from the file each time, so it includes what a table writer or a
    // catalogue change has stored since. The callback lets Parse fetch pages by number.
    TJetTableDef ReadDef(std::uint32_t page) const {
        return TJetTableDef::Parse(
            *layout_, page, [this](std::uint32_t n) { return file_->ReadPage(n); }, codePage_);
    }
    const TCatalogEntry& UserTable(const std::string& name) const;
    void AddCatalogEntry(std::int32_t id, std::int32_t parentId, const std::string& name, int type,
                         std::uint32_t flags);
    // A table definition with its usage map page, written to new pages; returns the first page.
    std::uint32_t WriteTable(TJetTableDef def);
    // Marks the entry's catalogue row deleted and takes it out of the catalogue's indexes.
    void RemoveCatalogRow(const TCatalogEntry& entry);
    // The pages that hold the memo and binary values kept outside the rows on the given data
    // pages.
    std::set<std::uint32_t> LongValuePages(const TJetTableDef& def, const std::vector<std::uint32_t>& pages) const;
    // Columns, DeleteTable and OpenAppender get this check through UserTable.
    void CheckOpen() const {
        if (closed_) throw EJetError("The database is closed.");
    }

    std::shared_ptr<TJetPageFile> file_;
    const TJetLayout* layout_;
    int codePage_;
    bool modified_;
    bool closed_ = false;
    // ReadCatalog replaces the list as a whole, which ends the life of references UserTable gave
    // out.
    std::vector<TCatalogEntry> catalog_;
};

// The definition is taken by value: the page numbers and map pointers set here stay in this copy,
// and the caller learns only the first page.
std::uint32_t TJetDatabaseFile::WriteTable(TJetTableDef def) {
    const int pageCount = def.PageCount(*layout_);
    def.Pages.clear();
    for (int i = 0; i < pageCount; ++i) def.Pages.push_back(file_->Allocate());
    const std::uint32_t mapPage = file_->Allocate();
    // The definition's bytes contain these pointers, so the map page is allocated and both are set
    // before PageBytes runs. Rows 0 and 1 match the order of the two Add calls below; with map
    // page 5 the pointers are 0x500 and 0x501.
    def.UsedPagesPointer = JetRowPointer(mapPage, 0);
    def.FreePagesPointer = JetRowPointer(mapPage, 1);
    std::vector<std::string> pages = def.PageBytes(*layout_);
    for (std::size_t i = 0; i < pages.size(); ++i) file_->WritePage(def.Pages[i], pages[i]);
    // Both maps start empty; the map of free space stays so, as every page a writer leaves is full or its last.
    TJetDataPage maps(*layout_, def.Pages.front());
    // The map page is owned by the definition's first page, and DeleteTable tests that owner
    // before it frees the page.
    std::string empty(static_cast<std::size_t>(layout_->UsageMapRowSize), '\0');
    maps.Add(empty);
    maps.Add(empty);
    file_->WritePage(mapPage, maps.Bytes());
    return def.Pages.front();
}

// Builds a new file in a fixed order: header, blank global map, then the catalogue's own
// definition, and only then catalogue rows, since AddCatalogEntry reads that definition back from
// its page.
void TJetDatabaseFile::CreateCatalog() {
    TJetHeaderPage header;
    header.Format = layout_->Format;
    header.CodePage = codePage_;
    header.SortOrder = JetSortOrderForCodePage(codePage_);
    header.Created = Now();
    file_->WritePage(0, header.Bytes());
    file_->WritePage(TJetPageFile::kGlobalMapPage, std::string(static_cast<std::size_t>(layout_->PageSize), '\0'));
    TJetTableDef def = TJetTableDef::For(*layout_, CatalogColumns(), codePage_);
    def.System = true;
    // The header and the global map take the pages before it, so no other page may be allocated
    // ahead of this call.
    if (WriteTable(def) != kCatalogPage) throw EJetError("The catalogue of a new database must begin on page 2.");
    file_->SaveGlobalMap();
    AddCatalogEntry(kTablesId, kRootId, "Tables", kContainerType, 0);
    AddCatalogEntry(kDatabasesId, kRootId, "Databases", kContainerType, 0);
    AddCatalogEntry(kRelationshipsId, kRootId, "Relationships", kContainerType, 0);
    AddCatalogEntry(kDatabaseObjectId, kDatabasesId, "MSysDb", kDatabaseType, 0);
    // The catalogue lists itself, with its page number as Id like the other tables.
    AddCatalogEntry(static_cast<std::int32_t>(kCatalogPage), kTablesId, "MSysObjects", kTableType, kSystemFlags);
    std::int32_t id = kFirstOtherId;
    // The four containers get 0x0F000005 to 0x0F000008, and the two properties after them
    // 0x0F000009 and 0x0F00000A.
    for (const char* container : {"Forms", "Reports", "Scripts", "Modules"})
        AddCatalogEntry(id++, kRootId, container, kContainerType, 0);
    for (const char* property : {"SummaryInfo", "UserDefined"})
        AddCatalogEntry(id++, kDatabasesId, property, kDatabaseType, 0);
    for (const TSystemTable& table : SystemTables()) {
        TJetTableDef tableDef = TJetTableDef::For(*layout_, table.Columns, codePage_);
        tableDef.System = true;
        // WriteTable runs first, as its result is the Id of the entry.
        AddCatalogEntry(static_cast<std::int32_t>(WriteTable(tableDef)), kTablesId, table.Name, kTableType,
                        kSystemFlags);
    }
}

// Appends one row to the catalogue through the ordinary table writer, then reloads the list. The
// reload is also how the new entry learns its page and row number.
void TJetDatabaseFile::AddCatalogEntry(std::int32_t id, std::int32_t parentId, const std::string& name, int type,
                                       std::uint32_t flags) {
    const TDateTime now = Now();
    // Values not set below stay empty and are stored as NULL, among them Owner and the long value
    // columns.
    std::vector<Value> row(CatalogColumns().size());
    row[0] = id;
    row[1] = parentId;
    row[2] = name;
    row[3] = type;
    row[4] = Value::FromDateTime(now);
    row[5] = Value::FromDateTime(now);
    // The flags go into a signed Long column, so 0x80000002 is stored as -2147483646; ReadCatalog
    // casts it back to the same bits.
    row[7] = static_cast<std::int32_t>(flags);
    TJetTableWriter writer(file_, ReadDef(kCatalogPage));
    writer.Append(row);
    // The writer must flush before the reload, or the new row could be absent from the pages
    // ReadCatalog reads.
    writer.Close();
    ReadCatalog();
}

void TJetDatabaseFile::ReadCatalog() {
    const TJetTableDef def = ReadDef(kCatalogPage);
    // Finds a column's position by its exact name. Files written by Access go through here too, so
    // the order of CatalogColumns is not assumed.
    auto column = [&def](const char* name) {
        for (std::size_t i = 0; i < def.Columns.size(); ++i)
            if (def.Columns[i].Column.Name == name) return i;
        throw EJetError(std::string("The database's catalogue has no column ") + name + ".");
    };
    const std::size_t idColumn = column("Id"), parentColumn = column("ParentId"), nameColumn = column("Name"),
                      typeColumn = column("Type"), flagsColumn = column("Flags");
    const TJetFieldCodec codec(*layout_);
    TJetUsageMap owned = file_->ReadUsageMap(def.UsedPagesPointer);
    std::vector<TCatalogEntry> catalog;
    for (std::uint32_t pageNumber : owned.Pages()) {
        TJetDataPage page = TJetDataPage::Parse(*layout_, file_->ReadPage(pageNumber));
        // The usage map may list a page that does not carry the catalogue as its owner; its rows
        // would be parsed with the wrong definition.
        if (page.Owner() != kCatalogPage) continue;
        for (int row = 0; row < page.RowCount(); ++row) {
            std::string bytes = page.Row(row);
            // Access moves a row that grows past its page and leaves a pointer to it in its place.
            if (page.Moved(row) && bytes.size() >= 4)
                bytes = file_->ReadRow(JetGet(bytes, 0, 4));
            else if (!page.Live(row))
                continue;
            // For a moved row these are the bytes from its new place, while the entry below still
            // records the old one.
            std::vector<TJetField> fields = TJetRow::Parse(*layout_, def, bytes);
            if (fields[idColumn].Null || fields[nameColumn].Null || fields[typeColumn].Null) continue;
            TCatalogEntry entry;
            entry.Id =
                static_cast<std::int32_t>(TJetFieldCodec::DecodeInteger(def.Columns[idColumn], fields[idColumn].Bytes));
            if (!fields[parentColumn].Null)
                entry.ParentId = static_cast<std::int32_t>(
                    TJetFieldCodec::DecodeInteger(def.Columns[parentColumn], fields[parentColumn].Bytes));
            entry.Name = codec.DecodeText(def.Columns[nameColumn], fields[nameColumn].Bytes);
            entry.Type =
                static_cast<int>(TJetFieldCodec::DecodeInteger(def.Columns[typeColumn], fields[typeColumn].Bytes));
            if (!fields[flagsColumn].Null)
                entry.Flags = static_cast<std::uint32_t>(
                    TJetFieldCodec::DecodeInteger(def.Columns[flagsColumn], fields[flagsColumn].Bytes));
            entry.Page = pageNumber;
            entry.Row = row;
            catalog.push_back(std::move(entry));
        }
    }
    // The list is swapped in only after every page was read, so an exception on the way leaves the
    // previous list whole.
    catalog_ = std::move(catalog);
}

std::vector<std::string> TJetDatabaseFile::TableNames() const {
    CheckOpen();
    std::vector<std::string> names;
    for (const TCatalogEntry& entry : catalog_)
        if (entry.IsUserTable()) names.push_back(entry.Name);
    return names;
}

// Finds a table by name among the user tables only; a system table is reported as missing. The
// reference holds until the next ReadCatalog.
const TCatalogEntry& TJetDatabaseFile::UserTable(const std::string& name) const {
    CheckOpen();
    const std::u16string wide = Utf8ToUtf16(name);
    for (const TCatalogEntry& entry : catalog_)
        if (entry.IsUserTable() && WideSameText(Utf8ToUtf16(entry.Name), wide)) return entry;
    throw EJetError("The database has no table \"" + name + "\".");
}

std::vector<TJetColumn> TJetDatabaseFile::Columns(const std::string& table) const {
    std::vector<TJetColumn> columns;
    // The loop binds to a member of the temporary definition, which keeps the whole definition
    // alive until the loop ends.
    for (const TJetColumnDef& col : ReadDef(UserTable(table).TablePage()).Columns) columns.push_back(col.Column);
    return columns;
}

void TJetDatabaseFile::CreateTable(const std::string& name, const std::vector<TJetColumn>& columns) {
    CheckOpen();
    const std::u16string wide = Utf8ToUtf16(name);
    // The length counts UTF-16 units, so a character outside the basic plane takes two of the 64.
    if (wide.empty() || wide.size() > kMaxNameLength)
        throw EJetError("A table name must have 1 to 64 characters: \"" + name + "\".");
    // Jet 3 keeps names in the code page. Converting there and back must give the same text,
    // otherwise the table would be stored under another name.
    if (!layout_->Jet4() && CodePageToUtf8(Utf8ToCodePage(name, codePage_), codePage_) != name)
        throw EJetError("The table name \"" + name + "\" has characters the database's code page lacks.");
    // System tables are compared as well, so a new table cannot be called MSysObjects.
    for (const TCatalogEntry& entry : catalog_)
        if (entry.Type == kTableType && WideSameText(Utf8ToUtf16(entry.Name), wide))
            throw EJetError("The database already has a table \"" + name + "\".");
    // The definition is built before the first write, so an exception from it leaves the file as
    // it was.
    TJetTableDef def = TJetTableDef::For(*layout_, columns, codePage_);
    modified_ = true;
    const std::uint32_t page = WriteTable(def);
    AddCatalogEntry(static_cast<std::int32_t>(page), kTablesId, name, kTableType, 0);
}

std::set<std::uint32_t> TJetDatabaseFile::LongValuePages(const TJetTableDef& def,
                                                         const std::vector<std::uint32_t>& pages) const {
    std::set<std::uint32_t> found;
    for (std::uint32_t pageNumber : pages) {
        TJetDataPage page = TJetDataPage::Parse(*layout_, file_->ReadPage(pageNumber));
        if (page.Owner() != def.Pages.front()) continue;
        for (int row = 0; row < page.RowCount(); ++row) {
            if (!page.Live(row)) continue;
            // The fields come in the order of def.Columns, so one position serves both.
            std::vector<TJetField> fields = TJetRow::Parse(*layout_, def, page.Row(row));
            for (std::size_t i = 0; i < fields.size(); ++i) {
                const TJetType type = def.Columns[i].Column.Type;
                if (fields[i].Null || (type != TJetType::Memo && type != TJetType::LongBinary) ||
                    fields[i].Bytes.size() < TJetLongValueWriter::kFieldSize)
                    continue;
                // The first four bytes of the field hold the length and, above it, the kind of
                // storage; the next four hold a row pointer. An inline value has its bytes in the
                // row itself and takes no page of its own.
                const std::uint32_t kind = JetGet(fields[i].Bytes, 0, 4) & ~TJetLongValueWriter::kLengthMask;
                std::uint32_t pointer = JetGet(fields[i].Bytes, 4, 4);
                if (kind == TJetLongValueWriter::kInline) continue;
                // The page is the pointer without its low byte: 0x1203 is row 3 of page 0x12. With
                // kind 0 the row at the pointer begins with the pointer to the next piece, and 0
                // ends the chain. With another kind the value is a single row, so the loop notes
                // its page and stops.
                while (pointer != 0 && found.insert(pointer >> 8).second && kind == 0)
                    pointer = JetGet(file_->ReadRow(pointer), 0, 4);
            }
        }
    }
    return found;
}

void TJetDatabaseFile::DeleteTable(const std::string& name) {
    // A copy, because ReadCatalog replaces the list the reference points into.
    const TCatalogEntry entry = UserTable(name);
    const TJetTableDef def = ReadDef(entry.TablePage());
    // The refusal comes before anything is changed, so the table stays complete.
    for (const TJetLogicalIndex& index : def.Indexes.Logical)
        if (index.Type == TJetLogicalIndex::kForeignKey)
            throw EJetError("The table \"" + name + "\" takes part in an enforced relationship (index \"" + index.Name +
                            "\"), which this program does not remove; the table is kept.");
    TJetUsageMap owned = file_->ReadUsageMap(def.UsedPagesPointer);
    // Pages are gathered in a set, since the same one can be reached by several ways and must be
    // freed once. The sources are the definition, the data pages, the pages of the usage map
    // itself, long values, indexes and the map page.
    std::set<std::uint32_t> freed(def.Pages.begin(), def.Pages.end());
    const std::vector<std::uint32_t> pages = owned.Pages();
    freed.insert(pages.begin(), pages.end());
    // A reference of 0 stands for no page; page 0 is the file's header.
    for (std::uint32_t page : owned.ReferencePages())
        if (page != 0) freed.insert(page);
    for (std::uint32_t page : LongValuePages(def, pages)) freed.insert(page);
    for (const TJetRealIndex& index : def.Indexes.Real) {
        const std::set<std::uint32_t> indexPages = TJetIndexTree(file_, def.Pages.front(), index).Pages();
        freed.insert(indexPages.begin(), indexPages.end());
    }
    // A map page can belong to another owner, and then it must outlive this table.
    const std::uint32_t mapPage = def.UsedPagesPointer >> 8;
    if (TJetDataPage::Parse(*layout_, file_->ReadPage(mapPage)).Owner() == def.Pages.front()) freed.insert(mapPage);

    modified_ = true;
    RemoveCatalogRow(entry);
    // Read only now, because RemoveCatalogRow has just written this page with new key counts; an
    // earlier copy would undo them. The row count goes down by one for the removed row.
    std::string catalogDef = file_->ReadPage(kCatalogPage);
    const std::uint32_t rows = JetGet(catalogDef, static_cast<std::size_t>(layout_->TdefNumRowsOffset), 4);
    JetPut(catalogDef, static_cast<std::size_t>(layout_->TdefNumRowsOffset), rows - 1, 4);
    file_->WritePage(kCatalogPage, catalogDef);
    // By now the catalogue row is gone, so no entry names a page that is free to be used again.
    for (std::uint32_t number : freed) file_->Free(number);
    file_->SaveGlobalMap();
    ReadCatalog();
}

// Each index entry is removed by the key worked out from the row's fields, so the row is read
// before it is marked deleted. The caller lowers the table's row count.
void TJetDatabaseFile::RemoveCatalogRow(const TCatalogEntry& entry) {
    const TJetTableDef catalog = ReadDef(kCatalogPage);
    const std::uint32_t pointer = JetRowPointer(entry.Page, entry.Row);
    TJetDataPage page = TJetDataPage::Parse(*layout_, file_->ReadPage(entry.Page));
    std::string bytes = page.Row(entry.Row);
    // The indexes point to the row's first place, also when Access has moved it.
    if (page.Moved(entry.Row) && bytes.size() >= 4) bytes = file_->ReadRow(JetGet(bytes, 0, 4));
    const std::vector<TJetField> fields = TJetRow::Parse(*layout_, catalog, bytes);
    const TJetIndexKey keys(*layout_);
    // This copy collects the key counts of all indexes and is written once after the loop.
    std::string definition = file_->ReadPage(kCatalogPage);
    for (std::size_t i = 0; i < catalog.Indexes.Real.size(); ++i) {
        const TJetRealIndex& index = catalog.Indexes.Real[i];
        TJetIndexTree tree(file_, kCatalogPage, index);
        std::optional<TJetIndexEntry> found;
        try {
            found = TJetIndexEntry{keys.Of(catalog, index, fields, catalog.Indexes.NamesOf(static_cast<int>(i))),
                                   pointer, 0};
        } catch (const EJetError&) {
            // A name Access took whose key this program does not make: the entry is found by its row.
            found = tree.EntryOf(pointer);
        }
        // An index without an entry for this row keeps its tree and its key count.
        if (!found || !tree.Remove(*found)) continue;
        // The count is of distinct keys. If three rows share a ParentId, removing one leaves the
        // key in the tree and the count unchanged; it drops when the last of them goes.
        const bool keyGone = !tree.Contains(found->Key);
        tree.Flush();
        const std::size_t at = layout_->TdefIndexKeysOffset(static_cast<int>(i));
        const std::uint32_t keyCount = at + 4 <= definition.size() ? JetGet(definition, at, 4) : 0;
        if (keyGone && keyCount > 0) JetPut(definition, at, keyCount - 1, 4);
    }
    file_->WritePage(kCatalogPage, definition);
    page.Delete(entry.Row);
    file_->WritePage(entry.Page, page.Bytes());
}

// The writer shares the page file. modified_ is set only once the writer exists, so a refused
// table does not mark the database as changed.
std::unique_ptr<TJetTableAppender> TJetDatabaseFile::OpenAppender(const std::string& table) {
    auto writer = std::make_unique<TJetTableWriter>(file_, ReadDef(UserTable(table).TablePage()));
    modified_ = true;
    return writer;
}

void TJetDatabaseFile::Close() {
    if (closed_) return;
    // Set before the save: if that throws, the destructor does not try it a second time.
    closed_ = true;
    if (modified_) file_->SaveGlobalMap();
    file_->Close();
}

} // namespace

std::unique_ptr<TJetDatabase> TJetDatabase::Create(const std::string& path, TJetFormat format, int codePage) {
    // Comes before the page file is opened, as that replaces an existing file at the path; a bad
    // code page leaves the old file in place.
    JetCheckCodePage(codePage);
    auto file = std::make_shared<TJetPageFile>(path, TJetLayout::Of(format), true);
    auto database = std::make_unique<TJetDatabaseFile>(file, codePage, true);
    database->CreateCatalog();
    return database;
}

// Checks size, encryption and password before the file is opened for use. No check writes to it.
std::unique_ptr<TJetDatabase> TJetDatabase::Open(const std::string& path, const std::string& password) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) throw EJetError("The database \"" + path + "\" does not exist.");
    std::string first;
    {
        // The format is known only from page 0, so the file is first opened with the smaller Jet 3
        // page. The block ends the probe before the file is opened again with its real layout.
        TJetPageFile probe(path, TJetLayout::Of(TJetFormat::Jet3), false);
        if (probe.PageCount() == 0) throw EJetError("The file \"" + path + "\" is not an Access database.");
        first = probe.ReadPage(0);
    }
    TJetHeaderPage header;
    try {
        header = TJetHeaderPage::Parse(first);
    } catch (const EJetError& e) {
        throw EJetError("\"" + path + "\": " + e.Message());
    }
    const TJetLayout& layout = TJetLayout::Of(header.Format);
    // The smallest file accepted has four pages: 8192 bytes for Jet 3, 16384 for Jet 4.
    if (status.st_size % layout.PageSize != 0 || status.st_size < 4 * layout.PageSize)
        throw EJetError("The database \"" + path + "\" is damaged: the file is truncated.");
    if (header.DatabaseKey != 0)
        throw EJetError("The database \"" + path + "\" is encrypted, which this program does not read.");
    // A file without a password opens whatever password the caller gives.
    if (!header.Password.empty() && header.Password != password)
        throw EJetError("The password of the database \"" + path + "\" is not valid.");
    auto file = std::make_shared<TJetPageFile>(path, layout, false);
    // Jet 4 text is decoded as UTF-16, so there the code page does not affect the names and values
    // read.
    const int codePage = header.Format == TJetFormat::Jet3 ? header.CodePage : 1252;
    auto database = std::make_unique<TJetDatabaseFile>(file, codePage, false);
    database->ReadCatalog();
    file->LoadGlobalMap();
    return database;
}

} // namespace velmar

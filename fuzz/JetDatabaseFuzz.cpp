// The Jet database reader over a file it is asked to extend. The input damages a database: its first byte
// picks one this program wrote (Jet 3 or Jet 4) or one Access wrote with indexed tables and catalogue (Jet 3
// or Jet 4, from the tests' files), then every four bytes set one byte of the file (three bytes of offset,
// then the value). Opening, listing, reading columns, appending, adding and deleting tables either work or
// raise EJetError.

#include "export/db/jet/JetDatabase.h"
#include "rtl/Files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unistd.h>

using namespace velmar;

namespace {

std::string Written(TJetFormat format, const std::string& path) {
    auto db = TJetDatabase::Create(path, format, 1252);
    TJetColumn id;
    id.Name = "Id";
    id.Type = TJetType::Long;
    TJetColumn name;
    name.Name = "Name";
    name.Size = 20;
    TJetColumn note;
    note.Name = "Note";
    note.Type = TJetType::Memo;
    db->CreateTable("T", {id, name, note});
    auto rows = db->OpenAppender("T");
    for (std::int32_t i = 0; i < 50; ++i)
        rows->Append(
            {Value(i), Value("row " + std::to_string(i)), Value(std::string(static_cast<std::size_t>(i * 100), 'n'))});
    rows->Close();
    db->Close();
    return ReadFileBytes(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string path = "/tmp/velmar-fuzz-jet-" + std::to_string(::getpid()) + ".mdb";
    static const std::string files[] = {
        Written(TJetFormat::Jet3, path), Written(TJetFormat::Jet4, path),
        ReadFileBytes(std::string(VELMAR_SOURCE_DIR) + "/tests/export/db/jet/files/indexTestV1997.mdb"),
        ReadFileBytes(std::string(VELMAR_SOURCE_DIR) + "/tests/export/db/jet/files/compIndexTestV2000.mdb")};
    std::string file = files[data[0] % 4];
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
        const std::size_t offset =
            (std::size_t{data[i]} << 16 | std::size_t{data[i + 1]} << 8 | data[i + 2]) % file.size();
        file[offset] = static_cast<char>(data[i + 3]);
    }
    WriteFileBytes(path, file);
    try {
        auto db = TJetDatabase::Open(path, "");
        for (const std::string& table : db->TableNames()) {
            const std::vector<TJetColumn> columns = db->Columns(table);
            auto rows = db->OpenAppender(table);
            rows->Append(std::vector<Value>(columns.size(), Value::Null()));
            rows->Close();
        }
        TJetColumn column;
        column.Name = "Added";
        db->CreateTable("Added", {column});
        for (const std::string& table : db->TableNames()) db->DeleteTable(table);
        db->Close();
    } catch (const EJetError&) {}
    ::unlink(path.c_str());
    return 0;
}

/*
 * Fills an object's field list in two stages: the inherited probe query, then the ODBC column
 * catalogue if the list is still empty. A probe error is held back in between and surfaces only
 * when neither stage produced a field.
 */
#include "app/session/CatalogueColumnsMetadataProvider.h"

#include "drivers/OdbcDriver.h"
#include "drivers/ZConnection.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/FieldTypeNames.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/QualifiedName.h"

#include <exception>
#include <vector>

namespace velmar {

namespace {

// The columns of SQLColumns' result that make a field.
enum CatalogueColumn { ColumnName = 3, DataType = 4, TypeName = 5, ColumnSize = 6, DecimalDigits = 8, Nullable = 10 };

// A null catalogue value counts as 0, so a column without a size or scale gets 0.
int IntOf(const Value& value) { return value.IsNull() ? 0 : static_cast<int>(value.AsLargeInt()); }

} // namespace

void TCatalogueColumnsMetadataProvider::LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) {
    std::exception_ptr probeError;
    try {
        TacZEOSMetadataProvider::LoadFieldsByProbe(context, object);
    } catch (const std::exception&) {
        probeError = std::current_exception();
    }
    TacMetadataFieldsList& fields = object.GetFields();
    // Driver() is reached only on a live connection, and the cast gives null for a driver that is
    // not ODBC, which skips the catalogue.
    auto* odbc = Connection() != nullptr && Connection()->Connected()
                     ? dynamic_cast<OdbcConnection*>(&Connection()->Driver())
                     : nullptr;
    if (fields.GetCount() == 0 && odbc != nullptr) {
        const std::unique_ptr<ZStatement> columns =
            odbc->Catalog(OdbcCatalog::Columns, {"", "", Utf16ToUtf8(object.GetNameText())});
        // Row indexes count from zero: COLUMN_NAME, the fourth column of SQLColumns, is row[3].
        std::vector<Value> row;
        while (columns->Fetch(row)) {
            TacMetadataField& field = fields.AddField();
            TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
            name->AddName(Utf8ToUtf16(row[ColumnName].AsString()), false);
            field.SetName(*name);
            // ODBC numbers its SQL types as JDBC does.
            field.FieldType = SQLTypeCodeToFieldType(IntOf(row[DataType]));
            field.FieldTypeName = Utf8ToUtf16(row[TypeName].IsNull() ? std::string() : row[TypeName].AsString());
            field.Size = IntOf(row[ColumnSize]);
            field.Scale = IntOf(row[DecimalDigits]);
            // ODBC reports 0 for no nulls, 1 for nullable and 2 for unknown, so unknown counts as
            // nullable.
            field.Nullable = IntOf(row[Nullable]) != 0;
        }
    }
    if (probeError && fields.GetCount() == 0) std::rethrow_exception(probeError);
}

} // namespace velmar

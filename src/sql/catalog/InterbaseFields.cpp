#include "sql/catalog/InterbaseFields.h"

#include "rtl/Value.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObject.h"

namespace velmar {

namespace {

// The catalogue keeps the length of a character column in bytes of its character set, and a scale as a power
// of ten (numeric(10, 2) has -2); the fields carry the declared length in characters and the declared scale.
constexpr char16_t kFieldsSQL[] =
    u"Select r.RDB$FIELD_NAME As field_name, tn.RDB$TYPE_NAME As field_type, Coalesce(f.RDB$CHARACTER_LENGTH, "
    u"f.RDB$FIELD_LENGTH) As field_length, f.RDB$FIELD_PRECISION As field_precision, -f.RDB$FIELD_SCALE As "
    u"field_scale, r.RDB$NULL_FLAG As "
    u"field_not_null_constraint, r.RDB$DEFAULT_VALUE As field_default_value, iseg.RDB$FIELD_POSITION As field_pk, "
    u"r.RDB$DESCRIPTION As field_description From RDB$RELATION_FIELDS r Left Join RDB$FIELDS f On "
    u"r.RDB$FIELD_SOURCE = f.RDB$FIELD_NAME Left Join RDB$RELATION_CONSTRAINTS c On r.RDB$RELATION_NAME = "
    u"c.RDB$RELATION_NAME And c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' Left Join RDB$INDICES i On i.RDB$INDEX_NAME = "
    u"c.RDB$INDEX_NAME Left Join RDB$INDEX_SEGMENTS iseg On iseg.RDB$INDEX_NAME = i.RDB$INDEX_NAME And "
    u"r.RDB$FIELD_NAME = iseg.RDB$FIELD_NAME Inner Join RDB$TYPES tn On tn.RDB$TYPE = f.RDB$FIELD_TYPE And "
    u"tn.RDB$FIELD_NAME = 'RDB$FIELD_TYPE' Where r.RDB$RELATION_NAME = ";

} // namespace

void InterbaseLoadFields(TacBaseSQLContext& context, TacMetadataObject& object) {
    for (const char16_t* table : {u"RDB$RELATION_FIELDS", u"RDB$FIELDS", u"RDB$RELATION_CONSTRAINTS", u"RDB$INDICES",
                                  u"RDB$INDEX_SEGMENTS", u"RDB$TYPES"})
        if (!context.CanSelectFrom(table)) return;
    // The name goes in as a string literal: a name with an apostrophe is still one name.
    const std::u16string name = object.GetNameSQL(false, false, true, context.ExpandedUnquotedPrinter());
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    fetcher.SQL = kFieldsSQL + QuoteSQLString(name) + u" Order By r.RDB$FIELD_POSITION";
    fetcher.NameFieldName = "field_name";
    fetcher.TypeNameFieldName = "field_type";
    fetcher.SizeFieldName = "field_length";
    fetcher.PrecisionFieldName = "field_precision";
    fetcher.ScaleFieldName = "field_scale";
    fetcher.DefaultValueFieldName = "field_default_value";
    // The server sets the flag to 1 for a column declared NOT NULL and leaves it null otherwise.
    fetcher.NullableFieldName = "field_not_null_constraint";
    fetcher.NullableTrueValues = {Value::Null()};
    // A key column has its position in the key, the first one 0; the others have none.
    fetcher.PrimaryKeyFieldName = "field_pk";
    fetcher.PrimaryKeyFalseValues = {Value::Null()};
    fetcher.LongDescriptionFieldName = "field_description";
    fetcher.TrimValues = true;
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar

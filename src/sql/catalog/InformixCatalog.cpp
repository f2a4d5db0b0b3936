/*
 * Recognises an Informix server and its major version, and reads schema names, tables, foreign
 * keys and columns from the system tables of the current database. The loaders answer 0 for a
 * named database, since their queries carry no database name. Two fetcher subclasses decode what
 * the catalogue stores in coded form: the object type letter, and the COLTYPE number that holds
 * both the type and the NOT NULL flag. InformixLoadFields therefore names COLTYPE twice and lets
 * the overrides take it apart.
 */
#include "sql/catalog/InformixCatalog.h"

#include "data/TDataSet.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataNamesFetchers.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <array>
#include <string>

namespace velmar {

namespace {

// Without "first 1" the same version text would come back once for each row of systables.
constexpr char16_t kDetectSQL[] = u"select first 1 dbinfo('version', 'full') from systables";
constexpr char16_t kVersionSQL[] = u"select first 1 dbinfo('version', 'major') from systables";
// An owner stands in a row for each of its tables, hence the distinct.
constexpr char16_t kSchemaNamesSQL[] = u"select distinct OWNER as NAME from SYSTABLES order by NAME";
constexpr char16_t kObjectsSQL[] =
    u"select tabname as TABLE_NAME, owner as TABLE_OWNER, tabtype as TABLE_TYPE from systables";
constexpr char16_t kFieldsSQL[] = u"Select \tc.COLNAME, \tc.COLTYPE, \tc.COLLENGTH From \tSYSCOLUMNS c Inner Join "
                                  u"\tSYSTABLES t On t.TABID = c.TABID Where ";
// Used when the version cannot be asked or read; it is also the highest version
// InformixGetMajorVersion answers.
constexpr int kDefaultVersion = 11;
// Bit 256 of COLTYPE: the column does not allow NULL.
constexpr int kNotNullFlag = 256;
// The type names of COLTYPE's low byte, from CHAR (0) to LIST (21).
constexpr std::array<const char16_t*, 22> kColumnTypes = {
    u"Char",     u"Smallint", u"Integer",  u"Float", u"Smallfloat", u"Decimal", u"Serial",   u"Date",
    u"Money",    u"Null",     u"Datetime", u"Byte",  u"Text",       u"Varchar", u"Interval", u"NChar",
    u"NVarchar", u"Int8",     u"Serial8",  u"Set",   u"Multiset",   u"List"};
// An index has at most sixteen key parts.
constexpr int kIndexParts = 16;

// The column number of the index's n-th key part (negative for a descending part).
std::u16string IndexPart(const std::u16string& index) {
    // For index i the text begins "abs(case k.n when 1 then i.part1 when 2 then i.part2" and goes
    // on to part16. The parts are separate columns and cannot be indexed by number in SQL, so the
    // case does the choosing. A descending part is stored as a negative column number, and abs
    // makes it comparable with colno.
    std::u16string text = u"abs(case k.n";
    for (int part = 1; part <= kIndexParts; ++part) {
        const std::u16string number = Utf8ToUtf16(std::to_string(part));
        text += u" when " + number + u" then " + index + u".part" + number;
    }
    return text + u" else 0 end)";
}

// Each key part of the foreign-key index paired with the same part of the referenced constraint's index;
// the rows of one key stay together, in key order.
std::u16string RelationsSQL() {
    // The derived table k supplies the numbers 1 to 16 by borrowing the tabid values of systables,
    // so those rows have to exist. For a key on two columns, k.n = 1 pairs part1 of both indexes
    // and k.n = 2 pairs part2; from 3 on the parts are 0, which no colno equals, so those
    // combinations drop out of the join.
    return u"select pn.owner as PK_SCHEMA_NAME, pn.tabname as PK_TABLE_NAME, p.colname as PK_FIELD_NAME, "
           u"t.owner as FK_SCHEMA_NAME, t.tabname as FK_TABLE_NAME, c.colname as FK_FIELD_NAME, k.n as ORDINAL "
           u"from sysconstraints s, sysreferences r, sysconstraints ps, sysindexes i, sysindexes pi, systables t, "
           u"systables pn, syscolumns c, syscolumns p, "
           u"(select tabid as n from systables where tabid between 1 and 16) k "
           u"where s.constrtype = 'R' and r.constrid = s.constrid and ps.constrid = r.primary "
           u"and i.idxname = s.idxname and i.tabid = s.tabid and pi.idxname = ps.idxname and pi.tabid = ps.tabid "
           u"and t.tabid = s.tabid and pn.tabid = r.ptabid and c.tabid = t.tabid and p.tabid = pn.tabid "
           u"and c.colno = " +
           IndexPart(u"i") + u" and p.colno = " + IndexPart(u"pi") + u" order by t.owner, t.tabname, s.constrname, k.n";
}

} // namespace

// The letters are decided here, since InformixLoadObjects sets no lists of type values; other
// letters are left to the base class.
TacMetadataObjectClass TacIfxSQLMetadataObjectFetcherFromQuery::GetObjectClass() {
    const std::string type = GetTypeValue().AsString();
    if (type == "T") return MetadataObjectClassOf<TacMetadataTable>();
    if (type == "V" || type == "S") return MetadataObjectClassOf<TacMetadataView>();
    return TacMetadataObjectFetcherFromQuery::GetObjectClass();
}

std::u16string TacMetadataFieldsFetcherFromQueryInformix::GetFieldTypeName() {
    const int code = StrToIntDef(Utf16ToUtf8(TacMetadataFieldsFetcherFromQuery::GetFieldTypeName()), -1);
    // Text that is not a number arrives as -1. Negative codes must go before the mask, which would
    // turn -256 into 0 and name it Char.
    if (code < 0) return {};
    // The mask strips the flags above the low byte: 269 is 256 + 13 and gives Varchar, just as 13
    // does. A low byte above 21 has no entry and gives an empty name.
    const auto index = static_cast<std::size_t>(code & 0xFF);
    return index < kColumnTypes.size() ? kColumnTypes[index] : std::u16string();
}

Value TacMetadataFieldsFetcherFromQueryInformix::GetNullableValue() {
    const Value code = TacMetadataFieldsFetcherFromQuery::GetNullableValue();
    // Without a code the answer stays unknown instead of becoming nullable.
    if (code.IsEmptyOrNull()) return {};
    // The fetcher reads COLTYPE here too: 258 has bit 256 set and gives false, while 2, the same
    // Integer type, gives true.
    return Value((code.AsInteger() & kNotNullFlag) == 0);
}

int InformixDetectServer(TacBaseMetadataProvider& provider) {
    // A probe that runs is answered as possible, not as certain, unlike the DB2 one.
    return DetectByStatement(provider, kDetectSQL, daPossiblyThisServer);
}

int InformixGetMajorVersion(TacBaseMetadataProvider* provider) {
    if (provider == nullptr || !provider->CanExecSQL()) return kDefaultVersion;
    try {
        const std::unique_ptr<TDataSet> dataSet = provider->OpenSQL(kVersionSQL);
        if (dataSet->IsEmpty() || dataSet->FieldCount() == 0) return kDefaultVersion;
        const int version = dataSet->Fields()[0]->AsInteger();
        // The result is kept within 8 to 11: 7 becomes 8, 9 stays 9 and 14 becomes 11. Callers can
        // rely on that range even after a failure, which gives 11.
        if (version >= 11) return 11;
        return version >= 8 ? version : 8;
    } catch (const std::exception&) {
        return kDefaultVersion;
    }
}

int InformixLoadSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                            const TSQLQualifiedName* database) {
    if (NamesDatabase(database)) return 0;
    return LoadCatalogSchemaNames(context, schemas, kSchemaNamesSQL, "NAME");
}

int InformixLoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                        const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || NamesDatabase(database) || !context.CanSelectFrom(u"systables")) return 0;
    TacIfxSQLMetadataObjectFetcherFromQuery fetcher(context);
    fetcher.SQL = kObjectsSQL;
    fetcher.SchemaFieldName = "TABLE_OWNER";
    fetcher.NameFieldName = "TABLE_NAME";
    fetcher.TypeFieldName = "TABLE_TYPE";
    fetcher.SystemSchemas().AddText(u"INFORMIX");
    // Owner names can come padded with blanks, which would otherwise become part of the schema
    // name.
    fetcher.TrimValues = true;
    return LoadCatalogObjects(fetcher, container, filter, database);
}

int InformixLoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                          const TSQLQualifiedName* database) {
    if (!CanRunCatalogSQL(context) || NamesDatabase(database)) return 0;
    // The query joins these five tables, so one that cannot be read gives 0 before anything is
    // sent to the fetcher.
    for (const char16_t* table : {u"syscolumns", u"systables", u"sysconstraints", u"sysreferences", u"sysindexes"})
        if (!context.CanSelectFrom(table)) return 0;
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    fetcher.SQL = RelationsSQL();
    fetcher.TrimValues = true;
    // The aliases in RelationsSQL are the names this call expects, so the two must change
    // together; false leaves out the database columns, which the query does not select.
    ReadKeyPairColumns(fetcher, false);
    return LoadCatalogRelations(fetcher, container, filter, database);
}

void InformixLoadFields(TacBaseSQLContext& context, TacMetadataObject& object) {
    if (!context.CanSelectFrom(u"SYSCOLUMNS") || !context.CanSelectFrom(u"SYSTABLES")) return;
    // The name is taken without identifier quotes because it is compared as a string literal;
    // quotes left in it would match no TABNAME.
    const std::u16string name = object.GetNameSQL(false, false, true, context.ExpandedUnquotedPrinter());
    // The owner as the object has it: a printed name leaves out an owner among the connection's defaults.
    const std::u16string owner = object.Schema().Text();
    TacMetadataFieldsFetcherFromQueryInformix fetcher(context);
    // Without an owner the condition is dropped and the name alone decides. TABID comes first in
    // the order so that the columns of one table stay together should the name occur under several
    // owners, and COLNO then gives their order in the table.
    fetcher.SQL = kFieldsSQL + (owner.empty() ? std::u16string() : u"\tt.OWNER = " + QuoteSQLString(owner) + u" And ") +
                  u"\tt.TABNAME = " + QuoteSQLString(name) + u" Order By \tt.TABID, c.COLNO";
    fetcher.NameFieldName = "COLNAME";
    fetcher.TypeNameFieldName = "COLTYPE";
    fetcher.NullableFieldName = "COLTYPE";
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar

#pragma once

#include "data/ClientDataSet.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "rtl/Value.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/QualifiedName.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {

// The SQL-92 dialect with the database and schema support of the server kind under test, answering the
// current database through that kind's routine as the kind's own dialect does.
class CatalogSyntaxProvider : public TacSQL92SyntaxProvider {
public:
    using Loader = std::function<int(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                                     const TSQLQualifiedName*)>;

    bool Databases = true;
    bool Schemas = true;
    std::function<TastNodeHandle(TacBaseSQLContext&)> DefaultDatabase;
    // The kind's loaders; where one answers 0 the metadata provider loads, as with the dialects.
    Loader Objects;
    Loader Relations;

    bool SupportsDatabases() const override { return Databases; }
    bool SupportsSchemas() const override { return Schemas; }
    TastNodeHandle GetDefaultDatabase(TacBaseSQLContext& context) override {
        return DefaultDatabase ? DefaultDatabase(context) : TacSQL92SyntaxProvider::GetDefaultDatabase(context);
    }
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database) override {
        if (!Objects || Objects(context, container, filter, database) == 0)
            TacSQL92SyntaxProvider::LoadObjects(context, container, filter, database);
    }
    void LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database) override {
        if (!Relations || Relations(context, container, filter, database) == 0)
            TacSQL92SyntaxProvider::LoadRelations(context, container, filter, database);
    }
};

struct RecordedColumn {
    std::string Name;
    TFieldType Type = ftWideString;
};

// Rows recorded from a server's catalogue, as the server returns them for one query.
struct RecordedAnswer {
    // A text only this query contains.
    std::u16string Fragment;
    std::vector<RecordedColumn> Columns;
    std::vector<std::vector<Value>> Rows;
};

// A connection that answers each catalogue query with its recorded rows and fails on any query it does not
// expect, the way a server fails a query on a catalogue it lacks. The probes of the context's CanSelectFrom
// succeed for the objects listed in Selectable.
class RecordedCatalogProvider : public TacBaseMetadataProvider {
public:
    std::vector<RecordedAnswer> Answers;
    std::set<std::u16string> Selectable;
    bool CanRun = true;
    std::vector<std::u16string> Sent;

    bool CanExecSQL() const override { return CanRun; }
    void ExecSQL(const std::u16string& sql, const TParams*) override {
        Sent.push_back(sql);
        if (!IsProbe(sql)) Find(sql);
    }
    std::unique_ptr<TDataSet> CreateDataset(bool, bool) override { return std::make_unique<TClientDataSet>(); }
    void SetDatasetSQL(TDataSet& dataSet, const std::u16string& sql, const TParams*) override {
        Sent.push_back(sql);
        auto& rows = static_cast<TClientDataSet&>(dataSet);
        if (IsProbe(sql)) {
            rows.FieldDefs().Add("dummy_value", ftInteger);
            rows.CreateDataSet();
            return;
        }
        const RecordedAnswer& answer = Find(sql);
        for (const RecordedColumn& column : answer.Columns) rows.FieldDefs().Add(column.Name, column.Type, 255);
        if (answer.Columns.empty()) rows.FieldDefs().Add("no_columns_here", ftInteger);
        rows.CreateDataSet();
        for (const std::vector<Value>& row : answer.Rows) {
            rows.Append();
            for (std::size_t i = 0; i < row.size(); ++i) rows.Fields()[static_cast<int>(i)]->SetValue(row[i]);
            rows.Post();
        }
        rows.First();
    }

    // How many sent texts contain the fragment.
    int CountSent(const std::u16string& fragment) const {
        return static_cast<int>(std::count_if(Sent.begin(), Sent.end(), [&](const std::u16string& sql) {
            return sql.find(fragment) != std::u16string::npos;
        }));
    }

private:
    static constexpr char16_t kProbeStart[] = u"select 1 as dummy_value from ";
    static constexpr char16_t kProbeEnd[] = u" where 0<>0";

    bool IsProbe(const std::u16string& sql) const {
        if (!sql.starts_with(kProbeStart) || !sql.ends_with(kProbeEnd)) return false;
        const std::u16string object = sql.substr(std::char_traits<char16_t>::length(kProbeStart),
                                                 sql.size() - std::char_traits<char16_t>::length(kProbeStart) -
                                                     std::char_traits<char16_t>::length(kProbeEnd));
        if (!Selectable.contains(object)) throw EDatabaseError("no such object: " + Utf16ToUtf8(object));
        return true;
    }
    const RecordedAnswer& Find(const std::u16string& sql) const {
        for (const RecordedAnswer& answer : Answers)
            if (sql.find(answer.Fragment) != std::u16string::npos) return answer;
        throw EDatabaseError("unexpected query");
    }
};

// One context over the dialect, the recorded connection and a container.
struct CatalogFixture {
    CatalogSyntaxProvider Syntax;
    RecordedCatalogProvider Provider;
    TacBaseSQLContext Context;
    TacMetadataContainer Container{nullptr, Context};

    CatalogFixture() {
        Context.SetSyntaxProvider(&Syntax);
        Context.SetMetadataProvider(&Provider);
        Context.SetMetadataContainer(&Container);
    }
    ~CatalogFixture() {
        Context.SetMetadataContainer(nullptr);
        Context.SetMetadataProvider(nullptr);
        Context.SetSyntaxProvider(nullptr);
    }
};

// A dialect's provider over a recorded connection with a context and container, counting the changes the
// provider announces.
template <class Provider>
struct RecordedProviderFixture {
    Provider Syntax;
    RecordedCatalogProvider Connection;
    TacBaseSQLContext Context;
    TacMetadataContainer Container{nullptr, Context};
    int Changes = 0;

    RecordedProviderFixture() {
        Context.SetSyntaxProvider(&Syntax);
        Context.SetMetadataProvider(&Connection);
        Context.SetMetadataContainer(&Container);
        Syntax.AddChangeHandler([this](TacUpdatablePersistent*) { ++Changes; });
    }
    ~RecordedProviderFixture() {
        Context.SetMetadataContainer(nullptr);
        Context.SetMetadataProvider(nullptr);
        Context.SetSyntaxProvider(nullptr);
    }
    RecordedProviderFixture(const RecordedProviderFixture&) = delete;
    RecordedProviderFixture& operator=(const RecordedProviderFixture&) = delete;
};

// A name as the unquoted printer writes it.
inline std::string PlainName(const TSQLQualifiedName& name) {
    return Utf16ToUtf8(const_cast<TSQLQualifiedName&>(name).GetNameStrNotQuoted());
}

inline std::string SchemaAndName(const TastTokenIdentifier& schema, const TastTokenIdentifier& name) {
    return (schema.Text().empty() ? std::string() : Utf16ToUtf8(schema.Text()) + ".") + Utf16ToUtf8(name.Text());
}

// The container as text: one line per object, "kind database.schema.name" (without the database when
// withDatabase is false) with " system" for a system object and " -> reference" for a synonym, followed by one
// line per relation of the object, "  child: key=child, ...". Sorted by object where the catalogue gives its
// objects in no order.
inline std::string DescribeContainer(TacMetadataContainer& container, bool withDatabase = true, bool sorted = false) {
    std::vector<std::string> blocks;
    for (int i = 0; i < container.GetCount(); ++i) {
        std::string text;
        TacMetadataObject& object = container.GetObject(i);
        text += object.GetKindName() + " " +
                (withDatabase ? PlainName(object.FullName()) : SchemaAndName(object.Schema(), object.Name()));
        if (object.System) text += " system";
        if (const auto* synonym = dynamic_cast<const TacMetadataSynonym*>(&object))
            text += " -> " + PlainName(synonym->RefFullName());
        text += "\n";
        if (dynamic_cast<const TacMetadataSynonym*>(&object) == nullptr) {
            TacMetadataRelationsList& relations = object.GetRelations();
            for (int r = 0; r < relations.GetCount(); ++r) {
                TacMetadataRelation& relation = relations.GetRelation(r);
                text += "  " +
                        (withDatabase ? PlainName(relation.ChildFullName())
                                      : SchemaAndName(relation.ChildSchema(), relation.ChildName())) +
                        ":";
                for (int f = 0; f < relation.KeyFields().GetCount(); ++f)
                    text +=
                        std::string(f == 0 ? " " : ", ") + PlainName(relation.KeyFields().GetItem(f)) + "=" +
                        (f < relation.ChildFields().GetCount() ? PlainName(relation.ChildFields().GetItem(f)) : "?");
                text += "\n";
            }
        }
        blocks.push_back(std::move(text));
    }
    if (sorted) std::sort(blocks.begin(), blocks.end());
    std::string text;
    for (const std::string& block : blocks) text += block;
    return text;
}

// The object's fields as text, one line each: name, type, size, precision and scale, the flags set and the
// description in quotes.
inline std::string DescribeFields(TacMetadataObject& object) {
    std::string text;
    const TacMetadataFieldsList& fields = object.GetFields();
    for (int i = 0; i < fields.GetCount(); ++i) {
        const TacMetadataField& field = fields.GetField(i);
        text += Utf16ToUtf8(field.GetNameStrNotQuoted()) + " " + Utf16ToUtf8(field.FieldTypeName) + " " +
                std::to_string(field.Size) + " " + std::to_string(field.Precision) + "," + std::to_string(field.Scale) +
                (field.PrimaryKey ? " key" : "") + (field.Nullable ? " null" : "") +
                (field.ReadOnly ? " computed" : "") +
                (field.ShortDescription.empty() ? "" : " '" + Utf16ToUtf8(field.ShortDescription) + "'") + "\n";
    }
    return text;
}

} // namespace velmar::test

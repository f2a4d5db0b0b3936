#pragma once

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataParameter.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {

// The SQL-92 dialect with settable support of databases and schemas, and with the case rule of most servers:
// unquoted names fold to upper case, quoted ones keep theirs. Its catalogue answers an object's fields
// through CatalogFields.
class MetadataSyntaxProvider : public TacSQL92SyntaxProvider {
public:
    MetadataSyntaxProvider() { SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    bool Databases = true;
    bool Schemas = true;
    std::function<void(TacMetadataObject&)> CatalogFields;

    bool SupportsDatabases() const override { return Databases; }
    bool SupportsSchemas() const override { return Schemas; }
    void LoadFieldsFromCatalog(TacBaseSQLContext& /*context*/, TacMetadataObject& object) override {
        if (CatalogFields) CatalogFields(object);
    }
};

// A connection that runs SQL; its probe answers an object's fields through ProbeFields, and its object
// loader through Objects. It records the objects it probed.
class MetadataTestProvider : public TacBaseMetadataProvider {
public:
    std::function<void(TacMetadataObject&)> ProbeFields;
    std::function<void(TacMetadataContainer&)> Objects;
    std::vector<std::u16string> Probed;

    void LoadDatabaseNames(TacBaseSQLContext&, TSQLQualifiedNamesList&) override {}
    void LoadSchemaNames(TacBaseSQLContext&, TSQLIdentifiersCollection&, const TSQLQualifiedName*) override {}
    void LoadObjects(TacBaseSQLContext&, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        if (Objects) Objects(container);
    }
    void GetDefaultSchemas(TacBaseSQLContext&, TSQLIdentifiersCollection&) override {}
    void LoadFieldsOfSQL(TacBaseSQLContext&, const std::u16string&, TacMetadataFieldsList&) override {}
    void LoadFieldsByProbe(TacBaseSQLContext& /*context*/, TacMetadataObject& object) override {
        Probed.push_back(object.GetQualifiedNameStr());
        if (ProbeFields) ProbeFields(object);
    }
};

// A dotted name of plain identifiers, leftmost part first.
inline TastPtr<TSQLQualifiedName> MakeName(TacBaseSQLContext& context, std::initializer_list<std::u16string> parts) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    for (const std::u16string& part : parts) name->AddName(part, false);
    return name;
}

inline TastPtr<TastTokenIdentifier> MakeIdentifier(TacBaseSQLContext& context, const std::u16string& text,
                                                   bool caseSensitive = false) {
    return TastTokenIdentifier::CreateWithCase(context, text, caseSensitive);
}

// The nodes of class T in the tree, in pre-order.
template <class T>
void Collect(TastNodeBase& node, std::vector<T*>& found) {
    if (auto* match = NodeAs<T>(&node)) found.push_back(match);
    TastNodeList children;
    node.GetChildren(children);
    for (TastNodeBase* child : children)
        if (child != nullptr) Collect(*child, found);
}

// A metadata model built in code, as a loader would fill it:
//   default database SALES, default schemas dbo and app;
//   SALES.dbo.CUSTOMERS (ID key, NAME), SALES.dbo.ORDERS (ID key, CUSTOMER_ID -> CUSTOMERS.ID, AMOUNT),
//   SALES.app.PRODUCTS (ID, TITLE), the view SALES.dbo.BIG_ORDERS (ID, AMOUNT), ARCHIVE.dbo.ORDERS (ID,
//   YEAR), the quoted table SALES.dbo."Notes" (TEXT), the procedure SALES.dbo.ORDERS_OF (CUSTOMER_ID, SINCE;
//   result ID), the synonym chain SALES.dbo.CLIENTS -> SALES.dbo.CUSTOMER_LIST -> SALES.dbo.CUSTOMERS and the
//   synonyms SALES.dbo.LOOP_A -> LOOP_B -> LOOP_A that refer to each other.
// Object fields are given as already loaded, so nothing asks the connection.
struct MetadataModel {
    MetadataSyntaxProvider syntax;
    MetadataTestProvider connection;
    TacBaseSQLContext context;
    TacMetadataContainer container{nullptr, context};

    MetadataModel() {
        context.SetSyntaxProvider(&syntax);
        context.SetMetadataProvider(&connection);
        context.SetMetadataContainer(&container);
        container.SetDefaultDatabase(MakeName(context, {u"SALES"}).get());
        container.DefaultSchemas().AddText(u"dbo");
        container.DefaultSchemas().AddText(u"app");

        TacMetadataTable& customers = Add<TacMetadataTable>(u"SALES", u"dbo", u"CUSTOMERS");
        Fields(customers, {u"ID", u"NAME"}).GetItem(0).PrimaryKey = true;
        TacMetadataTable& orders = Add<TacMetadataTable>(u"SALES", u"dbo", u"ORDERS");
        Fields(orders, {u"ID", u"CUSTOMER_ID", u"AMOUNT"}).GetItem(0).PrimaryKey = true;
        TacMetadataRelation& placedBy = customers.GetRelations().AddRelation();
        placedBy.KeyFields().Add(*MakeName(context, {u"ID"}));
        placedBy.SetChildDatabase(MakeName(context, {u"SALES"}).get());
        placedBy.SetChildSchema(MakeIdentifier(context, u"dbo").get());
        placedBy.SetChildName(MakeIdentifier(context, u"ORDERS").get());
        placedBy.ChildFields().Add(*MakeName(context, {u"CUSTOMER_ID"}));
        Fields(Add<TacMetadataTable>(u"SALES", u"app", u"PRODUCTS"), {u"ID", u"TITLE"});
        Fields(Add<TacMetadataView>(u"SALES", u"dbo", u"BIG_ORDERS"), {u"ID", u"AMOUNT"});
        Fields(Add<TacMetadataTable>(u"ARCHIVE", u"dbo", u"ORDERS"), {u"ID", u"YEAR"});
        Fields(Add<TacMetadataTable>(u"SALES", u"dbo", u"Notes", true), {u"TEXT"});

        TacMetadataProcedure& ordersOf = Add<TacMetadataProcedure>(u"SALES", u"dbo", u"ORDERS_OF");
        for (const char16_t* name : {u"CUSTOMER_ID", u"SINCE"}) {
            TacMetadataParameter& parameter = ordersOf.Parameters().AddParameter();
            parameter.Name().SetText(name);
            parameter.ParamType = ptInput;
        }
        Fields(ordersOf, {u"ID"});

        Refer(Add<TacMetadataSynonym>(u"SALES", u"dbo", u"CLIENTS"), u"CUSTOMER_LIST");
        Refer(Add<TacMetadataSynonym>(u"SALES", u"dbo", u"CUSTOMER_LIST"), u"CUSTOMERS");
        Refer(Add<TacMetadataSynonym>(u"SALES", u"dbo", u"LOOP_A"), u"LOOP_B");
        Refer(Add<TacMetadataSynonym>(u"SALES", u"dbo", u"LOOP_B"), u"LOOP_A");
    }

    // A new object of the kind, added to the container.
    template <class T>
    T& Add(const std::u16string& database, const std::u16string& schema, const std::u16string& name,
           bool quoted = false) {
        auto object = std::make_unique<T>(&container, context);
        object->SetDatabase(MakeName(context, {database}).get());
        object->SetSchema(MakeIdentifier(context, schema).get());
        object->SetName(MakeIdentifier(context, name, quoted).get());
        T& added = *object;
        container.AddObject(std::move(object));
        return added;
    }

    TacMetadataFieldsList& Fields(TacMetadataObject& object, std::initializer_list<std::u16string> names) {
        for (const std::u16string& name : names) object.GetFields().AddField().Name().AddName(name, false);
        return object.GetFields();
    }

    void Refer(TacMetadataSynonym& synonym, const std::u16string& target) {
        synonym.SetRefDatabase(MakeName(context, {u"SALES"}).get());
        synonym.SetRefSchema(MakeIdentifier(context, u"dbo").get());
        synonym.SetRefName(MakeIdentifier(context, target).get());
    }

    // The object a name text denotes, read as SQL.
    TacMetadataObject* Find(const std::u16string& text) {
        TastNodeHandle name = context.ParseQualifiedName(text);
        return name ? container.FindObject(NodeCast<TSQLQualifiedName>(*name)) : nullptr;
    }
};

} // namespace velmar::test

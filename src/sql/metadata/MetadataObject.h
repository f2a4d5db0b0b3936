#pragma once

#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataBase.h"
#include "sql/metadata/MetadataObjectHash.h"
#include "sql/tree/NodeClass.h"

#include <memory>
#include <string>
#include <type_traits>

namespace velmar {

class TacMetadataContainer;
class TacMetadataFieldsList;
class TacMetadataParametersList;
class TacMetadataRelationsList;
class TastTokenIdentifier;
class TSQLFromObject;
class TSQLFromSource;
class TSQLQualifiedName;

// A database object of the metadata container: a table, view, stored procedure or synonym, with its names,
// its columns (loaded on demand through the SQL context) and its foreign-key relations. A virtual object is
// defined by a FROM expression instead.
class TacMetadataObject : public TacMetadataBase {
public:
    // An owner must be a metadata container (else EInvalidCast); the object enters the container's list
    // only through AddObject.
    TacMetadataObject(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataObject() override;
    std::string ClassName() const override { return "TacMetadataObject"; }

    TacMetadataContainer* Container() const { return container_; }
    // Added to the container's object list (and not removed since).
    bool IsListed() const { return listed_; }
    TacMetadataObjectHashBucket* NameBucket() const { return nameBucket_; }
    TacMetadataObjectHashBucket* AltNameBucket() const { return altNameBucket_; }

    // Empty for a local object; set by copying into it, then RebuildQualifiedName.
    TSQLQualifiedName& DBLink() const { return *dbLink_; }
    const TSQLQualifiedName& Database() const { return *database_; }
    const TastTokenIdentifier& Schema() const { return *schema_; }
    const TastTokenIdentifier& Name() const { return *name_; }
    // The database's parts, the schema (when not empty), the name, and a copy of DBLink as its link.
    const TSQLQualifiedName& FullName() const { return *fullName_; }
    // Copies; null empties. The full name and the container's hash follow.
    void SetDatabase(const TSQLQualifiedName* database);
    void SetSchema(const TastTokenIdentifier* schema);
    void SetName(const TastTokenIdentifier* name);
    void RebuildQualifiedName();

    bool System = false;
    bool Visible = true;
    std::u16string LongDescription;
    std::u16string ShortDescription;
    const std::u16string& AltName() const { return altName_; }
    void SetAltName(const std::u16string& altName);

    const std::u16string& Expression() const { return expression_; }
    TSQLFromSource* ExpressionAST() const { return expressionAST_.get(); }
    // Parsed as a FROM object; a text that does not parse raises the context's syntax error and changes
    // nothing.
    void SetExpression(const std::u16string& text);
    bool IsVirtualObject() const { return expressionAST_ != nullptr; }

    bool MatchesQualifiedName(const TSQLQualifiedName& name) const;
    // By the three parts; an empty schema matches an empty one, and a null database an empty one.
    bool MatchesName(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                     const TSQLQualifiedName* database) const;
    std::u16string GetQualifiedNameStr() const;
    const std::u16string& GetNameText() const;
    // The asked-for parts of the name, leaving out the connection's defaults as the skipping asks; the
    // caller owns the result.
    TastPtr<TSQLQualifiedName> BuildQualifiedName(bool withDatabase, bool withSchema, bool withName,
                                                  TacObjectPrefixSkipping skipping) const;
    std::u16string GetNameSQL(bool withDatabase, bool withSchema, bool withName, TSQLBuilder& builder) const;

    // The lists the object reports; a synonym reports its target's.
    virtual TacMetadataFieldsList& GetFields();
    virtual void SetFields(const TacMetadataFieldsList& fields);
    virtual TacMetadataRelationsList& GetRelations();
    virtual void SetRelations(const TacMetadataRelationsList& relations);
    // The object's own lists, also for a synonym.
    TacMetadataFieldsList& OwnFields() const { return *fields_; }
    TacMetadataRelationsList& OwnRelations() const { return *relations_; }
    virtual std::string GetKindName() const { return "object"; }
    // The query that reveals the object's columns; an empty fields text asks for all of them.
    virtual std::u16string GetProbeSQL(const std::u16string& fields);

    // The fields, fetched now when they are not loaded yet (also when the container is offline).
    void LoadFields() { EnsureFields(true); }
    // The fields, fetched when they are not loaded yet and the container is online.
    void LoadFieldsOnDemand() { EnsureFields(false); }

    // Why the last fetch of the fields gave none: the error of a source that failed while no source gave
    // fields. Empty when the fields were fetched, or not fetched yet.
    const std::string& FieldsLoadError() const { return fieldsLoadError_; }
    void SetFieldsLoadError(std::string message) { fieldsLoadError_ = std::move(message); }

    void Assign(const TacUpdatablePersistent& source) override;

protected:
    // Fetches the fields of the kind through the SQL context.
    virtual void LoadMetadata() = 0;
    // The full name without alternate names, virtual objects expanded.
    std::u16string RealNameText() const;

private:
    friend class TacMetadataContainer;
    friend class TacMetadataObjectHash;

    void EnsureFields(bool force);
    // An expression that names its own object, directly or through other virtual objects, leaves the object
    // without fields instead of loading them again and again.
    void LoadVirtualFields();

    TacMetadataContainer* container_;
    TacMetadataObjectHashBucket* nameBucket_ = nullptr;
    TacMetadataObjectHashBucket* altNameBucket_ = nullptr;
    // The texts the object is entered by in those buckets.
    std::u16string nameKey_;
    std::u16string altNameKey_;
    // In the container's object list.
    bool listed_ = false;
    TastPtr<TSQLQualifiedName> dbLink_;
    TastPtr<TSQLQualifiedName> database_;
    TastPtr<TastTokenIdentifier> schema_;
    TastPtr<TastTokenIdentifier> name_;
    TastPtr<TSQLQualifiedName> fullName_;
    std::u16string expression_;
    TastPtr<TSQLFromSource> expressionAST_;
    std::u16string altName_;
    std::unique_ptr<TacMetadataFieldsList> fields_;
    std::unique_ptr<TacMetadataRelationsList> relations_;
    std::string fieldsLoadError_;
    bool loadingVirtualFields_ = false;
};

// Whether the object is a T (or derives from it).
template <class T>
bool IsMetadataObjectOf(const TacMetadataObject& object) {
    if constexpr (std::is_same_v<T, TacMetadataObject>)
        return true;
    else
        return dynamic_cast<const T*>(&object) != nullptr;
}

class TacMetadataTable : public TacMetadataObject {
public:
    using TacMetadataObject::TacMetadataObject;
    VELMAR_METADATA_CLASS(TacMetadataTable)
    std::string GetKindName() const override { return "table"; }
    std::u16string GetProbeSQL(const std::u16string& fields) override;

protected:
    void LoadMetadata() override;
};

class TacMetadataView : public TacMetadataObject {
public:
    using TacMetadataObject::TacMetadataObject;
    VELMAR_METADATA_CLASS(TacMetadataView)
    std::string GetKindName() const override { return "view"; }
    std::u16string GetProbeSQL(const std::u16string& fields) override;

protected:
    void LoadMetadata() override;
};

class TacMetadataProcedure : public TacMetadataObject {
public:
    TacMetadataProcedure(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataProcedure() override;
    VELMAR_METADATA_CLASS(TacMetadataProcedure)
    std::string GetKindName() const override { return "procedure"; }

    TacMetadataParametersList& Parameters() const { return *parameters_; }
    void SetParameters(const TacMetadataParametersList& parameters);
    // Empty while the parameters are not loaded; else a call with a null argument per parameter.
    std::u16string GetProbeSQL(const std::u16string& fields) override;
    void Assign(const TacUpdatablePersistent& source) override;

protected:
    void LoadMetadata() override;

private:
    std::unique_ptr<TacMetadataParametersList> parameters_;
};

// Another name of an object. It reports the lists of the object it refers to while that object is in the
// container.
class TacMetadataSynonym : public TacMetadataObject {
public:
    TacMetadataSynonym(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataSynonym() override;
    VELMAR_METADATA_CLASS(TacMetadataSynonym)
    std::string GetKindName() const override { return "synonym"; }

    const TSQLQualifiedName& RefDatabase() const { return *refDatabase_; }
    const TastTokenIdentifier& RefSchema() const { return *refSchema_; }
    const TastTokenIdentifier& RefName() const { return *refName_; }
    // The schema (when not empty) and the name.
    const TSQLQualifiedName& RefShortName() const { return *refShortName_; }
    // The database's parts, the schema (when not empty) and the name.
    const TSQLQualifiedName& RefFullName() const { return *refFullName_; }
    // Copies; null empties.
    void SetRefDatabase(const TSQLQualifiedName* database);
    void SetRefSchema(const TastTokenIdentifier* schema);
    void SetRefName(const TastTokenIdentifier* name);

    // The object of any kind with exactly the reference's parts; null when it is not in the container, and
    // null when following the references from this synonym comes back to a synonym already passed.
    TacMetadataObject* GetReferencedObject() const;

    TacMetadataFieldsList& GetFields() override;
    void SetFields(const TacMetadataFieldsList& fields) override;
    TacMetadataRelationsList& GetRelations() override;
    void SetRelations(const TacMetadataRelationsList& relations) override;
    std::u16string GetProbeSQL(const std::u16string& fields) override;
    void Assign(const TacUpdatablePersistent& source) override;

protected:
    void LoadMetadata() override;

private:
    TacMetadataObject* DirectReference() const;
    void RebuildReferenceNames();

    TastPtr<TSQLQualifiedName> refDatabase_;
    TastPtr<TastTokenIdentifier> refSchema_;
    TastPtr<TastTokenIdentifier> refName_;
    TastPtr<TSQLQualifiedName> refShortName_;
    TastPtr<TSQLQualifiedName> refFullName_;
};

// A FROM source of the object for the query builder, bound to it: named by the object's alternate name when
// it has one, else by its full name, with a copy of the alias when one is given. The caller owns it.
TastPtr<TSQLFromObject> CreateSQLFromObject(TacBaseSQLContext& context, TacMetadataObject& object,
                                            const TastTokenIdentifier* alias);

} // namespace velmar

/*
 * Keeps one column's description and fills it from a token, an alias, SQL text, another field, or
 * a dataset's field or field definition. The name setters write into the one name node made by the
 * constructor, so a reference from Name() sees later changes. The expression is held twice, as
 * text and as parsed tree, and the two are set together. The bulk copies do their work inside
 * WithinUpdate and call Changed() at its end.
 */
#include "sql/metadata/MetadataField.h"

#include "data/Field.h"
#include "data/FieldDefs.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/StatsObjects.h"

namespace velmar {

TacMetadataField::TacMetadataField(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionItemBase(owner, context), statsObjects_(std::make_unique<TacStatsObjects>(context)),
      statsColumns_(std::make_unique<TacStatsColumns>(context)), name_(NewNode<TSQLQualifiedName>(context)) {}

TacMetadataField::~TacMetadataField() = default;

void TacMetadataField::SetName(const TSQLQualifiedName& name) {
    // Passing the field's own Name() ends here, with no copy of the node onto itself and no
    // Changed().
    if (&name == name_.get()) return;
    name_->Assign(name);
    Changed();
}

std::u16string TacMetadataField::GetNameStr() const { return name_->GetNameStr(); }

std::u16string TacMetadataField::GetNameStrNotQuoted() const { return name_->GetNameStrNotQuoted(); }

void TacMetadataField::SetNameStr(const std::u16string& text) {
    // Compares with the quoted form; the same text is neither parsed again nor reported as a
    // change.
    if (text == GetNameStr()) return;
    if (text.empty()) {
        name_->Clear();
    } else {
        TastNodeHandle parsed = Context().ParseQualifiedNameQuoted(text);
        const auto* name = parsed ? NodeAs<TSQLQualifiedName>(*parsed) : nullptr;
        // Raised before name_ is touched, which is why the old name survives a bad text.
        if (name == nullptr) throw Exception(QBMessageText(acQBBadObjectName));
        name_->Assign(*name);
    }
    Changed();
}

void TacMetadataField::SetNameFromToken(const TastToken& token) {
    name_->Clear();
    // The part is a clone made in this field's context, so the tree the token came from keeps its
    // own.
    name_->AddPart(token.Clone(Context()));
    Changed();
}

void TacMetadataField::SetNameFromAlias(const TSQLAliasExpression& alias) {
    name_->Clear();
    const TastToken* token = alias.AliasName.Get();
    if (token == nullptr) return;
    // An identifier is taken as it stands, as one part; any other token's text has to be parsed as
    // a name first.
    if (NodeAs<TastTokenIdentifier>(*token) != nullptr)
        SetNameFromToken(*token);
    else
        SetNameStr(token->Text());
}

void TacMetadataField::SetExpression(const std::u16string& text) {
    if (text == expression_) return;
    // Parsed into a local first, so an exception from the parser leaves the old text and tree in
    // place. When the result is not an expression this stays null: the text is still stored, but
    // IsVirtualCalculatedField() answers false.
    TastPtr<TSQLExpressionItem> parsed;
    if (!text.empty()) {
        TastNodeHandle node = Context().ParseExpression(text);
        if (node && NodeAs<TSQLExpressionItem>(*node) != nullptr)
            parsed = NodeCast<TSQLExpressionItem>(std::move(node));
    }
    expression_ = text;
    expressionAST_ = std::move(parsed);
}

void TacMetadataField::Assign(const TacUpdatablePersistent& source) {
    const auto* from = dynamic_cast<const TacMetadataField*>(&source);
    if (from == nullptr) {
        TacMetadataBase::Assign(source);
        return;
    }
    if (from == this) return;
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        statsObjects_->Assign(*from->statsObjects_);
        statsColumns_->Assign(*from->statsColumns_);
        name_->Assign(*from->name_);
        FieldTypeName = from->FieldTypeName;
        FieldType = from->FieldType;
        Size = from->Size;
        Precision = from->Precision;
        Scale = from->Scale;
        PrimaryKey = from->PrimaryKey;
        Nullable = from->Nullable;
        ReadOnly = from->ReadOnly;
        ShortDescription = from->ShortDescription;
        LongDescription = from->LongDescription;
        AltName = from->AltName;
        expression_ = from->expression_;
        // Each field owns its tree, so the source's is cloned, not shared. Null stays null, which
        // keeps a plain column from becoming a calculated field.
        expressionAST_ = from->expressionAST_ ? from->expressionAST_->Clone(Context()) : nullptr;
        Changed();
    });
}

void TacMetadataField::SetNameFromFieldName(const std::string& fieldName) {
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    if (provider == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(Context());
    // Only icsNonSensitive makes the name case-insensitive; every other setting marks it
    // case-sensitive.
    name->AddName(Utf8ToUtf16(fieldName), provider->GetIdentCaseSens() != TacIdentCaseSensitivity::icsNonSensitive);
    SetName(*name);
}

void TacMetadataField::AssignDatasetField(const TField& field) {
    WithinUpdate([&] {
        SetNameFromFieldName(field.FieldName());
        FieldType = field.DataType();
        Size = field.Size();
        // Required is the opposite of Nullable: a required field gives false here.
        Nullable = !field.Required();
        ReadOnly = field.ReadOnly();
        Changed();
    });
}

void TacMetadataField::AssignFieldDef(const TFieldDef& definition) {
    WithinUpdate([&] {
        SetNameFromFieldName(definition.Name());
        FieldType = definition.DataType();
        Size = definition.Size();
        // Set only from a definition; AssignDatasetField leaves Precision as it was. Both leave
        // Scale, PrimaryKey and FieldTypeName alone.
        Precision = definition.Precision();
        Nullable = !definition.Required();
        ReadOnly = definition.ReadOnly();
        Changed();
    });
}

} // namespace velmar

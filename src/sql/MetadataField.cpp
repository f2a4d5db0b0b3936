/*
 * Keeps a field's name and statistics in objects created with the field and owned by it. The
 * setters and Assign change their contents without replacing them, so references handed out by the
 * accessors last as long as the field.
 */
#include "sql/MetadataField.h"

#include "sql/tree/AliasExpression.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/StatsObjects.h"

namespace velmar {

TacMetadataField::TacMetadataField(TacBaseSQLContext& context)
    : context_(context), name_(NewNode<TSQLQualifiedName>(context)),
      statsObjects_(std::make_unique<TacStatsObjects>(context)),
      statsColumns_(std::make_unique<TacStatsColumns>(context)) {}

// Called in the destructor body, hence before name_ and the statistics are destroyed.
TacMetadataField::~TacMetadataField() { ReleaseWeakRefs(); }

void TacMetadataField::SetName(const TSQLQualifiedName& name) {
    if (&name != name_.get()) name_->Assign(name);
}

void TacMetadataField::SetNameFromToken(const TastToken& token) {
    name_->Clear();
    // The copy is made for this field's own context, whichever one the token came from.
    name_->AddPart(token.Clone(context_));
}

void TacMetadataField::SetNameFromAlias(const TSQLAliasExpression& alias) {
    name_->Clear();
    const TastToken* token = alias.AliasName.Get();
    if (token == nullptr) return;
    if (NodeAs<TastTokenIdentifier>(*token) != nullptr)
        SetNameFromToken(*token);
    else
        name_->AddPartText(token->Text());
}

void TacMetadataField::Assign(const TacMetadataField& source) {
    if (&source == this) return;
    name_->Assign(*source.name_);
    AltName = source.AltName;
    FieldType = source.FieldType;
    statsObjects_->Assign(*source.statsObjects_);
    statsColumns_->Assign(*source.statsColumns_);
}

} // namespace velmar

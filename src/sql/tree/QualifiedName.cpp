#include "sql/tree/QualifiedName.h"

#include "sql/SQLBuilder.h"

namespace velmar {

namespace {

// Until the context compares name parts: identifiers by the dialect's rule, other tokens by their text.
bool SamePart(const TastToken* a, const TastToken* b) {
    if (a == nullptr || b == nullptr) return a == b;
    const auto* identifierA = NodeAs<TastTokenIdentifier>(*a);
    const auto* identifierB = NodeAs<TastTokenIdentifier>(*b);
    if (identifierA != nullptr && identifierB != nullptr) return identifierA->SameIdentifier(*identifierB);
    return a->Text() == b->Text();
}

} // namespace

void TSQLQualifiedName::AddName(const std::u16string& name, bool caseSensitive) {
    AddPart(TastTokenIdentifier::CreateWithCase(Context(), name, caseSensitive));
}

void TSQLQualifiedName::AddPartText(const std::u16string& text) {
    AddPart(TastTokenIdentifier::CreateFromSQL(Context(), text));
}

void TSQLQualifiedName::AppendParts(const TSQLQualifiedName& name) {
    // Copied first, in case name is this name.
    std::vector<TastPtr<TastToken>> copies;
    for (int i = name.GetCount() - 1; i >= 0; --i)
        copies.push_back(name.GetToken(i) != nullptr ? name.GetToken(i)->Clone(Context()) : nullptr);
    for (TastPtr<TastToken>& copy : copies) AddPart(std::move(copy));
}

TastPtr<TastToken> TSQLQualifiedName::ExtractLastPart() { return GetCount() > 0 ? ExtractToken(0) : nullptr; }

void TSQLQualifiedName::DeleteOutermostPart() {
    if (GetCount() > 0) Delete(GetCount() - 1);
}

void TSQLQualifiedName::Clear() {
    TastTokenList::Clear();
    DatabaseLink.Reset();
}

bool TSQLQualifiedName::StartsWith(const TSQLQualifiedName& name) const {
    const int count = name.GetCount();
    if (GetCount() < count) return false;
    for (int k = 1; k <= count; ++k)
        if (!SamePart(name.GetToken(count - k), GetToken(GetCount() - k))) return false;
    return true;
}

bool TSQLQualifiedName::SameName(const TSQLQualifiedName& name) const {
    if (GetCount() != name.GetCount() || !StartsWith(name)) return false;
    const TSQLQualifiedName* link = DatabaseLink.Get();
    const TSQLQualifiedName* otherLink = name.DatabaseLink.Get();
    const bool noLink = link == nullptr || link->IsEmpty();
    const bool noOtherLink = otherLink == nullptr || otherLink->IsEmpty();
    if (noLink || noOtherLink) return noLink == noOtherLink;
    return link->SameName(*otherLink);
}

TastPtr<TSQLQualifiedName> TSQLQualifiedName::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TSQLQualifiedName>(CreateClone(context));
}

void TSQLQualifiedName::WriteParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    for (int i = GetCount() - 1; i >= 0; --i) {
        BuildChildSQL(GetToken(i), builder, format, false);
        if (i > 0) builder.AppendSymbol(u".");
    }
}

void TSQLQualifiedName::BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    WriteParts(builder, format);
}

void TSQLQualifiedName::BuildLink(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!DatabaseLink) return;
    builder.AppendSymbol(u"@");
    DatabaseLink->BuildSQL(builder, format);
}

void TSQLQualifiedName::BuildName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildParts(builder, format);
    BuildLink(builder, format);
}

void TSQLQualifiedName::GetParts(std::vector<TastToken*>& list) const {
    if (DatabaseLink) DatabaseLink->GetParts(list);
    for (int i = GetCount() - 1; i >= 0; --i) list.push_back(GetToken(i));
}

std::u16string TSQLQualifiedName::GetPartsText() {
    TSQLBuilder& printer = Context().DefaultPrinter();
    return TextOf(printer, [&] { BuildParts(printer, printer.MainQueryFormat()); });
}

} // namespace velmar

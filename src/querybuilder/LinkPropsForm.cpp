/*
 * Carries one link's ends, outer-join boxes and condition into the dialog's fields and, on OK,
 * back into the link. Loading remembers the link and its present condition, and that condition
 * helps decide whether the boxes can be changed. Validation parses the entered text into a new
 * node that the form holds, and saving passes that node on to the link. Validation therefore has
 * to come before saving, which parses nothing itself.
 */
#include "querybuilder/LinkPropsForm.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceBase.h"
#include "querybuilder/Link.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBLocalizer.h"
#include "sql/tree/ConditionNormalization.h"
#include "sql/tree/ExpressionOperation.h"

#include <vector>

namespace velmar {

namespace {

std::u16string DisplayNameOf(TacDatasource* datasource) {
    return datasource != nullptr ? datasource->GetDisplayName() : std::u16string();
}

} // namespace

bool TacLinkPropsForm::Edits(TacQueryBuilderControlOwner& object) { return dynamic_cast<TacLink*>(&object) != nullptr; }

void TacLinkPropsForm::LoadProperties() {
    TacQBPropertiesForm::LoadProperties();
    // The reference cast throws for an object that is not a link, so Edits has to have accepted
    // the object first.
    link_ = &dynamic_cast<TacLink&>(*EditedObject());
    loadedCondition_ = link_->GetCondition();
    newCondition_.reset();
    // Must follow the assignment of loadedCondition_, which CanSetOuterJoin reads.
    ShowEnds();
    eExpression =
        loadedCondition_ != nullptr ? loadedCondition_->GetSQLText(SQLContext()->DefaultPrinter()) : std::u16string();
}

void TacLinkPropsForm::ShowEnds() {
    eLeftObj = DisplayNameOf(link_->LeftDatasource());
    eRightObj = DisplayNameOf(link_->RightDatasource());
    cbAllFromLeft = link_->LeftOuter();
    cbAllFromRight = link_->RightOuter();
    cbAllFromLeftEnabled = cbAllFromRightEnabled = !link_->InWhereClause() || CanSetOuterJoin();
}

bool TacLinkPropsForm::CanSetOuterJoin() const {
    const TacBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    if (provider == nullptr) return false;
    if (provider->SupportsPlusOuterJoin()) return true;
    if (!provider->SupportsStarEqualOuterJoin() || loadedCondition_ == nullptr) return false;
    // The star form is part of the comparison operator itself, so the condition must be a single
    // comparison: (a.x = b.y) qualifies once its brackets are skipped, a.x > b.y does not.
    const auto* binary = NodeAs<TSQLExpressionOperatorBinary>(SkipBrackets(loadedCondition_));
    if (binary == nullptr || !binary->Operator) return false;
    const std::u16string& text = binary->Operator->Text;
    return text == u"=" || text == u"*=" || text == u"=*";
}

bool TacLinkPropsForm::BothOuterAllowed() const {
    const TacBaseSyntaxProvider* provider = SQLContext()->SyntaxProvider();
    return !link_->InWhereClause() && provider != nullptr && provider->SupportsFullOuterJoin();
}

void TacLinkPropsForm::cbAllFromLeftClick() {
    // The box already holds its new state here. Ticking left while right is ticked clears right;
    // clearing left changes nothing else.
    if (cbAllFromLeft && !BothOuterAllowed()) cbAllFromRight = false;
}

void TacLinkPropsForm::cbAllFromRightClick() {
    if (cbAllFromRight && !BothOuterAllowed()) cbAllFromLeft = false;
}

void TacLinkPropsForm::ValidateProperties() {
    TacQBPropertiesForm::ValidateProperties();
    // A condition that does not parse gives no node.
    newCondition_ = NodeCast<TSQLExpressionItem>(SQLContext()->ParseCondition(eExpression, true, false));
    if (newCondition_) return;
    const TacQBLocalizerStandalone localizer(u"TacLinkPropsForm");
    const std::string pattern =
        Utf16ToUtf8(localizer.Localize(u"acQBBadExpression", u"\"%s\" is not valid expression"));
    throw Exception(Format(pattern, {Utf16ToUtf8(eExpression)}));
}

void TacLinkPropsForm::SaveProperties() {
    TacQBPropertiesForm::SaveProperties();
    if (newCondition_) {
        std::vector<TSQLWithClauseItem*> ctes;
        std::vector<TSQLFromSource*> datasources;
        link_->CollectVisibleSources(ctes, datasources, true);
        // The node was parsed on its own, so its names are bound to the sources the link can see
        // before the link takes it over.
        newCondition_->PrepareAndFixup(ctes, datasources);
        link_->SetCondition(std::move(newCondition_));
    }
    link_->SetJoinKind(JoinKindClassFor(cbAllFromLeft, cbAllFromRight));
    if (TacDatasourceBase* joined = link_->JoinedSource()) joined->Changed();
}

} // namespace velmar

/*
 * Gives the datasource tests a small fixed schema, views without a real user interface and a
 * builder connected to the schema. When the builder reloads its metadata, the provider fills the
 * container, and the texts a test loads find their fields there. The views hand out fake controls,
 * whose datasource windows record what the model passes them, and answer boxes with values the
 * test has set beforehand. The base class connects provider and builder in its constructor and
 * parts them in its destructor, while setting the views is left to the tests.
 */
#pragma once

#include "ModelFixture.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceControl.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// The table ORDERS (ZIP, ID, amount, CODE; ID and CODE its key), a view of the same name, the view
// ORDER_TOTALS and the table sales.ITEMS.
class OrdersMetadata : public TacBaseMetadataProvider {
public:
    void LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container, const TacMetadataFilter*,
                     const TSQLQualifiedName*) override {
        TacMetadataObject& orders = Add<TacMetadataTable>(context, container, u"ORDERS");
        orders.SetAltName(OrdersAltName);
        struct Field {
            const char16_t* Name;
            bool Key;
            const char16_t* Short;
            const char16_t* Long;
        };
        // The load order and the two descriptions give different sequences, so a test can tell
        // them apart: by Long it is ID, CODE, amount, ZIP; by Short it is ZIP, then amount and
        // CODE tied on b, then ID.
        for (const Field& field : {Field{u"ZIP", false, u"a", u"4"}, Field{u"ID", true, u"c", u"1"},
                                   Field{u"amount", false, u"b", u"3"}, Field{u"CODE", true, u"b", u"2"}}) {
            TacMetadataField& made = orders.GetFields().AddFieldByNameText(field.Name);
            made.PrimaryKey = field.Key;
            made.ShortDescription = field.Short;
            made.LongDescription = field.Long;
        }
        Add<TacMetadataView>(context, container, u"ORDERS").GetFields().AddFieldByNameText(u"ID");
        Add<TacMetadataView>(context, container, u"ORDER_TOTALS").GetFields().AddFieldByNameText(u"ID");
        Add<TacMetadataTable>(context, container, u"ITEMS", u"sales").GetFields().AddFieldByNameText(u"ID");
    }
    void LoadRelations(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                       const TSQLQualifiedName*) override {}

    // Read only while LoadObjects runs, so a new value takes effect with the next ReloadMetadata.
    std::u16string OrdersAltName;

private:
    template <class T>
    static TacMetadataObject& Add(TacBaseSQLContext& context, TacMetadataContainer& container,
                                  const std::u16string& name, const std::u16string& schema = {}) {
        auto object = std::make_unique<T>(&container, context);
        object->SetName(TastTokenIdentifier::CreateWithCase(context, name, false).get());
        if (!schema.empty()) object->SetSchema(TastTokenIdentifier::CreateWithCase(context, schema, false).get());
        // Taken before the move, which leaves object empty; the reference is good for as long as
        // the container keeps the object.
        TacMetadataObject& added = *object;
        container.AddObject(std::move(object));
        return added;
    }
};

// A datasource window that keeps what the model gave it; it takes no width under 50.
class FakeDatasourceWindow : public TControl, public IacDatasourceControl {
public:
    void SetVisible(bool) override {}
    void RemoveFromParent() override {}
    void MarkDestroying() override {}
    void SetCaption(const std::u16string& caption) override { Caption = caption; }
    void SetFields(TacBaseSQLContext&, const TacMetadataFieldsList& fields) override {
        // Rows are replaced on each call, not added to, and so is Checked, so both show the latest
        // state; HeightAdjustments counts up instead.
        Rows.clear();
        for (int i = 0; i < fields.GetCount(); ++i) Rows.push_back(fields.GetField(i).GetNameStrNotQuoted());
    }
    void SetCheckedFields(const std::vector<TacMetadataField*>& fields) override { Checked = fields.size(); }
    void AdjustHeight() override { ++HeightAdjustments; }
    void SetImage(const std::string& image) override { Image = image; }
    int GetLeft() const override { return Left; }
    int GetTop() const override { return Top; }
    int GetWidth() const override { return Width; }
    int GetHeight() const override { return Height; }
    void SetLeft(int value) override { Left = value; }
    void SetTop(int value) override { Top = value; }
    // A width of 20 is kept as 50, so a caller that needs the real width has to read GetWidth
    // back.
    void SetWidth(int value) override { Width = value < 50 ? 50 : value; }
    void SetHeight(int value) override { Height = value; }

    std::u16string Caption;
    std::vector<std::u16string> Rows;
    std::size_t Checked = 0;
    int HeightAdjustments = 0;
    std::string Image;
    int Left = 0;
    int Top = 0;
    int Width = 100;
    int Height = 100;
};

// A control that does nothing.
class PlainControl : public TControl {
public:
    void SetVisible(bool) override {}
    void RemoveFromParent() override {}
    void MarkDestroying() override {}
};

// Views that give datasources a FakeDatasourceWindow and every other object a PlainControl.
class DatasourceViews : public IacQueryBuilderViews {
public:
    // The kind of the object is settled at run time, and the caller gets ownership of the control.
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int) override {
        if (dynamic_cast<TacDatasource*>(&object) != nullptr) return std::make_unique<FakeDatasourceWindow>();
        return std::make_unique<PlainControl>();
    }
    void MessagesPosted() override {}
    int AddObjectDialogs = 0;
    void ShowAddObjectDialog() override { ++AddObjectDialogs; }
    // The confirmation boxes and input boxes asked, and their answers.
    bool ConfirmAnswer = false;
    std::vector<std::u16string> Confirmations;
    std::optional<std::u16string> InputAnswer;
    std::vector<std::u16string> Prompts;
    // Answers no unless a test sets ConfirmAnswer; the text is recorded either way.
    bool ConfirmYesCancel(const std::u16string& text) override {
        Confirmations.push_back(text);
        return ConfirmAnswer;
    }
    bool InputQuery(const std::u16string& caption, const std::u16string& prompt, std::u16string& value) override {
        // Recorded before value is overwritten, so the entry ends with the value the box opened
        // with, as in [q].
        Prompts.push_back(caption + u": " + prompt + u" [" + value + u"]");
        if (InputAnswer) value = *InputAnswer;
        // An empty string is still an answer and gives true; only a missing one counts as
        // cancelled and leaves value untouched.
        return InputAnswer.has_value();
    }
};

// A builder reading SQL-92 over OrdersMetadata.
class DatasourceTestBase : public BuilderTest {
protected:
    DatasourceTestBase() {
        builder.SetMetadataProvider(&metadata);
        builder.ReloadMetadata();
    }
    // metadata and sql2003 belong to this class and are destroyed before the builder of the base
    // class, so the builder must let go of them first.
    ~DatasourceTestBase() override {
        builder.SetMetadataProvider(nullptr);
        builder.SetSyntaxProvider(nullptr);
    }

    // SQL-2003 reads common table expressions and the column aliases of derived tables.
    void ReadSQL2003() { builder.SetSyntaxProvider(&sql2003); }

    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    std::vector<TacDatasource*> Datasources() { return Block().GetDatasources(); }
    // at throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // throws as well.
    TacDatasource& Datasource(int index) { return *Datasources().at(static_cast<std::size_t>(index)); }
    static std::vector<std::u16string> FieldNames(const TacDatasource& datasource) {
        std::vector<std::u16string> names;
        const TacMetadataFieldsList* fields = datasource.GetFields();
        // A null field list gives an empty result, so a test can compare names without checking
        // for it.
        for (int i = 0; fields != nullptr && i < fields->GetCount(); ++i)
            names.push_back(fields->GetField(i).GetNameStrNotQuoted());
        return names;
    }
    // Needs DatasourceViews set and the controls created beforehand; until then there is no window
    // to cast to.
    static FakeDatasourceWindow& Window(const TacDatasource& datasource) {
        return dynamic_cast<FakeDatasourceWindow&>(*datasource.GetDatasourceControl());
    }

    OrdersMetadata metadata;
    TacSQL2003SyntaxProvider sql2003;
};

} // namespace velmar::test

// Finding objects by name in a metadata container of 1,000 to 100,000 tables with 20 fields each: a one-part
// name completed with the default database and schemas, a full name, and the exact three-part lookup of the
// loaders. Each figure is the time of one lookup; it should not grow with the container. Then the XML form of
// the same containers read into an empty one: its time per object should not grow with the container.
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velmar {
namespace {

constexpr int kFieldsPerObject = 20;
constexpr int kLookups = 1024;

std::u16string TableName(int index) {
    const std::string text = "T" + std::to_string(index);
    return {text.begin(), text.end()};
}

// A container of tables SALES.dbo.T0, SALES.app.T1, ... alternating between the two default schemas, so
// that half the one-part lookups need the second default schema.
struct Model {
    TacSQL92SyntaxProvider syntax;
    TacBaseSQLContext context;
    TacMetadataContainer container{nullptr, context};
    std::vector<TastPtr<TSQLQualifiedName>> shortNames;
    std::vector<TastPtr<TSQLQualifiedName>> fullNames;

    explicit Model(int count) {
        syntax.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase);
        context.SetSyntaxProvider(&syntax);
        TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(context);
        database->AddName(u"SALES", false);
        container.SetDefaultDatabase(database.get());
        container.DefaultSchemas().AddText(u"dbo");
        container.DefaultSchemas().AddText(u"app");
        const TastPtr<TastTokenIdentifier> schemas[] = {TastTokenIdentifier::CreateWithCase(context, u"dbo", false),
                                                        TastTokenIdentifier::CreateWithCase(context, u"app", false)};
        container.SetCapacity(count);
        container.BeginUpdate();
        for (int i = 0; i < count; ++i) {
            auto table = std::make_unique<TacMetadataTable>(&container, context);
            table->SetDatabase(database.get());
            table->SetSchema(schemas[i % 2].get());
            table->SetName(TastTokenIdentifier::CreateWithCase(context, TableName(i), false).get());
            for (int f = 0; f < kFieldsPerObject; ++f)
                table->GetFields().AddField().Name().AddName(u"FIELD" + TableName(f).substr(1), false);
            container.AddObject(std::move(table));
        }
        container.EndUpdate();

        std::mt19937 random(20);
        std::uniform_int_distribution<int> pick(0, count - 1);
        for (int i = 0; i < kLookups; ++i) {
            const int index = pick(random);
            shortNames.push_back(NewNode<TSQLQualifiedName>(context));
            shortNames.back()->AddName(TableName(index), false);
            fullNames.push_back(container.GetObject(index).FullName().Clone(context));
        }
    }
};

// Kept across the runs of one size. They go before the program ends: the syntax tree frees its nodes through
// per-thread state that is gone by the time static objects are destroyed.
std::map<int, std::unique_ptr<Model>>& Models() {
    static std::map<int, std::unique_ptr<Model>> models;
    return models;
}

Model& ModelOf(int count) {
    std::unique_ptr<Model>& model = Models()[count];
    if (!model) model = std::make_unique<Model>(count);
    return *model;
}

void FindByShortName(benchmark::State& state) {
    Model& model = ModelOf(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.container.FindTable(*model.shortNames[next]));
        next = (next + 1) % model.shortNames.size();
    }
    state.SetComplexityN(state.range(0));
}

void FindByFullName(benchmark::State& state) {
    Model& model = ModelOf(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.container.FindObject(*model.fullNames[next]));
        next = (next + 1) % model.fullNames.size();
    }
    state.SetComplexityN(state.range(0));
}

void FindInHash(benchmark::State& state) {
    Model& model = ModelOf(static_cast<int>(state.range(0)));
    std::size_t next = 0;
    for (auto _ : state) {
        const TacMetadataObject& object = *model.container.FindObject(*model.fullNames[next]);
        benchmark::DoNotOptimize(model.container.FindObjectAnyKind(object.Name(), object.Schema(), &object.Database()));
        next = (next + 1) % model.fullNames.size();
    }
    state.SetComplexityN(state.range(0));
}

void LoadFromXML(benchmark::State& state) {
    Model& model = ModelOf(static_cast<int>(state.range(0)));
    const std::u16string text = model.container.GetXMLText();
    for (auto _ : state) {
        state.PauseTiming();
        auto container = std::make_unique<TacMetadataContainer>(nullptr, model.context);
        container->SetOffline(true);
        state.ResumeTiming();
        container->ReplaceFromXMLText(text);
        state.PauseTiming();
        if (container->GetCount() != model.container.GetCount()) state.SkipWithError("objects lost");
        container.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(char16_t)));
}

BENCHMARK(FindByShortName)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::o1);
BENCHMARK(FindByFullName)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::o1);
BENCHMARK(FindInHash)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::o1);
BENCHMARK(LoadFromXML)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
} // namespace velmar

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    velmar::Models().clear();
    return 0;
}

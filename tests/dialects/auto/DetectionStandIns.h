#pragma once

#include "sql/SyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/catalog/SQLiteCatalog.h"

#include <array>
#include <cstddef>
#include <mutex>
#include <string>
#include <utility>

namespace velmar::test {

// A vendor dialect at its place in detection, with the catalogue routine its provider answers detection with.
struct VendorDialect {
    const char* ProviderName;
    int Rank;
    int (*Detect)(TacBaseMetadataProvider& metadataProvider);
};

inline constexpr std::array<VendorDialect, 3> kVendorDialects = {{
    {"TacPGSQLSyntaxProvider", 6, &PostgreSQLDetectServer},
    {"TacSQLiteSyntaxProvider", 7, &SQLiteDetectServer},
    {"TacMYSQLSyntaxProvider", 15, &MySQLDetectServer},
}};

// Whether the stand-ins below answer detection; while off they cannot tell, as the generic dialects.
inline bool gVendorStandInsAnswer = false;

// A vendor provider before its dialect exists: it answers detection as the vendor's provider does.
template <std::size_t Index>
class VendorStandIn : public TacBaseSyntaxProvider {
public:
    explicit VendorStandIn(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {}
    std::string ClassName() const override { return kVendorDialects[Index].ProviderName; }
    int DetectServer(TacBaseMetadataProvider& metadataProvider) const override {
        return gVendorStandInsAnswer ? kVendorDialects[Index].Detect(metadataProvider) : 3;
    }
};

template <std::size_t... Index>
void RegisterVendorStandIns(std::index_sequence<Index...>) {
    static const std::array<TacSyntaxProviderClass, sizeof...(Index)> classes = {
        {{"stand-in", &TacSyntaxProviderClass::Construct<VendorStandIn<Index>>, kVendorDialects[Index].Rank}...}};
    for (const TacSyntaxProviderClass& providerClass : classes) GetSyntaxProvidersList().Register(providerClass);
}

// Registers the stand-ins of the vendor dialects with the program's registry, once.
inline void RegisterVendorStandIns() {
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterVendorStandIns(std::make_index_sequence<kVendorDialects.size()>()); });
}

// Turns the stand-ins' answers on for the life of the object.
struct VendorStandInsAnswering {
    VendorStandInsAnswering() {
        RegisterVendorStandIns();
        gVendorStandInsAnswer = true;
    }
    ~VendorStandInsAnswering() { gVendorStandInsAnswer = false; }
    VendorStandInsAnswering(const VendorStandInsAnswering&) = delete;
    VendorStandInsAnswering& operator=(const VendorStandInsAnswering&) = delete;
};

} // namespace velmar::test

#pragma once

#include "export/db/jet/JetIndexPage.h"
#include "export/db/jet/JetTableDef.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace velmar::test {

// An Access file's indexes as a reader of their pages of its own sees them, and checked against the rows.

struct TJetFileImage {
    std::string Bytes;
    const TJetLayout* Layout = nullptr;
    int CodePage = 1252;
    static TJetFileImage Read(const std::string& path);
    std::string Page(std::uint32_t number) const;
    // The first page of every table definition: system tables and user tables.
    std::vector<std::uint32_t> TablePages() const;
    TJetTableDef Table(std::uint32_t page) const;
};

// The leaf entries of the index whose root is on page root, from the first leaf to the last (tail leaves too).
std::vector<TJetIndexEntry> WalkIndex(const TJetFileImage& file, std::uint32_t root);

// The pages of each level of the index, from the root down, in key order (tail leaves after the leaves the
// tree names). Pages that do not lead to their neighbours on the level are reported as test failures.
std::vector<std::vector<std::uint32_t>> IndexLevels(const TJetFileImage& file, std::uint32_t root);

// The count of distinct keys the table definition on page table keeps for its real index.
std::uint32_t IndexKeyCount(const TJetFileImage& file, std::uint32_t table, int realIndex);

struct TJetIndexTally {
    std::size_t Indexes = 0;
    std::size_t Entries = 0;
    std::size_t KeysRebuilt = 0; // entries whose key this program's encoding made again, byte for byte
    std::size_t TextKeysRebuilt = 0;
    std::set<char16_t> Characters; // of the text keys rebuilt
    std::set<TJetType> Types; // of the key columns with a value in the keys rebuilt
    std::size_t LeftOut = 0; // rows an index that ignores NULLs leaves out
};

// Every index of every table in the file: entries in strictly ascending order, one for each live row (but
// none for a row whose key columns are all NULL where the index ignores NULLs) and none for anything else,
// each key this program can encode (every text key among them) equal to its encoding of the row, and the
// pages of each level linked to their neighbours. Failures are reported as test failures naming table and
// index.
TJetIndexTally CheckIndexes(const std::string& path);

} // namespace velmar::test

#pragma once

#include "rtl/Value.h"

#include <string>
#include <vector>

namespace velmar::test {

// An Access table as one of the independent readers (AccessReadBack.h) finds it, its cells in one form for
// comparing. Types are named as the Jet engine's column types (Boolean, Byte, Integer, Long, Currency,
// Single, Double, DateTime, Binary, Text, LongBinary, Memo, GUID, Decimal); cells are in the canonical form
// of AccessCell.
struct AccessTable {
    std::vector<std::string> Names;
    std::vector<std::string> Types;
    std::vector<std::vector<std::string>> Rows;
    // Set when the reader failed: its output.
    std::string Error;
};

enum class AccessReader { MdbTools, MdbReader };

// Why the reader cannot run on this machine; empty when it can.
std::string MissingAccessReader(AccessReader reader);
// The user tables of the file, as the reader lists them.
std::vector<std::string> AccessTableNames(AccessReader reader, const std::string& file);
AccessTable ReadAccessTable(AccessReader reader, const std::string& file, const std::string& table);

// A value in the form the reader's cells are brought to, for a column of the given type: NULL as
// AccessNull; Boolean as true or false (Jet keeps no NULL in a Boolean column: it reads as false);
// integers and decimals as their exact digits, Currency with four decimals; date-times as
// yyyy-mm-dd hh:nn:ss.zzz; bytes as lower-case hexadecimal digits; texts as they are. MDB Tools shows
// less: doubles to 16 significant digits, date-times from 1899-12-30 on to the second, no fixed-size
// binary values, no characters outside the Basic Multilingual Plane and no more of a memo than its first
// 199,999 bytes, and an empty text as NULL;
// read_mdb.js shows no infinities. What a reader cannot show is AccessNotComparable, which the comparison
// passes over.
std::string AccessCell(const Value& value, const std::string& type, AccessReader reader);
extern const char* const AccessNull;
extern const char* const AccessNotComparable;
// AccessCell of every value of the rows, by the types of their columns.
std::vector<std::vector<std::string>> AccessCells(const std::vector<std::vector<Value>>& rows,
                                                  const std::vector<std::string>& types, AccessReader reader);

// Expects the rows a reader found to equal the expected ones cell by cell, passing over the cells
// expected as AccessNotComparable; a long cell is shown by its start and length.
void ExpectAccessRows(const std::vector<std::vector<std::string>>& found,
                      const std::vector<std::vector<std::string>>& expected);

} // namespace velmar::test

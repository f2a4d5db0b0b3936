#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// One byte through the fixed ANSI-to-EBCDIC table; ConvertToEBCDIC does it to
// every byte.
std::uint8_t AnsiToEbcdic(std::uint8_t b);
std::string ConvertToEBCDIC(const std::string& s);

// Standard Base64 on one line, "=" padded.
std::string EncodeBase64(const std::string& s);

// Right- or left-aligned in width bytes with spaces; a longer text is not cut.
std::string PadLeft(const std::string& s, int width);
std::string PadRight(const std::string& s, int width);
// Extended with "0" to length, in front or behind; a longer text is not cut.
std::string PadZeros(const std::string& s, int length, bool atFront);

// Where the name after the keyword FROM (any case, a word of its own) starts in an SQL text; npos without
// one.
std::size_t PositionAfterFrom(const std::string& sql);
// The table a dataset reads: its table name without extension, or else the first name after "FROM " in
// its SQL text, qualified and quoted parts as written (the keyword in any case; the text's first word
// when it has none).
std::string GetSourceTableName(const std::string& tableName, const std::string& sql);

} // namespace velmar

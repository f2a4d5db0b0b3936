#pragma once

#include "drivers/ZDriver.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmar {

// Field type, size and precision of a result column as the server describes it (its type code, length in
// bytes of the connection's character set, decimals, flags and character set number). Integers keep their
// whole range (unsigned ones take the next larger type, an unsigned 64-bit one exact text), BIT(1) is a
// Boolean, text sizes count characters of the four-byte UTF-8 the driver asks for, and byte strings are
// told from text by the binary character set.
ZColumnInfo MySQLColumnType(int type, unsigned long length, unsigned decimals, unsigned flags, unsigned charset);

// The offsets of the "?" the server reads as parameters in this SQL text: those outside its string literals
// (with backslash escapes), quoted names and comments ("#", "-- ", "/* */"; the text of "/*! */" is SQL).
std::vector<std::size_t> MySQLPlaceholders(const std::string& sql);

} // namespace velmar

#pragma once

#include <cstdint>
#include <span>

namespace velmar {

// How the General sort order keeps a character in an index key.
enum class TJetCharClass : std::uint8_t {
    Unplaced, // no code is known: a key holding it is not made
    Ignored, // leaves no trace in the key
    Plain, // its code only
    Significant, // its code; Jet 3 counts it when placing the accents of the characters after it
    Accented, // its code, and its accent Extra among the accents that follow the codes
    Control, // its code not among the others but, with the character's place, in a list at the key's end
    Modifier, // its code is added to the accent of the character before it
    Special, // its code, an accent in Extra where ExtraSize is not 0, and the two-bit mark Flag
};

// Characters from First up to the next run's First, all of one class, extra and flag. The first character's
// code is Code, written big-endian in CodeSize bytes; each next one's is Step (0 or 1) more than the one
// before it.
struct TJetCodeRun {
    char16_t First;
    TJetCharClass Class;
    std::uint8_t CodeSize;
    std::uint32_t Code;
    std::uint8_t Step;
    std::uint8_t ExtraSize;
    std::uint16_t Extra;
    std::uint8_t Flag;
};

// The runs that cover every character from 0 to 0xFFFF, in order, for Jet 3 (Access 97) or Jet 4 files.
std::span<const TJetCodeRun> JetGeneralCodeRuns(bool jet4);

} // namespace velmar

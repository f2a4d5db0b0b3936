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
    Accented, // its code, and Extra among the accents that follow the codes
    Control, // no code; Extra, with the character's place, in a list at the key's end
    Modifier, // no code; Extra is added to the accent of the character before it
    Special, // its code, an accent in Extra where ExtraSize is not 0, and the two-bit mark Flag
};

// Characters from First up to the next run's First, all of one class. Each character takes the code after
// the one before it (Code being the first's, written big-endian in CodeSize bytes) and the same Extra and Flag.
struct TJetCodeRun {
    char16_t First;
    TJetCharClass Class;
    std::uint8_t CodeSize;
    std::uint32_t Code;
    std::uint8_t ExtraSize;
    std::uint16_t Extra;
    std::uint8_t Flag;
};

// The runs that cover every character from 0 to 0xFFFF, in order, for Jet 3 (Access 97) or Jet 4 files.
std::span<const TJetCodeRun> JetGeneralCodeRuns(bool jet4);

} // namespace velmar

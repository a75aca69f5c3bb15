// Text forms of the reference words: the Windows-1252 bytes the engine reads,
// the key form its key code sees, the ASCII-folded spelling of a word with
// accents, and the proper-case form of a word.
//
// The source lists are UTF-8; every generated file is Windows-1252, the
// engine's code page. The key form mirrors the engine's key code (a-z folded
// to A-Z, every character other than A-Z 0-9 blank - . & made a blank), so
// a key column written in key form gives the same code as the engine
// computes for the word as a user types it.
//
// Pure functions, no state; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace refdata {

// UTF-8 to Windows-1252; a character with no Windows-1252 form becomes "?".
// Bytes that are not valid UTF-8 are taken as Windows-1252 already.
std::string to_cp1252(std::string_view utf8);

// UTF-8 to ASCII upper case with Latin accents removed ("España" -> "ESPANA");
// characters with no ASCII letter behind them are kept as they are.
std::string ascii_upper(std::string_view utf8);

// The form a key column holds: ASCII upper case, anything other than
// A-Z 0-9 blank - . & (including every non-ASCII byte) a blank, trailing
// blanks removed. "O'Brien" -> "O BRIEN".
std::string key_form(std::string_view text);

// Upper-case ASCII letters only; other bytes unchanged.
std::string upper(std::string_view text);

// Proper case, run by run: the first letter of every run of letters upper,
// the rest lower ("SMITH-JONES" -> "Smith-Jones", "O'BRIEN" -> "O'Brien").
// Works on Windows-1252 text; only ASCII letters change case.
std::string capitalise(std::string_view text);

std::string trim(std::string_view text);

// Splits at every occurrence of `sep`, keeping empty parts.
std::vector<std::string> split(std::string_view text, char sep);

// Splits at runs of blanks, dropping empty parts.
std::vector<std::string> words(std::string_view text);

bool has_vowel(std::string_view text);

}  // namespace refdata

/*
 * Splits a line in one pass. Blanks and separators close the current word, and a standalone
 * character closes it and is then appended as a word of its own. A separator is recorded on the
 * last kept word if that word has none yet. Every word goes through WordList::append, which
 * upper-cases it and stops taking words once the list is full.
 */
#include "names/word_splitter.h"

namespace lorvex {
namespace {

// A NUL is never taken as a member of the set, even if the set's view holds one.
bool holds(std::string_view set, char c) noexcept { return c != '\0' && set.find(c) != std::string_view::npos; }

}  // namespace

void to_upper_ascii(char* text, std::size_t size) noexcept {
  for (std::size_t i = 0; i < size; ++i)
    if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

bool WordList::append(std::string_view text, std::size_t offset) {
  // Once the list is full, later words are dropped and not appended.
  if (count == kMaxWords) return false;
  SplitWord& w = words[count++];
  w.text.assign(text);
  w.upper.assign(text);
  to_upper_ascii(w.upper.chars, w.upper.size());
  // Offsets past 65535 are clamped so they fit the 16-bit field.
  w.offset = static_cast<std::uint16_t>(offset > 0xFFFF ? 0xFFFF : offset);
  w.ended_by = ' ';
  return true;
}

void split_words(std::string_view line, std::string_view separators, std::string_view standalone, WordList& out) {
  out.clear();
  std::size_t start = 0;
  bool in_word = false;
  // Closes the open word, if there is one, at position at; calling it with no open word does
  // nothing, so repeated breaks add no empty words.
  auto end_word = [&](std::size_t at) {
    if (in_word) out.append(line.substr(start, at - start), start);
    in_word = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
    if (blank || holds(separators, c)) {
      // The separator is recorded even when blanks came between it and the word: in "Smith ,
      // John", the comma still marks "Smith". A separator before any word is dropped.
      const bool had_word = in_word || out.count > 0;
      end_word(i);
      // The first separator after a word is remembered on that word.
      if (!blank && had_word && out.count > 0 && out.words[out.count - 1].ended_by == ' ')
        out.words[out.count - 1].ended_by = c;
      continue;
    }
    // A standalone character ends the open word and becomes a one-character word, so "Doe-Jones"
    // gives "Doe", "-" and "Jones".
    if (holds(standalone, c)) {
      end_word(i);
      out.append(line.substr(i, 1), i);
      continue;
    }
    if (!in_word) {
      in_word = true;
      start = i;
    }
  }
  // A word running to the end of the line has no break after it, so it is closed here.
  end_word(line.size());
}

}  // namespace lorvex

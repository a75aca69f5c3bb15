/*
 * Reads a US zip or a Canadian-style code from free text into a ZipResult, and copies a valid
 * result into a record's ZipBlock. read_zip trims non-alphanumerics from both ends and upper-cases
 * the text into `cleaned`, then tries read_canadian before read_us. Each reader writes into `out`
 * only after all its checks pass.
 */
#include "address/zip_reader.h"

#include "address/character_tests.h"

namespace lorvex {
namespace {

std::string_view clean(std::string_view s) noexcept {
  while (!s.empty() && !is_ascii_alnum(s.front())) s.remove_prefix(1);
  while (!s.empty() && !is_ascii_alnum(s.back())) s.remove_suffix(1);
  return s;
}

bool read_canadian(std::string_view value, ZipResult& out) noexcept {
  char code[kCanadianCodeLength];
  std::size_t n = 0;
  for (char c : value) {
    if (c == ' ') continue;
    // A seventh non-blank character fails at once, so a longer code never matches.
    if (n == kCanadianCodeLength) return false;
    const bool want_letter = n % 2 == 0;
    // Even positions must be letters and odd ones digits, as in "K1A0B1".
    if (want_letter ? !is_ascii_letter(c) : !is_ascii_digit(c)) return false;
    code[n++] = c;
  }
  if (n != kCanadianCodeLength) return false;
  const char text[] = {code[0], code[1], code[2], ' ', code[3], code[4], code[5]};
  out.zip.assign({text, sizeof text});
  out.zip_text.assign({text, sizeof text});
  out.canadian = true;
  return true;
}

bool read_us(std::string_view value, ZipResult& out) noexcept {
  std::size_t letters = 0;
  while (letters < value.size() && is_ascii_letter(value[letters])) ++letters;
  // The letters stop at the first non-letter: "NY10001" gives state NY, while "ABCD 12345" fails
  // with four letters.
  if (letters > kMaxStatePart) return false;
  std::string_view rest = value.substr(letters);
  rest = trim_blanks(rest);
  // Allows "NY-10001" as well as "NY 10001".
  if (!rest.empty() && rest.front() == '-') rest = trim_blanks(rest.substr(1));
  for (char c : rest)
    if (!is_ascii_digit(c) && c != ' ' && c != '-') return false;

  const std::size_t hyphen = rest.find('-');
  // A hyphen wins over a blank: "10001-1234" and "10001 1234" both split into 10001 and 1234, and
  // "10001" alone leaves the second group empty.
  const std::size_t cut = hyphen != std::string_view::npos ? hyphen : rest.find(' ');
  const std::string_view first = trim_blanks(rest.substr(0, cut));
  const std::string_view second = cut == std::string_view::npos ? std::string_view{} : trim_blanks(rest.substr(cut + 1));
  // "123" fails, and so does "10001-12", whose extension is too short.
  if (first.size() < 4 || (!second.empty() && second.size() < 4)) return false;

  out.state_part.assign(value.substr(0, letters));
  out.zip.assign(first);
  out.extension.assign(second);
  char text[sizeof out.zip_text.chars];
  std::size_t n = 0;
  const auto put = [&](std::string_view s) {
    // Characters beyond the zip text's capacity are dropped.
    for (char c : s)
      if (n < out.zip_text.kCapacity) text[n++] = c;
  };
  put(first);
  // The separator is written even with no extension, so "10001" gives the zip text "10001 ".
  put(hyphen != std::string_view::npos ? "-" : " ");
  put(second);
  out.zip_text.assign({text, n});
  return true;
}

}  // namespace

ZipResult read_zip(std::string_view text) noexcept {
  ZipResult out;
  char upper[sizeof out.cleaned.chars];
  const std::string_view value = clean(text);
  std::size_t n = 0;
  for (char c : value) {
    if (n == out.cleaned.kCapacity) break;
    upper[n++] = ascii_upper(c);
  }
  out.cleaned.assign({upper, n});
  const std::string_view v = out.cleaned.view();
  if (read_canadian(v, out) || read_us(v, out)) return out;
  // A fresh result keeps only `cleaned`, so valid() reports false.
  ZipResult none;
  none.cleaned = out.cleaned;
  return none;
}

void write_zip(const ZipResult& zip, ZipBlock& block) noexcept {
  // An invalid zip empties all four parts rather than leaving older values in the block.
  if (!zip.valid()) {
    block.StatePart.clear();
    block.ZipText.clear();
    block.Zip.clear();
    block.Extension.clear();
    return;
  }
  block.StatePart.assign(zip.state_part.view());
  block.ZipText.assign(zip.zip_text.view());
  block.Zip.assign(zip.zip.view());
  block.Extension.assign(zip.extension.view());
}

}  // namespace lorvex

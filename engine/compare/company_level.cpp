/*
 * Scores two records' Company fields from a workspace prepared for the pair. compare_company
 * settles empty fields first and gives Sure when the alphanumeric forms are identical. Otherwise
 * initials_rule either gives a verdict, denies any score, or passes the pair to company_part_level
 * for COY_NAME parts 1-3. Each part level goes from exact spelling to near spelling, then to sound
 * codes computed on demand through w.code, then to containment; the three levels then index the
 * matrix.
 */
#include "compare/company_level.h"

#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "compare/verdict_weight.h"

namespace lorvex {
namespace {

// For example, "BT" as part 1 (2 characters) qualifies, and so do parts 1 and 2 of "I" and "B"
// (one character each).
bool initials_like(const CompanyRecordParts& c) {
  const std::size_t p1 = text_of(c.part[0]).size();
  return c.initials_flag == '1' || p1 == 2 || p1 == 3 || (p1 == 1 && text_of(c.part[1]).size() == 1);
}

// Parts 1 and 2 written as one word: "I" and "BM" make "IBM".
bool equals_joined(std::string_view x, const CompanyRecordParts& c) {
  const std::string_view a = text_of(c.part[0]), b = text_of(c.part[1]);
  // Checking the combined length first means that when both pieces match, x is exactly part 1
  // followed by part 2, with nothing left over.
  return x.size() == a.size() + b.size() && x.substr(0, a.size()) == a && x.substr(a.size()) == b;
}

// The letters of an initials-like record.
std::string_view initials_letters(const CompanyRecordParts& c, char (&buffer)[4]) {
  const std::string_view p1 = text_of(c.part[0]);
  // "HPES" gives "HPE"; a part 1 of 2 or 3 characters is used whole.
  if (p1.size() >= 4) return p1.substr(0, 3);
  if (p1.size() >= 2) return p1;
  // When part 1 has under 2 characters, the first character of each non-empty part is taken. Three
  // parts at most, so n never exceeds 3: "I", "B", "M" gives "IBM".
  std::size_t n = 0;
  for (const auto& part : c.part)
    if (!part.empty()) buffer[n++] = part.chars[0];
  return {buffer, n};
}

// The initials of the spelt-out record's words; false when it has one word.
bool word_initials(std::string_view company, char (&buffer)[4], std::string_view& out) {
  // Only the first three blank-separated words are read, so later words, such as a trailing LTD,
  // never add an initial.
  std::string_view words[3];
  std::size_t count = 0, i = 0;
  while (count < 3) {
    while (i < company.size() && company[i] == ' ') ++i;
    if (i == company.size()) break;
    const std::size_t start = i;
    while (i < company.size() && company[i] != ' ') ++i;
    words[count++] = company.substr(start, i - start);
  }
  if (count < 2) return false;
  std::size_t n = 0;
  buffer[n++] = upper_1252(words[0][0]);
  // "MARKS & SPENCER" gives "MS"; with three words and no "&" the result has three letters.
  if (words[1] != "&") buffer[n++] = upper_1252(words[1][0]);
  if (count == 3) buffer[n++] = upper_1252(words[2][0]);
  out = {buffer, n};
  return true;
}

enum class InitialsOutcome { kPartLevels, kVerdict, kNoScore };

// Returns kVerdict having set verdict, kNoScore when two initials-like records cannot be joined,
// or kPartLevels to hand the pair to the matrix.
InitialsOutcome initials_rule(const CompanyWorkspace& w, Verdict& verdict) {
  const CompanyRecordParts& r1 = w.record[0];
  const CompanyRecordParts& r2 = w.record[1];
  const bool like1 = initials_like(r1), like2 = initials_like(r2);
  if (like1 && like2) {
    if (text_of(r1.part[0]) == text_of(r2.part[0])) {
      if (r1.part[1].empty() && r2.part[1].empty()) {
        verdict = kSure;
        return InitialsOutcome::kVerdict;
      }
      return InitialsOutcome::kPartLevels;
    }
    // "IBM" on one side against part 1 "I" and part 2 "BM" on the other is allowed through to the
    // part levels.
    if (equals_joined(text_of(r1.part[0]), r2) || equals_joined(text_of(r2.part[0]), r1))
      return InitialsOutcome::kPartLevels;
    return InitialsOutcome::kNoScore;
  }
  // Reached only when not both are initials-like, so equal flags mean neither is; plain names go
  // straight to the part levels.
  if (like1 == like2) return InitialsOutcome::kPartLevels;
  const CompanyRecordParts& short_form = like1 ? r1 : r2;
  const CompanyRecordParts& spelt = like1 ? r2 : r1;
  char lbuf[4], wbuf[4];
  const std::string_view letters = initials_letters(short_form, lbuf);
  std::string_view initials;
  if (!word_initials(text_of(spelt.company), wbuf, initials)) return InitialsOutcome::kPartLevels;
  if (letters != initials) return InitialsOutcome::kPartLevels;
  // Equal initials of one letter (two words with "&" as the second) are left to the part levels.
  if (initials.size() == 2) verdict = kPossible;
  else if (initials.size() == 3) verdict = kLikely;
  else return InitialsOutcome::kPartLevels;
  return InitialsOutcome::kVerdict;
}

}  // namespace

// Each test is tried in turn and the first that succeeds gives the level, so spelling takes
// priority over sound and sound over containment.
Level company_part_level(CompanyWorkspace& w, int part) {
  const std::string_view x = text_of(w.record[0].part[part]), y = text_of(w.record[1].part[part]);
  if (part > 0) {
    if (x.empty() && y.empty()) return kBothEmpty;
    if (x.empty() || y.empty()) return kOneEmpty;
  }
  // For part 1, two empty parts are equal here, since the empty checks above apply only to parts 2
  // and 3.
  if (x == y) return kEqual;
  if (is_near(x, y)) return kApprox;
  const std::string_view cx = w.code(0, part), cy = w.code(1, part);
  if (cx == cy) return kSoundsEqual;
  if (is_near(cx, cy)) return kSoundsApprox;
  // Containment is tried both ways: record 1's part inside record 2's whole Company, then the
  // reverse. A part must have at least 2 alphanumeric characters to count.
  for (int a = 0; a < 2; ++a) {
    FixedText<99> alnum;
    assign_alphanumeric(alnum, text_of(w.record[a].part[part]));
    if (alnum.size() >= 2 && is_contained(text_of(alnum), text_of(w.record[1 - a].company_alphanumeric))) return kContains;
  }
  return kUnequal;
}

FieldScore compare_company(CompanyWorkspace& w, const Weight& company_weight, const MatchingMatrix& matrix) {
  // When the Company weight is off, the result is score 0, level 0 and no verdict.
  if (!company_weight.is_active()) return {};
  const bool empty1 = w.record[0].company_empty, empty2 = w.record[1].company_empty;
  if (empty1 && empty2) return {company_weight.both_empty, kBothEmpty, kNoVerdict};
  if (empty1 || empty2) return {company_weight.one_empty, kOneEmpty, kNoVerdict};
  Verdict verdict = kNoVerdict;
  if (text_of(w.record[0].company_alphanumeric) == text_of(w.record[1].company_alphanumeric)) {
    verdict = kSure;
  } else {
    switch (initials_rule(w, verdict)) {
      // Two initials-like records that cannot be joined score 0 at level 1, even when the part
      // levels would have given a verdict.
      case InitialsOutcome::kNoScore: return {0, 1, kNoVerdict};
      case InitialsOutcome::kVerdict: break;
      case InitialsOutcome::kPartLevels: {
        const Level p1 = company_part_level(w, 0);
        const Level p2 = company_part_level(w, 1);
        const Level p3 = company_part_level(w, 2);
        // The level reported is the part 1 level; the verdict is weighted through verdict_weight.
        verdict = matrix.at(p1, p2, p3);
        return {verdict_weight(company_weight, verdict), p1, verdict};
      }
    }
  }
  // Verdicts reached before the matrix is read report level 1.
  return {verdict_weight(company_weight, verdict), 1, verdict};
}

}  // namespace lorvex

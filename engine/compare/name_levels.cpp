/*
 * Works out how one person of record 1 relates to one person of record 2 as three levels (surname,
 * forename, third part). It turns them into a verdict through the name matrix and keeps the best
 * weighted verdict over the person pairs as the name score. Each level function reads the parts
 * and phonetic codes held in NameWorkspace and stores its result there. The surname step may set a
 * record's swap flag and the forename step the initial-cross flag, and later steps read both. So
 * for one pair the order surname, forename, third part is required, and person_pair_verdict keeps
 * it.
 */
#include "compare/name_levels.h"

#include "compare/comparison_text.h"
#include "compare/near_match.h"
#include "compare/verdict_weight.h"

namespace lorvex {
namespace {

// One side of a person pair: record r's person p.
struct Side {
  // Names a person by record and slot, so each check can read either side the same way and swap a
  // and b in its loops.
  NameWorkspace& w;
  int record;
  int person;

  const NamePerson& n() const { return w.person[record][person]; }
  std::string_view text(NamePart part) const { return n().text(part); }
  std::string_view code(NamePart part) const { return w.code(record, person, part); }
};

// Spelling first, then sound: identical, near, codes identical, codes near.
Level spelling_or_sound(const Side& a, const Side& b, NamePart part) {
  const std::string_view x = a.text(part), y = b.text(part);
  if (x == y) return kEqual;
  if (is_near(x, y)) return kApprox;
  // Codes are compared only after both spellings fail. For example, PHILIPS and FILLIPPS are not
  // near in spelling, and under Soundex their near codes give SOUNDS_APPROX.
  const std::string_view cx = a.code(part), cy = b.code(part);
  if (cx == cy) return kSoundsEqual;
  if (is_near(cx, cy)) return kSoundsApprox;
  return kUnequal;
}

Level head_level(const Side& s1, const Side& s2) {
  const std::string_view h1 = s1.text(kHeadPart), h2 = s2.text(kHeadPart);
  if (h1.empty() && h2.empty()) return kBothEmpty;
  if (h1.empty() || h2.empty()) return kOneEmpty;
  if (h1 == h2) return kEqual;
  // Reached only when the heads differ, so a one-letter head such as A against XY is UNEQUAL
  // without any spelling or sound test.
  if (h1.size() == 1 || h2.size() == 1) return kUnequal;
  return spelling_or_sound(s1, s2, kHeadPart);
}

// Head joined to surname, the way the name was written before the split.
std::string_view joined(const Side& s, FixedText<198>& buffer) {
  // For example, head SMITH and surname JONES give SMITHJONES, which is EQUAL to an unsplit
  // SMITHJONES.
  buffer.assign(s.text(kHeadPart));
  const std::size_t n = buffer.size();
  const std::string_view surname = s.text(kSurnamePart);
  for (std::size_t k = 0; k < surname.size(); ++k) buffer.chars[n + k] = surname[k];
  // The surname goes straight into chars after the head, and the terminator after it, so text_of
  // sees head and surname as one string.
  buffer.chars[n + surname.size()] = '\0';
  return text_of(buffer);
}

bool single_letter(std::string_view s) { return s.size() == 1; }

Level surname_level_of(NameWorkspace& w, int i, int j) {
  const Side s1{w, 0, i}, s2{w, 1, j};
  const Side sides[2] = {s1, s2};
  // The joined form is tried only when some record has a head, and a match there settles the level
  // before the heads are compared.
  if (!s1.text(kHeadPart).empty() || !s2.text(kHeadPart).empty()) {
    FixedText<198> b1, b2;
    const std::string_view j1 = joined(s1, b1), j2 = joined(s2, b2);
    if (j1 == j2) return kEqual;
    if (is_near(j1, j2)) return kApprox;
  }
  const Level heads = head_level(s1, s2);
  // With one head missing, either record's surname is tried against the other's head. SMITH
  // against SMITH-JONES is EQUAL this way.
  if (heads == kOneEmpty) {
    for (int a = 0; a < 2; ++a) {
      const std::string_view surname = sides[a].text(kSurnamePart), head = sides[1 - a].text(kHeadPart);
      if (head.empty()) continue;  // the record without a head has nothing to cross with
      if (surname == head) return kEqual;
      if (is_near(surname, head)) return kApprox;
    }
  }
  const std::string_view n1 = s1.text(kSurnamePart), n2 = s2.text(kSurnamePart);
  // Identical surnames take their level from the heads. One head missing or near heads give
  // APPROX, and unequal heads give UNEQUAL. Sound levels pass through, and no heads or equal heads
  // give EQUAL.
  if (n1 == n2) {
    switch (heads) {
      case kApprox: case kOneEmpty: return kApprox;
      case kUnequal: return kUnequal;
      case kSoundsEqual: return kSoundsEqual;
      case kSoundsApprox: return kSoundsApprox;
      default: return kEqual;
    }
  }
  // Differing surnames after differing heads are UNEQUAL at once. Only pairs with equal heads, no
  // heads or one head missing go on to the spelling, sound and containment tests.
  if (heads == kApprox || heads == kUnequal || heads == kSoundsEqual || heads == kSoundsApprox) return kUnequal;
  if (is_near(n1, n2)) return kApprox;
  const std::string_view c1 = s1.code(kSurnamePart), c2 = s2.code(kSurnamePart);
  if (c1 == c2) return kSoundsEqual;
  if (is_near(c1, c2)) return kSoundsApprox;
  for (int a = 0; a < 2; ++a) {
    const Side& sa = sides[a];
    const Side& sb = sides[1 - a];
    const std::string_view na = sa.text(kSurnamePart), nb = sb.text(kSurnamePart);
    // Containment is tried both ways, so SON within ANDERSON gives CONTAINS whichever record holds
    // which.
    if (is_contained(na, nb) || is_contained(nb, na)) return kContains;
    // A surname equal to the other record's forename marks this record as swapped, and
    // forename_level later reads that mark. JOHN,SMITH against SMITH,JOHN sets swap[0].
    if (!na.empty() && na == sb.text(kForenamePart)) {
      w.swap[sa.record] = true;
      return kContains;
    }
  }
  return kUnequal;
}

Level forename_level_of(NameWorkspace& w, int i, int j) {
  const Side sides[2] = {Side{w, 0, i}, Side{w, 1, j}};
  const std::string_view f1 = sides[0].text(kForenamePart), f2 = sides[1].text(kForenamePart);
  if (f1.empty() || f2.empty()) {
    return f1.empty() && f2.empty() ? kBothEmpty : kOneEmpty;
  }
  if (f1 == f2) return kEqual;
  for (int a = 0; a < 2; ++a) {
    const std::string_view fa = sides[a].text(kForenamePart), fb = sides[1 - a].text(kForenamePart);
    // A one-letter forename matches the first letter of the other forename or the other person's
    // stored first initial. So J against PETER is EQUAL when PETER's stored initial is J.
    if (single_letter(fa) && (fa[0] == fb[0] || fa[0] == sides[1 - a].n().first_initial)) {
      return kEqual;
    }
  }
  if (const Level l = spelling_or_sound(sides[0], sides[1], kForenamePart); l != kUnequal) return l;
  // Containment needs two letters on each side; a single letter is settled only by the initial
  // test above.
  if (f1.size() >= 2 && f2.size() >= 2 && (is_contained(f1, f2) || is_contained(f2, f1))) {
    return kContains;
  }
  const std::string_view t1 = sides[0].text(kThirdPart), t2 = sides[1].text(kThirdPart);
  // The crossing test is skipped when both third parts are the same single letter, as in PETER,P
  // against MARK,P, which leaves that forename pair to the surname test below.
  if (!(single_letter(t1) && single_letter(t2) && t1 == t2)) {
    for (int a = 0; a < 2; ++a) {
      const std::string_view fa = sides[a].text(kForenamePart), tb = sides[1 - a].text(kThirdPart);
      // A forename crosses with the other person's third part when both are the same single letter
      // or the forename starts with it, as JOHN does with JO. The flag lets third_part_level
      // accept crossed initials later.
      if ((single_letter(fa) && single_letter(tb) && fa == tb) || (!tb.empty() && fa.starts_with(tb))) {
        w.initial_cross = true;
        return kContains;
      }
    }
  }
  for (int a = 0; a < 2; ++a) {
    const Side& sb = sides[1 - a];
    // A forename equal to the other record's surname counts only if surname_level did not already
    // use that match and set the other record's swap flag.
    if (sides[a].text(kForenamePart) == sb.text(kSurnamePart) && !w.swap[sb.record]) {
      return kContains;
    }
  }
  return kUnequal;
}

Level third_part_level_of(NameWorkspace& w, int i, int j) {
  const Side sides[2] = {Side{w, 0, i}, Side{w, 1, j}};
  const std::string_view t1 = sides[0].text(kThirdPart), t2 = sides[1].text(kThirdPart);
  if (t1.empty() || t2.empty()) {
    return t1.empty() && t2.empty() ? kBothEmpty : kOneEmpty;
  }
  if (t1 == t2) return kEqual;
  for (int a = 0; a < 2; ++a) {
    const std::string_view ta = sides[a].text(kThirdPart), tb = sides[1 - a].text(kThirdPart);
    // A one-letter third part matches any third part with the same first letter, as P against
    // PAUL.
    if (single_letter(ta) && ta[0] == tb[0]) return kEqual;
  }
  if (is_near(t1, t2)) return kApprox;
  // Two longer names that are neither equal nor near stay UNEQUAL; only a single letter can cross
  // with a forename.
  if (!single_letter(t1) && !single_letter(t2)) return kUnequal;
  // Reads the stored forename level, so forename_level must have run for this pair. Crossed
  // initials count only after an UNEQUAL forename or once the initial-cross flag is set.
  if (w.forename_level != kUnequal && !w.initial_cross) return kUnequal;
  for (int a = 0; a < 2; ++a) {
    const std::string_view ta = sides[a].text(kThirdPart), tb = sides[1 - a].text(kThirdPart);
    const std::string_view fa = sides[a].text(kForenamePart), fb = sides[1 - a].text(kForenamePart);
    // For example, DAVID,J against JOHN,D: J is the first letter of JOHN and D of DAVID, so the
    // result is CONTAINS.
    if (single_letter(ta) && !fb.empty() && ta[0] == fb[0] &&
        (fa.empty() || tb.empty() || fa[0] == tb[0])) {
      return kContains;
    }
  }
  return kUnequal;
}

}  // namespace

// Each wrapper stores its level in the workspace, where the next step and callers of
// person_pair_verdict read it.
Level surname_level(NameWorkspace& w, int i, int j) { return w.surname_level = surname_level_of(w, i, j); }
Level forename_level(NameWorkspace& w, int i, int j) { return w.forename_level = forename_level_of(w, i, j); }
Level third_part_level(NameWorkspace& w, int i, int j) { return w.third_level = third_part_level_of(w, i, j); }

Verdict person_pair_verdict(NameWorkspace& w, int i, int j, const MatchingMatrix& matrix) {
  const Level s = surname_level(w, i, j);
  const Level f = forename_level(w, i, j);
  Level t = kUnequal;
  // SMITH,JOHN,PAUL against SMYTH,MARK,PAUL gives APPROX and UNEQUAL, so the equal third parts are
  // never compared. The stored third level is set to UNEQUAL so that it matches the t used.
  if (f == kUnequal && s != kEqual && s != kSoundsEqual)
    w.third_level = kUnequal;
  else
    t = third_part_level(w, i, j);
  // The surname level picks the table, the forename level the row and the third-part level the
  // column.
  return matrix.at(s, f, t);
}

FieldScore compare_names(NameWorkspace& w, const Weight& name_weight, const MatchingMatrix& matrix) {
  if (!name_weight.is_active()) return {};
  // Only person 0's surname decides the empty cases; person 1 is looked at only in the pair loop.
  const bool has1 = w.person[0][0].has_surname, has2 = w.person[1][0].has_surname;
  if (!has1 && !has2) return {name_weight.both_empty, kBothEmpty, kNoVerdict};
  if (!has1 || !has2) return {name_weight.one_empty, kOneEmpty, kNoVerdict};
  // Because best starts at 0, a zero or negative weight is never kept, and the verdict stays none
  // when no pair scores above 0.
  std::int32_t best = 0;
  Verdict best_verdict = kNoVerdict;
  for (int i = 0; i < 2; ++i) {
    if (!w.person[0][i].has_surname) continue;
    for (int j = 0; j < 2; ++j) {
      if (!w.person[1][j].has_surname) continue;
      // Nothing in this loop clears the swap and initial-cross flags, so a flag set by one pair is
      // still set for the pairs after it.
      const Verdict v = person_pair_verdict(w, i, j, matrix);
      const std::int32_t score = verdict_weight(name_weight, v);
      if (score > best) {
        best = score;
        best_verdict = v;
      }
      if (best == name_weight.sure) return {best, 1, best_verdict};
    }
  }
  return {best, 1, best_verdict};
}

}  // namespace lorvex

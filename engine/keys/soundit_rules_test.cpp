#include "keys/soundit_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "keys/soundit_coder_state.h"
#include "keys/soundit_entries.h"

namespace lorvex::soundit {
namespace {

// One case of a context rule, worked from the rules by hand: the framed word
// with "|" before the current position, the code already built (V counts its
// vowel codes), what the rule emits and how far it advances. The cases
// together reach every case of every rule, in the order the rules try them,
// and each is chosen so that the cases tried before it do not hold.
struct RuleCase {
  const char* frame;
  const char* before;
  const char* rule;
  const char* emits;
  int advance;
};

const RuleCase kCases[] = {
    // %e, K the current consonant
    {" |bey *", "", "%e", "bE_", 4},
    {" |bet *", "", "%e", "b", 1},
    {" |be *", "", "%e", "b_", 3},
    // %l; x gives K "ks"
    {" a|xle *", "", "%l", "ksyl", 3},
    {" |blot *", "", "%l", "bl", 2},
    // %r
    {" sa|bre *", "", "%r", "by", 3},
    {" |brown *", "", "%r", "b", 1},
    // %s; c gives K "k"
    {" ma|nsion *", "", "%s", "nSy", 4},
    {" ca|rs *", "", "%s", "ys_", 3},
    {" a|cs *", "", "%s", "k", 1},  // C(2) "_" but CUR is not r
    // %y
    {" |myra *", "", "%y", "mIr", 3},
    {" |byre *", "", "%y", "bIr", 3},
    {" |byrne *", "", "%y", "bir", 3},
    {" |byte *", "", "%y", "b", 1},
    {" dai|sy *", "", "%y", "sE_", 3},
    // &%: the magic-e tail decides the advance (its cases further down)
    {" j|one *", "", "&%", "On", 3},
    {" ps|alm *", "", "&%", "R", 2},
    {" h|olm *", "", "&%", "O", 2},
    {" p|almy *", "", "&%", "a", 1},  // lm, but L(3) is y
    {" sm|yth *", "", "&%", "i", 1},  // y counts as i
    {" sm|ith *", "", "&%", "i", 1},
    // &c
    {" al|ice *", "", "&c", "Is", 3},
    {" |acey *", "", "&c", "as", 2},
    {" |act *", "", "&c", "a", 1},
    // &g
    {" p|age *", "", "&g", "Aj", 3},
    {" sp|age *", "_so", "&g", "aj", 3},  // V 1
    {" d|oge *", "", "&g", "Oj", 3},
    {" v|ogue *", "", "&g", "Og_", 5},
    {" epil|ogue *", "_epil", "&g", "og_", 5},  // V 2
    {" b|ag *", "", "&g", "a", 1},
    // &s
    {" j|ose *", "", "&s", "Os", 3},
    {" jon|es *", "", "&s", "s_", 3},
    {" tom|as *", "", "&s", "a", 1},
    // &t (named by no entry), &x
    {" c|at *", "", "&t", "a", 1},
    {" t|ax *", "", "&x", "a", 1},
    // _%
    {"| xavier *", "", "_%", "_z", 2},
    {"| psalm *", "", "_%", "_s", 3},
    {"| pneuma *", "", "_%", "_n", 3},
    {"| clark *", "", "_%", "_kl", 3},  // c written as k
    {"| blake *", "", "_%", "_bl", 3},
    {"| smith *", "", "_%", "_", 1},
    // _i
    {"| ian *", "", "_i", "_I", 2},
    {"| inch *", "", "_i", "_i", 2},
    // _k
    {"| khan *", "", "_k", "_k", 3},
    {"| knight *", "", "_k", "_n", 3},
    {"| kay *", "", "_k", "_k", 2},
    // _t
    {"| thomas *", "", "_t", "_T", 3},
    {"| tom *", "", "_t", "_t", 2},
    // _w
    {"| whole *", "", "_w", "_h", 3},
    {"| white *", "", "_w", "_w", 3},
    {"| wright *", "", "_w", "_r", 3},
    {"| walker *", "", "_w", "_w", 2},
    // ai
    {" h|aigh *", "", "ai", "A", 2},
    {" h|air *", "", "ai", "H", 3},
    {" h|aire *", "", "ai", "H", 4},
    {" f|airy *", "", "ai", "Hr", 3},
    // ar
    {" b|arr *", "", "ar", "R_", 4},
    {" cl|ark *", "", "ar", "R", 2},
    {" |arrow *", "", "ar", "ar", 3},
    // au
    {" |aught *", "", "au", "o", 4},
    {" |austin *", "", "au", "o", 2},
    {" c|aught *", "", "au", "c", 4},
    {" p|aul *", "", "au", "c", 2},
    // ay
    {" k|ay *", "", "ay", "A", 2},
    {" |ayr *", "", "ay", "H", 3},
    // b_
    {" lam|b *", "", "b_", "_", 2},
    {" ca|b *", "", "b_", "b_", 2},
    // ce, ci, cy
    {" |cell *", "", "ce", "s", 1},
    {" |city *", "", "ci", "s", 1},
    {" |cyr *", "", "cy", "s", 1},
    // ch
    {" o|chre *", "", "ch", "ky_", 5},
    {" |chris *", "", "ch", "k", 2},
    {" e|cho *", "", "ch", "k", 2},
    {" |chop *", "", "ch", "F", 2},  // L(2) o, but C(-1) is "_"
    {" |church *", "", "ch", "F", 2},
    // cl
    {" mira|cle *", "", "cl", "kyl_", 4},
    {" en|clave *", "", "cl", "k", 1},
    // cr
    {" a|cre *", "", "cr", "ky_", 4},
    {" a|cres *", "", "cr", "kys_", 5},
    {" |crane *", "", "cr", "k", 1},
    // de, di
    {" |dean *", "", "de", "d", 1},
    {" |dig *", "", "di", "d", 1},
    // ea
    {" g|ear *", "", "ea", "x", 3},
    {" h|ead *", "", "ea", "ed_", 4},
    {" r|eay *", "", "ea", "E", 3},
    {" b|ean *", "", "ea", "E", 2},
    // ed (named by no entry)
    {" r|ed *", "", "ed", "e", 1},
    // ee
    {" r|ees *", "", "ee", "E", 2},
    {" b|eer *", "", "ee", "x", 3},
    // ei
    {" l|eigh *", "", "ei", "E_", 5},
    {" h|eight *", "", "ei", "A", 4},
    {" n|eil *", "", "ei", "A", 2},
    // er
    {" d|err *", "", "er", "Y_", 4},
    {" b|erea *", "", "er", "er", 3},
    {" b|ere *", "", "er", "x", 3},
    {" h|ero *", "", "er", "er", 2},
    {" f|erry *", "", "er", "e", 1},
    {" s|erge *", "", "er", "Y", 2},
    {" palm|er *", "", "er", "Y_", 3},
    {" pet|er-john *", "", "er", "e", 1},  // C(2) is "."
    // ew: Mac forms open the name three or four positions in
    {" |ewart *", "", "ew", "JU", 2},
    {" mc|ewan *", "", "ew", "JU", 2},
    {" mac|ewan *", "", "ew", "JU", 2},
    {" dr|ew *", "", "ew", "U", 2},
    // ey
    {" ashl|ey *", "", "ey", "E", 2},
    {" pomp|eys *", "", "ey", "E", 2},
    {" h|eyman *", "", "ey", "A", 2},
    {" |eyre *", "", "ey", "H", 3},
    // ge
    {" |geoff *", "", "ge", "je", 3},
    {" |gear *", "", "ge", "g", 1},
    {" mc|gee *", "", "ge", "g", 1},
    {" mac|gee *", "", "ge", "g", 1},
    {" ser|ge *", "", "ge", "j", 1},
    // gh
    {" hei|ght *", "", "gh", "t", 3},
    {" co|ghlan *", "", "gh", "g", 2},
    {" hou|gh *", "", "gh", "", 2},
    {" mcdou|gh *", "", "gh", "", 2},  // a Mac form, C(-3) not "_"
    {" o'|ghan *", "", "gh", "g", 2},  // opens the name after o'
    {" bur|gh *", "", "gh", "g", 2},
    // gi
    {" mc|gill *", "", "gi", "g", 1},
    {" |gibson *", "", "gi", "g", 1},
    {" re|gina *", "", "gi", "j", 1},
    // gy
    {" |gypsy *", "", "gy", "j", 1},
    // he, i&, ia, ij (named by no entry)
    {" |he *", "", "he", "h", 1},
    {" |ia *", "", "i&", "i", 1},
    {" |ian *", "", "ia", "Ia", 2},
    {" |ijk *", "", "ij", "I", 2},
    {" |ij *", "", "ij", "i", 1},
    // ie
    {" xav|ier *", "", "ie", "x", 3},
    {" matth|ies *", "", "ie", "Es_", 4},
    {" kirr|iemuir *", "", "ie", "E", 2},
    // ig
    {" rodr|iges *", "", "ig", "Ij", 2},
    {" l|ige *", "", "ig", "Ij", 3},
    {" |ignore *", "", "ig", "ig", 2},
    {" s|ign *", "", "ig", "In", 2},
    {" kn|ight *", "", "ig", "I", 3},
    {" v|igue *", "", "ig", "Ig_", 5},
    {" d|igby *", "", "ig", "i", 1},
    // ir
    {" sh|irey *", "", "ir", "Ir", 3},
    {" sh|ire *", "", "ir", "X", 3},
    {" m|ira *", "", "ir", "ir", 2},
    {" k|irrie *", "", "ir", "i", 1},
    {" k|irk *", "", "ir", "Y", 2},
    {" m|ir *", "", "ir", "Ey_", 3},
    {" s|ir-john *", "", "ir", "i", 1},
    // iv (named by no entry)
    {" |ivy *", "", "iv", "i", 1},
    // le
    {" tugg|le *", "", "le", "yl", 2},
    {" b|le *", "", "le", "l", 1},  // C(-2) is "_"
    {" |lee *", "", "le", "l", 1},
    // ma, mc: the Mac prefix when they open a Mac form
    {" |mary *", "", "ma", "m", 1},
    {" mac|master *", "", "ma", "m", 1},
    {" |mackay *", "", "ma", "my", 3},
    {" |macdonald *", "", "ma", "myk", 3},
    {" o'|magee *", "", "ma", "my", 2},
    {" o'|mara *", "", "ma", "myk", 2},
    {" |mcbe *", "", "mc", "m", 1},  // too short for a Mac form
    {" mc|mcall *", "", "mc", "m", 1},
    {" |mcgee *", "", "mc", "my", 2},
    {" |mcdonald *", "", "mc", "myk", 2},
    // mp
    {" tho|mpson *", "", "mp", "ms", 3},
    {" ca|mpbell *", "", "mp", "mb", 3},
    {" ca|mps *", "", "mp", "m", 1},  // s, but at the end
    {" po|mpey *", "", "mp", "m", 1},
    // nc, nq (named by no entry: n before q names nc)
    {" i|nch *", "", "nc", "n", 1},
    {" i|nq *", "", "nq", "n", 1},
    // ng
    {" si|ngh *", "", "ng", "N", 3},
    {" you|ng *", "", "ng", "N", 2},
    // og, ox (named by no entry)
    {" |og *", "", "og", "o", 1},
    {" |ox *", "", "ox", "o", 1},
    // oo
    {" elmw|ood *", "", "oo", "W", 2},
    {" f|oor *", "", "oo", "L", 3},
    // or
    {" |orr *", "", "or", "c_", 4},
    {" m|ore *", "", "or", "c", 2},
    {" fl|ores *", "", "or", "cs", 4},
    {" d|oris *", "", "or", "cr", 2},
    {" tign|or *", "", "or", "c", 2},
    {" |orrs *", "", "or", "o", 1},
    // ou
    {" c|ourt *", "", "ou", "ct", 4},
    {" f|our *", "", "ou", "Q", 3},
    {" link|ous *", "", "ou", "ys_", 4},
    {" burr|ough *", "_bur", "ou", "q_", 5},  // V 1
    {" h|ough *", "", "ou", "of_", 5},
    {" lam|oure *", "", "ou", "Q_", 5},
    {" y|oung *", "", "ou", "q", 2},
    // ow
    {" arr|ow *", "_ar", "ow", "O", 2},
    {" barr|ows *", "_bar", "ow", "O", 2},
    {" h|ow *", "", "ow", "q", 2},  // at the end, but V 0
    {" h|owe *", "", "ow", "q", 2},
    // ph
    {" ste|phen *", "", "ph", "v", 2},
    {" |philip *", "", "ph", "f", 2},
    // qe, ql, qr, qy, qu
    {" a|qeel *", "", "qe", "k", 1},
    {" a|qla *", "", "ql", "k", 1},
    {" a|qra *", "", "qr", "k", 1},
    {" a|qyl *", "", "qy", "k", 1},
    {" |quinn *", "", "qu", "kw", 2},
    // ru
    {" c|rucible *", "", "ru", "r", 1},
    // sc
    {" |schmidt *", "", "sc", "S", 3},
    {" |scholes *", "", "sc", "sk", 3},
    {" |scott *", "", "sc", "s", 1},
    // si
    {" |simon *", "", "si", "s", 1},
    // sm
    {" chi|sm *", "", "sm", "zym_", 3},
    {" |smith *", "", "sm", "s", 1},
    // tc
    {" cu|tchogue *", "", "tc", "", 1},
    {" wa|tcott *", "", "tc", "t", 1},
    // te, ti
    {" |ted *", "", "te", "t", 1},
    {" mar|tin *", "", "ti", "t", 1},
    // th
    {" |thill *", "", "th", "t", 2},
    {" smi|th *", "", "th", "T", 2},
    // tt
    {" ma|tthies *", "", "tt", "T", 3},
    {" sco|tt *", "", "tt", "t", 2},
    // ug
    {" h|ugh *", "", "ug", "U", 3},
    {" h|uger *", "", "ug", "Uj", 2},
    {" fr|uge *", "", "ug", "Uj_", 4},
    {" imp|ugn *", "", "ug", "Un", 3},
    {" h|ughes *", "", "ug", "U", 4},
    {" h|ughie *", "", "ug", "U", 3},
    {" ar|ugue *", "_R", "ug", "ug_", 5},  // V 1
    {" f|ugue *", "", "ug", "Ug_", 5},
    {" t|ug *", "", "ug", "u", 1},
    // ui
    {" s|uire *", "", "ui", "wX", 4},
    {" b|ui *", "", "ui", "W", 2},
    {" kirriem|uir *", "", "ui", "M", 3},
    // ur
    {" incht|ure *", "", "ur", "M", 2},
    {" b|ury *", "", "ur", "u", 1},
    {" ch|urch *", "", "ur", "Y", 2},
    {" f|ur *", "", "ur", "Y", 2},
    {" b|urr *", "", "ur", "u", 1},
    // we, wl (named by no entry)
    {" |we *", "", "we", "w", 1},
    {" |wl *", "", "wl", "w", 1},
    // xe, xi, xr, xy
    {" ale|xes *", "", "xe", "ks", 1},
    {" ma|xine *", "", "xi", "ks", 1},
    {" ma|xra *", "", "xr", "ks", 1},
    {" a|xyl *", "", "xy", "ksi", 2},
    // y&
    {" b|yan *", "", "y&", "I", 1},
    {" br|yan *", "", "y&", "J", 1},
    // yl (named by no entry)
    {" |yl *", "", "yl", "y", 1},
    // yr
    {" t|yre *", "", "yr", "X", 3},
    {" t|yree *", "", "yr", "Xr", 3},
    {" c|yr *", "", "yr", "x_", 3},
    {" pere|yra *", "", "yr", "Y", 2},
    // The magic-e tail, through &%: past the final e; onto the e before a
    // final consonant, or before r; past the e before two more letters; onto
    // it before a doubled letter at the end; else past it.
    {" h|ame *", "", "&%", "Am", 3},
    {" j|ones *", "", "&%", "On", 2},
    {" w|aters *", "", "&%", "At", 2},
    {" l|ateness *", "", "&%", "At", 3},
    {" h|amell *", "", "&%", "Am", 2},
    {" h|amelt *", "", "&%", "Am", 3},
};

// The coder's state at the case's position, framed as the coder frames a
// word (the Mac form as soundit.h defines it) with the code built so far.
CoderState state_of(const RuleCase& c) {
  std::string framed = c.frame;
  const std::size_t bar = framed.find('|');
  framed.erase(bar, 1);
  CoderState s;
  s.n = static_cast<int>(framed.size());
  for (int i = 0; i < s.n; ++i) {
    s.ch[i] = framed[static_cast<std::size_t>(i)];
    s.cls[i] = class_letter(s.ch[i]);
  }
  const std::string_view word = std::string_view(framed).substr(1, framed.size() - 3);
  s.mac = word.size() >= 5 && (word.starts_with("o'") || word.starts_with("o`") || word.starts_with("mc") ||
                               word.starts_with("mac"));
  s.p = static_cast<int>(bar);
  s.len = 0;
  for (const char ch : std::string_view(c.before)) s.emit(ch);
  return s;
}

// The rules some entry of the table names; the others cannot be reached.
std::set<int> named_rules() {
  std::set<int> named;
  for (int r = 0; r < kIndexCount; ++r)
    for (int n = 0; n < kIndexCount; ++n)
      if (entry_at(r, n).action == EntryAction::kRule) named.insert(entry_at(r, n).rule);
  return named;
}

TEST(SounditRules, EveryCaseOfEveryRuleEmitsAndAdvancesAsWorked) {
  const std::set<int> named = named_rules();
  std::set<int> seen;
  for (const RuleCase& c : kCases) {
    const int rule = find_rule(c.rule);
    ASSERT_GE(rule, 0) << c.rule;
    seen.insert(rule);
    CoderState s = state_of(c);
    // Where the entry table names a rule at this position it is this one.
    if (named.count(rule) != 0) {
      const Entry& e = entry_at(char_index(s.L(0)), char_index(s.L(1)));
      EXPECT_EQ(e.text, std::string("1") + c.rule) << c.frame;
    }
    const int advance = run_rule(rule, s);
    const std::string before = c.before;
    EXPECT_EQ(std::string(s.code, static_cast<std::size_t>(s.len)), before + c.emits) << c.rule << " at " << c.frame;
    EXPECT_EQ(advance, c.advance) << c.rule << " at " << c.frame;
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRuleCount));
}

}  // namespace
}  // namespace lorvex::soundit

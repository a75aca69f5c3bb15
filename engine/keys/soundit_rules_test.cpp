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
// vowel codes), the row of the rule that must apply there (its condition as
// the table writes it), what the rule emits and how far it advances, and for
// a row ending in the magic-e tail, the tail's row when it matters. The cases
// together reach every row of every rule, in the order the rules try them,
// and each is chosen so that the rows tried before it do not hold.
struct RuleCase {
  const char* frame;
  const char* before;
  const char* rule;
  const char* when;
  const char* emits;
  int advance;
  const char* tail = nullptr;
};

const RuleCase kCases[] = {
    // %e, K the current consonant
    {" |bey *", "", "%e", "W(2)=y_", "bE_", 4},
    {" |bet *", "", "%e", "C(2)!=_", "b", 1},
    {" |be *", "", "%e", "", "b_", 3},
    // %l; x gives K "ks"
    {" a|xle *", "", "%l", "W(2)=e_", "ksyl", 3},
    {" |blot *", "", "%l", "", "bl", 2},
    // %r
    {" sa|bre *", "", "%r", "W(2)=e_", "by", 3},
    {" |brown *", "", "%r", "", "b", 1},
    // %s; c gives K "k"
    {" ma|nsion *", "", "%s", "W(2)=io", "nSy", 4},
    {" ca|rs *", "", "%s", "L(0)=r & C(2)=_", "ys_", 3},
    {" a|cs *", "", "%s", "", "k", 1},  // C(2) "_" but CUR is not r
    // %y
    {" |myra *", "", "%y", "W(2)=r[@#]", "mIr", 3},
    {" |byre *", "", "%y", "W(2)=r[@#]", "bIr", 3},
    {" |byrne *", "", "%y", "W(2)=r%", "bir", 3},
    {" |byte *", "", "%y", "C(2)!=_", "b", 1},
    {" dai|sy *", "", "%y", "", "sE_", 3},
    // &%: the magic-e tail decides the advance (its cases further down)
    {" j|one *", "", "&%", "magic e", "On", 3},
    {" ps|alm *", "", "&%", "L(0)=a & W(1)=lm & L(3)!=[aiouy]", "R", 2},
    {" h|olm *", "", "&%", "L(0)=o & W(1)=lm & L(3)!=[aiouy]", "O", 2},
    {" p|almy *", "", "&%", "", "a", 1},  // lm, but L(3) is y
    {" sm|yth *", "", "&%", "L(0)=y", "i", 1},  // y counts as i
    {" sm|ith *", "", "&%", "", "i", 1},
    // &c
    {" al|ice *", "", "&c", "magic e", "Is", 3},
    {" |acey *", "", "&c", "W(2)=e[@#]", "as", 2},
    {" |act *", "", "&c", "", "a", 1},
    // &g
    {" p|age *", "", "&g", "magic e & L(0)=a & V=0", "Aj", 3},
    {" sp|age *", "_so", "&g", "magic e & L(0)=a", "aj", 3},  // V 1
    {" d|oge *", "", "&g", "magic e", "Oj", 3},
    {" v|ogue *", "", "&g", "W(2)=ue_ & V=0", "Og_", 5},
    {" epil|ogue *", "_epil", "&g", "W(2)=ue_", "og_", 5},  // V 2
    {" b|ag *", "", "&g", "", "a", 1},
    // &s
    {" j|ose *", "", "&s", "magic e", "Os", 3},
    {" jon|es *", "", "&s", "C(2)=_ & L(0)=e", "s_", 3},
    {" tom|as *", "", "&s", "", "a", 1},
    // &t (named by no entry), &x
    {" c|at *", "", "&t", "", "a", 1},
    {" t|ax *", "", "&x", "", "a", 1},
    // _%
    {"| xavier *", "", "_%", "L(1)=x", "_z", 2},
    {"| psalm *", "", "_%", "W(1)=ps", "_s", 3},
    {"| pneuma *", "", "_%", "W(1)=pn", "_n", 3},
    {"| clark *", "", "_%", "W(1)=cl", "_kl", 3},  // c written as k
    {"| blake *", "", "_%", "L(2)=l", "_bl", 3},
    {"| smith *", "", "_%", "", "_", 1},
    // _i
    {"| ian *", "", "_i", "C(2)=[#@]", "_I", 2},
    {"| inch *", "", "_i", "", "_i", 2},
    // _k
    {"| khan *", "", "_k", "L(2)=h", "_k", 3},
    {"| knight *", "", "_k", "L(2)=n", "_n", 3},
    {"| kay *", "", "_k", "", "_k", 2},
    // _t
    {"| thomas *", "", "_t", "L(2)=h", "_T", 3},
    {"| tom *", "", "_t", "", "_t", 2},
    // _w
    {"| whole *", "", "_w", "L(2)=h & L(3)=o", "_h", 3},
    {"| white *", "", "_w", "L(2)=h", "_w", 3},
    {"| wright *", "", "_w", "L(2)=r", "_r", 3},
    {"| walker *", "", "_w", "", "_w", 2},
    // ai
    {" h|aigh *", "", "ai", "L(2)!=r", "A", 2},
    {" h|air *", "", "ai", "C(3)!=[#@]", "H", 3},
    {" h|aire *", "", "ai", "L(3)=e & C(4)=_", "H", 4},
    {" f|airy *", "", "ai", "", "Hr", 3},
    // ar
    {" b|arr *", "", "ar", "W(2)=r_", "R_", 4},
    {" cl|ark *", "", "ar", "L(2)!=r", "R", 2},
    {" |arrow *", "", "ar", "", "ar", 3},
    // au
    {" |aught *", "", "au", "C(-1)=_ & W(2)=gh", "o", 4},
    {" |austin *", "", "au", "C(-1)=_", "o", 2},
    {" c|aught *", "", "au", "W(2)=gh", "c", 4},
    {" p|aul *", "", "au", "", "c", 2},
    // ay
    {" k|ay *", "", "ay", "L(2)!=r", "A", 2},
    {" |ayr *", "", "ay", "", "H", 3},
    // b_
    {" lam|b *", "", "b_", "L(-1)=m", "_", 2},
    {" ca|b *", "", "b_", "", "b_", 2},
    // ce, ci, cy
    {" |cell *", "", "ce", "", "s", 1},
    {" |city *", "", "ci", "", "s", 1},
    {" |cyr *", "", "cy", "", "s", 1},
    // ch
    {" o|chre *", "", "ch", "W(2)=re_", "ky_", 5},
    {" |chris *", "", "ch", "C(2)=%", "k", 2},
    {" e|cho *", "", "ch", "C(-1)!=_ & L(2)=o", "k", 2},
    {" |chop *", "", "ch", "", "F", 2},  // L(2) o, but C(-1) is "_"
    {" |church *", "", "ch", "", "F", 2},
    // cl
    {" mira|cle *", "", "cl", "W(2)=e_", "kyl_", 4},
    {" en|clave *", "", "cl", "", "k", 1},
    // cr
    {" a|cre *", "", "cr", "W(2)=e_", "ky_", 4},
    {" a|cres *", "", "cr", "W(2)=es_", "kys_", 5},
    {" |crane *", "", "cr", "", "k", 1},
    // de, di
    {" |dean *", "", "de", "", "d", 1},
    {" |dig *", "", "di", "", "d", 1},
    // ea
    {" g|ear *", "", "ea", "L(2)=r", "x", 3},
    {" h|ead *", "", "ea", "W(-1)=head_", "ed_", 4},
    {" r|eay *", "", "ea", "L(2)=y", "E", 3},
    {" b|ean *", "", "ea", "", "E", 2},
    // ed (named by no entry)
    {" r|ed *", "", "ed", "", "e", 1},
    // ee
    {" r|ees *", "", "ee", "L(2)!=r", "E", 2},
    {" b|eer *", "", "ee", "", "x", 3},
    // ei
    {" l|eigh *", "", "ei", "W(2)=gh_", "E_", 5},
    {" h|eight *", "", "ei", "W(2)=gh", "A", 4},
    {" n|eil *", "", "ei", "", "A", 2},
    // er
    {" d|err *", "", "er", "W(2)=r_", "Y_", 4},
    {" b|erea *", "", "er", "W(2)=e[@#]", "er", 3},
    {" b|ere *", "", "er", "W(2)=e[%_]", "x", 3},
    {" h|ero *", "", "er", "C(2)=[#@]", "er", 2},
    {" f|erry *", "", "er", "L(2)=r", "e", 1},
    {" s|erge *", "", "er", "C(2)=%", "Y", 2},
    {" palm|er *", "", "er", "C(2)=_", "Y_", 3},
    {" pet|er-john *", "", "er", "", "e", 1},  // C(2) is "."
    // ew: Mac forms open the name three or four positions in
    {" |ewart *", "", "ew", "C(-1)=_", "JU", 2},
    {" mc|ewan *", "", "ew", "Mac & C(-3)=_", "JU", 2},
    {" mac|ewan *", "", "ew", "Mac & C(-4)=_", "JU", 2},
    {" dr|ew *", "", "ew", "", "U", 2},
    // ey
    {" ashl|ey *", "", "ey", "C(2)=_", "E", 2},
    {" pomp|eys *", "", "ey", "C(3)=_ & L(2)=s", "E", 2},
    {" h|eyman *", "", "ey", "L(2)!=r", "A", 2},
    {" |eyre *", "", "ey", "", "H", 3},
    // ge
    {" |geoff *", "", "ge", "C(-1)=_ & W(2)=of", "je", 3},
    {" |gear *", "", "ge", "C(-1)=_", "g", 1},
    {" mc|gee *", "", "ge", "Mac & C(-3)=_", "g", 1},
    {" mac|gee *", "", "ge", "Mac & C(-4)=_", "g", 1},
    {" ser|ge *", "", "ge", "", "j", 1},
    // gh
    {" hei|ght *", "", "gh", "L(2)=t", "t", 3},
    {" co|ghlan *", "", "gh", "C(2)!=[#@_]", "g", 2},
    {" hou|gh *", "", "gh", "C(-1)!=% & !Mac", "", 2},
    {" mcdou|gh *", "", "gh", "C(-1)!=% & C(-3)!=_", "", 2},  // a Mac form, C(-3) not "_"
    {" o'|ghan *", "", "gh", "", "g", 2},  // opens the name after o'
    {" bur|gh *", "", "gh", "", "g", 2},
    // gi
    {" mc|gill *", "", "gi", "L(-1)=c", "g", 1},
    {" |gibson *", "", "gi", "C(-1)=_", "g", 1},
    {" re|gina *", "", "gi", "", "j", 1},
    // gy
    {" |gypsy *", "", "gy", "", "j", 1},
    // he, i&, ia, ij (named by no entry)
    {" |he *", "", "he", "", "h", 1},
    {" |ia *", "", "i&", "", "i", 1},
    {" |ian *", "", "ia", "", "Ia", 2},
    {" |ijk *", "", "ij", "L(2)=k", "I", 2},
    {" |ij *", "", "ij", "", "i", 1},
    // ie
    {" xav|ier *", "", "ie", "W(2)=r[%_]", "x", 3},
    {" matth|ies *", "", "ie", "W(2)=s_", "Es_", 4},
    {" kirr|iemuir *", "", "ie", "", "E", 2},
    // ig
    {" rodr|iges *", "", "ig", "W(2)=e[#@%]", "Ij", 2},
    {" l|ige *", "", "ig", "W(2)=e_", "Ij", 3},
    {" |ignore *", "", "ig", "W(2)=n[#@]", "ig", 2},
    {" s|ign *", "", "ig", "W(2)=n[%_]", "In", 2},
    {" kn|ight *", "", "ig", "L(2)=h", "I", 3},
    {" v|igue *", "", "ig", "W(2)=ue_", "Ig_", 5},
    {" d|igby *", "", "ig", "", "i", 1},
    // ir
    {" sh|irey *", "", "ir", "W(2)=e[@#]", "Ir", 3},
    {" sh|ire *", "", "ir", "W(2)=e[%_]", "X", 3},
    {" m|ira *", "", "ir", "C(2)=[#@]", "ir", 2},
    {" k|irrie *", "", "ir", "L(2)=r", "i", 1},
    {" k|irk *", "", "ir", "C(2)=%", "Y", 2},
    {" m|ir *", "", "ir", "C(2)=_", "Ey_", 3},
    {" s|ir-john *", "", "ir", "", "i", 1},
    // iv (named by no entry)
    {" |ivy *", "", "iv", "", "i", 1},
    // le
    {" tugg|le *", "", "le", "C(-1)=% & C(-2)!=_ & C(2)=_", "yl", 2},
    {" b|le *", "", "le", "", "l", 1},  // C(-2) is "_"
    {" |lee *", "", "le", "", "l", 1},
    // ma, mc: the Mac prefix when they open a Mac form
    {" |mary *", "", "ma", "!Mac", "m", 1},
    {" mac|master *", "", "ma", "C(-1)!=[_.]", "m", 1},
    {" |mackay *", "", "ma", "L(2)=c & L(3)=[cgkq]", "my", 3},
    {" |macdonald *", "", "ma", "L(2)=c", "myk", 3},
    {" o'|magee *", "", "ma", "L(2)=[cgkq]", "my", 2},
    {" o'|mara *", "", "ma", "", "myk", 2},
    {" |mcbe *", "", "mc", "!Mac", "m", 1},  // too short for a Mac form
    {" mc|mcall *", "", "mc", "C(-1)!=[_.]", "m", 1},
    {" |mcgee *", "", "mc", "L(2)=[cgkq]", "my", 2},
    {" |mcdonald *", "", "mc", "", "myk", 2},
    // mp
    {" tho|mpson *", "", "mp", "L(2)=s & C(3)!=_", "ms", 3},
    {" ca|mpbell *", "", "mp", "L(2)=b", "mb", 3},
    {" ca|mps *", "", "mp", "", "m", 1},  // s, but at the end
    {" po|mpey *", "", "mp", "", "m", 1},
    // nc, nq (named by no entry: n before q names nc)
    {" i|nch *", "", "nc", "", "n", 1},
    {" i|nq *", "", "nq", "", "n", 1},
    // ng
    {" si|ngh *", "", "ng", "L(2)=h", "N", 3},
    {" you|ng *", "", "ng", "", "N", 2},
    // og, ox (named by no entry)
    {" |og *", "", "og", "", "o", 1},
    {" |ox *", "", "ox", "", "o", 1},
    // oo
    {" elmw|ood *", "", "oo", "L(2)!=r", "W", 2},
    {" f|oor *", "", "oo", "", "L", 3},
    // or
    {" |orr *", "", "or", "W(2)=r_", "c_", 4},
    {" m|ore *", "", "or", "W(2)=e_", "c", 2},
    {" fl|ores *", "", "or", "W(2)=es_", "cs", 4},
    {" d|oris *", "", "or", "C(2)=[@#]", "cr", 2},
    {" tign|or *", "", "or", "L(2)!=r", "c", 2},
    {" |orrs *", "", "or", "", "o", 1},
    // ou
    {" c|ourt *", "", "ou", "W(2)=rt", "ct", 4},
    {" f|our *", "", "ou", "W(2)=r[%_]", "Q", 3},
    {" link|ous *", "", "ou", "W(2)=s_", "ys_", 4},
    {" burr|ough *", "_bur", "ou", "W(2)=gh_ & V!=0", "q_", 5},  // V 1
    {" h|ough *", "", "ou", "W(2)=gh_", "of_", 5},
    {" lam|oure *", "", "ou", "W(2)=re_", "Q_", 5},
    {" y|oung *", "", "ou", "", "q", 2},
    // ow
    {" arr|ow *", "_ar", "ow", "C(2)=_ & V!=0", "O", 2},
    {" barr|ows *", "_bar", "ow", "L(2)=s & C(3)=_ & V!=0", "O", 2},
    {" h|ow *", "", "ow", "", "q", 2},  // at the end, but V 0
    {" h|owe *", "", "ow", "", "q", 2},
    // ph
    {" ste|phen *", "", "ph", "L(-1)=e & L(2)=e", "v", 2},
    {" |philip *", "", "ph", "", "f", 2},
    // qe, ql, qr, qy, qu
    {" a|qeel *", "", "qe", "", "k", 1},
    {" a|qla *", "", "ql", "", "k", 1},
    {" a|qra *", "", "qr", "", "k", 1},
    {" a|qyl *", "", "qy", "", "k", 1},
    {" |quinn *", "", "qu", "", "kw", 2},
    // ru
    {" c|rucible *", "", "ru", "", "r", 1},
    // sc
    {" |schmidt *", "", "sc", "W(2)=h%", "S", 3},
    {" |scholes *", "", "sc", "W(2)=h[@#]", "sk", 3},
    {" |scott *", "", "sc", "", "s", 1},
    // si
    {" |simon *", "", "si", "", "s", 1},
    // sm
    {" chi|sm *", "", "sm", "C(2)=_", "zym_", 3},
    {" |smith *", "", "sm", "", "s", 1},
    // tc
    {" cu|tchogue *", "", "tc", "L(2)=h", "", 1},
    {" wa|tcott *", "", "tc", "", "t", 1},
    // te, ti
    {" |ted *", "", "te", "", "t", 1},
    {" mar|tin *", "", "ti", "", "t", 1},
    // th
    {" |thill *", "", "th", "W(2)=ill_", "t", 2},
    {" smi|th *", "", "th", "", "T", 2},
    // tt
    {" ma|tthies *", "", "tt", "L(2)=h", "T", 3},
    {" sco|tt *", "", "tt", "", "t", 2},
    // ug
    {" h|ugh *", "", "ug", "W(2)=h[@%_]", "U", 3},
    {" h|uger *", "", "ug", "W(2)=e[@#%]", "Uj", 2},
    {" fr|uge *", "", "ug", "W(2)=e_", "Uj_", 4},
    {" imp|ugn *", "", "ug", "L(2)=n", "Un", 3},
    {" h|ughes *", "", "ug", "W(2)=he", "U", 4},
    {" h|ughie *", "", "ug", "W(2)=hi", "U", 3},
    {" ar|ugue *", "_R", "ug", "W(2)=ue_ & V!=0", "ug_", 5},  // V 1
    {" f|ugue *", "", "ug", "W(2)=ue_", "Ug_", 5},
    {" t|ug *", "", "ug", "", "u", 1},
    // ui
    {" s|uire *", "", "ui", "W(2)=re", "wX", 4},
    {" b|ui *", "", "ui", "L(2)!=r", "W", 2},
    {" kirriem|uir *", "", "ui", "", "M", 3},
    // ur
    {" incht|ure *", "", "ur", "L(2)=e", "M", 2},
    {" b|ury *", "", "ur", "C(2)!=[_%]", "u", 1},
    {" ch|urch *", "", "ur", "L(2)!=r", "Y", 2},
    {" f|ur *", "", "ur", "L(2)!=r", "Y", 2},
    {" b|urr *", "", "ur", "", "u", 1},
    // we, wl (named by no entry)
    {" |we *", "", "we", "", "w", 1},
    {" |wl *", "", "wl", "", "w", 1},
    // xe, xi, xr, xy
    {" ale|xes *", "", "xe", "", "ks", 1},
    {" ma|xine *", "", "xi", "", "ks", 1},
    {" ma|xra *", "", "xr", "", "ks", 1},
    {" a|xyl *", "", "xy", "", "ksi", 2},
    // y&
    {" b|yan *", "", "y&", "C(-1)=% & C(-2)=_", "I", 1},
    {" br|yan *", "", "y&", "", "J", 1},
    // yl (named by no entry)
    {" |yl *", "", "yl", "", "y", 1},
    // yr
    {" t|yre *", "", "yr", "W(2)=e[_%]", "X", 3},
    {" t|yree *", "", "yr", "W(2)=e[#@]", "Xr", 3},
    {" c|yr *", "", "yr", "C(2)=_", "x_", 3},
    {" pere|yra *", "", "yr", "", "Y", 2},
    // The magic-e tail, through &%: past the final e; onto the e before a
    // final consonant, or before r; past the e before two more letters; onto
    // it before a doubled letter at the end; else past it.
    {" h|ame *", "", "&%", "magic e", "Am", 3, "W(2)=e_"},
    {" j|ones *", "", "&%", "magic e", "On", 2, "C(4)=_"},
    {" w|aters *", "", "&%", "magic e", "At", 2, "L(3)=r"},
    {" l|ateness *", "", "&%", "magic e", "At", 3, "C(5)!=_"},
    {" h|amell *", "", "&%", "magic e", "Am", 2, "L(3)=L(4)"},
    {" h|amelt *", "", "&%", "magic e", "Am", 3, ""},
};

// The coder's state at the case's position, framed as the coder frames a
// word (the Mac form as soundit.h defines it) with the code built so far.
CoderState state_of(const RuleCase& c) {
  std::string framed = c.frame;
  const std::size_t bar = framed.find('|');
  framed.erase(bar, 1);
  CoderState s;
  s.n = static_cast<int>(framed.size());
  for (int i = 0; i < s.n; ++i) s.ch[i] = framed[static_cast<std::size_t>(i)];
  s.classify();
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

// The table read back row by row: at each case's position the row that
// applies is the one the case names, with the emit and advance worked above;
// every row of the table and of the magic-e tail is named by some case, so a
// row copied wrongly, out of order or left out shows here.
TEST(SounditRules, EveryRowOfTheTableAppliesWhereItsCaseSays) {
  std::set<const RuleRow*> rows_seen;
  std::set<const RuleRow*> tail_rows_seen;
  for (const RuleCase& c : kCases) {
    const CoderState s = state_of(c);
    const RuleRow& row = matching_row(find_rule(c.rule), s);
    EXPECT_EQ(row.rule, c.rule) << c.frame;
    EXPECT_EQ(row.when, c.when) << c.rule << " at " << c.frame;
    rows_seen.insert(&row);
    if (c.tail != nullptr) {
      ASSERT_EQ(row.advance, kMagicETail) << c.frame;
      const RuleRow& tail = matching_tail_row(s);
      EXPECT_EQ(tail.when, c.tail) << c.frame;
      EXPECT_EQ(tail.advance, c.advance) << c.frame;
      tail_rows_seen.insert(&tail);
    }
  }
  for (const RuleRow& row : rule_rows())
    EXPECT_EQ(rows_seen.count(&row), 1u) << "no case takes " << row.rule << " \"" << row.when << "\"";
  for (const RuleRow& row : magic_e_tail_rows())
    EXPECT_EQ(tail_rows_seen.count(&row), 1u) << "no case takes the tail's \"" << row.when << "\"";
}

}  // namespace
}  // namespace lorvex::soundit

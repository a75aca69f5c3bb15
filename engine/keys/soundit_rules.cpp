#include "keys/soundit_rules.h"

#include "keys/soundit_coder_state.h"

namespace lorvex::soundit {
namespace {

using S = CoderState;

// The long vowel of a vowel; y sounds as a long I.
char long_vowel(char v) {
  switch (v) {
    case 'a': return 'A';
    case 'e': return 'E';
    case 'i': return 'I';
    case 'o': return 'O';
    case 'u': return 'U';
    case 'y': return 'I';
    default: return v;
  }
}

// K, the code of the current consonant in the "%" rules (named by `rule`).
std::string_view consonant_code(char cur, char rule, char (&one)[2]) {
  if (cur == 'c') return rule == 'e' ? "s" : "k";
  if (cur == 'x') return "ks";
  if (cur == 'y' && (rule == 'r' || rule == 'y')) return "i";
  one[0] = cur;
  one[1] = '\0';
  return {one, 1};
}

// A vowel followed by one consonant and an e that lengthens it.
bool magic_e(const S& s, char cur) {
  return (s.W(2, "wc", "e%") && cur != 'e') || s.W(2, "wc", "e_");
}

// Advance after a magic e: past the e when it ends the word, otherwise onto
// the e (so that it is coded) or past it, depending on what follows.
int magic_e_tail(const S& s) {
  if (s.W(2, "wc", "e_")) return 3;
  if (s.C(4) == '_') return 2;
  if (s.L(3) == 'r') return 2;
  if (s.C(5) != '_') return 3;
  if (s.L(3) == s.L(4)) return 2;
  return 3;
}

bool vowel_class(char c) { return c == '#' || c == '@'; }

// ---- consonant rules with K ------------------------------------------------

int pct_e(S& s) {
  char one[2];
  const std::string_view k = consonant_code(s.L(0), 'e', one);
  if (s.W(2, "wc", "y_")) {
    s.emit(k);
    s.emit("E_");
    return 4;
  }
  if (s.C(2) != '_') {
    s.emit(k);
    return 1;
  }
  if (k[0] == 's') {
    s.emit("s_");
  } else {
    s.emit(k);
    s.emit('_');
  }
  return 3;
}

int pct_l(S& s) {
  char one[2];
  s.emit(consonant_code(s.L(0), 'l', one));
  if (s.W(2, "wc", "e_")) {
    s.emit("yl");
    return 3;
  }
  s.emit('l');
  return 2;
}

int pct_r(S& s) {
  char one[2];
  s.emit(consonant_code(s.L(0), 'r', one));
  if (s.W(2, "wc", "e_")) {
    s.emit('y');
    return 3;
  }
  return 1;
}

int pct_s(S& s) {
  char one[2];
  const std::string_view k = consonant_code(s.L(0), 's', one);
  if (s.W(2, "ww", "io")) {
    s.emit(k);
    s.emit("Sy");
    return 4;
  }
  if (s.L(0) == 'r' && s.C(2) == '_') {
    s.emit("ys_");
    return 3;
  }
  s.emit(k);
  return 1;
}

int pct_y(S& s) {
  char one[2];
  s.emit(consonant_code(s.L(0), 'y', one));
  if (s.W(2, "wc", "r@") || s.W(2, "wc", "r#")) {
    s.emit("Ir");
    return 3;
  }
  if (s.W(2, "wc", "r%")) {
    s.emit("ir");
    return 3;
  }
  if (s.C(2) != '_') return 1;
  s.emit("E_");
  return 3;
}

// ---- vowel rules -------------------------------------------------------------

int amp_pct(S& s) {
  char cur = s.L(0);
  if (cur == 'y') cur = 'i';
  if (magic_e(s, cur)) {
    s.emit(long_vowel(cur));
    s.emit(s.L(1));
    return magic_e_tail(s);
  }
  if (s.W(1, "ww", "lm") && !one_of(s.L(3), "aiouy")) {
    if (cur == 'a') {
      s.emit('R');
      return 2;
    }
    if (cur == 'o') {
      s.emit('O');
      return 2;
    }
  }
  s.emit(cur);
  return 1;
}

int amp_c(S& s) {
  const char cur = s.L(0);
  if (magic_e(s, cur)) {
    s.emit(long_vowel(cur));
    s.emit('s');
    return magic_e_tail(s);
  }
  if (s.W(2, "wc", "e@") || s.W(2, "wc", "e#")) {
    s.emit(cur);
    s.emit('s');
    return 2;
  }
  s.emit(cur);
  return 1;
}

int amp_g(S& s) {
  const char cur = s.L(0);
  if (!magic_e(s, cur)) {
    if (s.W(2, "wwc", "ue_")) {
      s.emit(s.V() == 0 ? long_vowel(cur) : cur);
      s.emit("g_");
      return 5;
    }
    s.emit(cur);
    return 1;
  }
  if (cur == 'a')
    s.emit(s.V() == 0 ? 'A' : 'a');
  else
    s.emit(long_vowel(cur));
  s.emit('j');
  return magic_e_tail(s);
}

int amp_s(S& s) {
  const char cur = s.L(0);
  if (magic_e(s, cur)) {
    s.emit(long_vowel(cur));
    s.emit('s');
    return magic_e_tail(s);
  }
  if (s.C(2) == '_' && cur == 'e') {
    s.emit("s_");
    return 3;
  }
  s.emit(cur);
  return 1;
}

int emit_current(S& s) {
  s.emit(s.L(0));
  return 1;
}

// ---- rules at a blank (word start) -------------------------------------------

int blank_pct(S& s) {
  if (s.L(1) == 'x') {
    s.emit("_z");
    return 2;
  }
  if (s.W(1, "ww", "ps")) {
    s.emit("_s");
    return 3;
  }
  if (s.W(1, "ww", "pn")) {
    s.emit("_n");
    return 3;
  }
  if (s.L(2) == 'l') {
    s.emit('_');
    s.emit(s.L(1) == 'c' ? 'k' : s.L(1));
    s.emit('l');
    return 3;
  }
  s.emit('_');
  return 1;
}

int blank_i(S& s) {
  s.emit(vowel_class(s.C(2)) ? "_I" : "_i");
  return 2;
}

int blank_k(S& s) {
  if (s.L(2) == 'h') {
    s.emit("_k");
    return 3;
  }
  if (s.L(2) == 'n') {
    s.emit("_n");
    return 3;
  }
  s.emit("_k");
  return 2;
}

int blank_t(S& s) {
  if (s.L(2) == 'h') {
    s.emit("_T");
    return 3;
  }
  s.emit("_t");
  return 2;
}

int blank_w(S& s) {
  if (s.L(2) == 'h') {
    s.emit(s.L(3) == 'o' ? "_h" : "_w");
    return 3;
  }
  if (s.L(2) == 'r') {
    s.emit("_r");
    return 3;
  }
  s.emit("_w");
  return 2;
}

// ---- letter pairs ------------------------------------------------------------

int r_ai(S& s) {
  if (s.L(2) != 'r') {
    s.emit('A');
    return 2;
  }
  s.emit('H');
  if (!vowel_class(s.C(3))) return 3;
  if (s.L(3) == 'e' && s.C(4) == '_') return 4;
  s.emit('r');
  return 3;
}

int r_ar(S& s) {
  if (s.W(2, "wc", "r_")) {
    s.emit("R_");
    return 4;
  }
  if (s.L(2) != 'r') {
    s.emit('R');
    return 2;
  }
  s.emit("ar");
  return 3;
}

int r_au(S& s) {
  s.emit(s.C(-1) == '_' ? 'o' : 'c');
  return s.L(2) == 'g' && s.L(3) == 'h' ? 4 : 2;
}

int r_ay(S& s) {
  if (s.L(2) != 'r') {
    s.emit('A');
    return 2;
  }
  s.emit('H');
  return 3;
}

int r_b_(S& s) {
  s.emit(s.L(-1) == 'm' ? "_" : "b_");
  return 2;
}

int soft_s(S& s) {
  s.emit('s');
  return 1;
}

int r_ch(S& s) {
  if (s.W(2, "wwc", "re_")) {
    s.emit("ky_");
    return 5;
  }
  if (s.C(2) == '%' || (s.C(-1) != '_' && s.L(2) == 'o')) {
    s.emit('k');
    return 2;
  }
  s.emit('F');
  return 2;
}

int r_cl(S& s) {
  if (s.W(2, "wc", "e_")) {
    s.emit("kyl_");
    return 4;
  }
  s.emit('k');
  return 1;
}

int r_cr(S& s) {
  if (s.W(2, "wc", "e_")) {
    s.emit("ky_");
    return 4;
  }
  if (s.W(2, "wwc", "es_")) {
    s.emit("kys_");
    return 5;
  }
  s.emit('k');
  return 1;
}

int emit_d(S& s) {
  s.emit('d');
  return 1;
}

int r_ea(S& s) {
  if (s.L(2) == 'r') {
    s.emit('x');
    return 3;
  }
  if (s.W(-1, "wwwwc", "head_")) {
    s.emit("ed_");
    return 4;
  }
  s.emit('E');
  return s.L(2) == 'y' ? 3 : 2;
}

int r_ed(S& s) {
  s.emit('e');
  return 1;
}

int r_ee(S& s) {
  if (s.L(2) != 'r') {
    s.emit('E');
    return 2;
  }
  s.emit('x');
  return 3;
}

int r_ei(S& s) {
  if (s.W(2, "wwc", "gh_")) {
    s.emit("E_");
    return 5;
  }
  s.emit('A');
  return s.L(2) == 'g' && s.L(3) == 'h' ? 4 : 2;
}

// er and ir differ only in what they emit.
struct RCodes {
  const char* before_vowel_e;  // e@ e#
  const char* before_e;        // e% e_
  const char* before_vowel;    // C(2) # @
  char before_consonant;       // C(2) %
  char plain;                  // the vowel itself
  const char* at_end;          // C(2) _
};

int vowel_r(S& s, const RCodes& r) {
  if (s.W(2, "wc", "e@") || s.W(2, "wc", "e#")) {
    s.emit(r.before_vowel_e);
    return 3;
  }
  if (s.W(2, "wc", "e%") || s.W(2, "wc", "e_")) {
    s.emit(r.before_e);
    return 3;
  }
  if (vowel_class(s.C(2))) {
    s.emit(r.before_vowel);
    return 2;
  }
  if (s.C(2) == '%') {
    if (s.L(2) == 'r') {
      s.emit(r.plain);
      return 1;
    }
    s.emit(r.before_consonant);
    return 2;
  }
  if (s.C(2) == '_') {
    s.emit(r.at_end);
    return 3;
  }
  s.emit(r.plain);
  return 1;
}

int r_er(S& s) {
  if (s.W(2, "wc", "r_")) {
    s.emit("Y_");
    return 4;
  }
  return vowel_r(s, {"er", "x", "er", 'Y', 'e', "Y_"});
}

int r_ir(S& s) { return vowel_r(s, {"Ir", "X", "ir", 'Y', 'i', "Ey_"}); }

// After the Mac prefix ("mc", "mac", "o'") a letter can start the name
// proper three or four positions in.
bool after_mac_prefix(const S& s) { return s.mac && (s.C(-3) == '_' || s.C(-4) == '_'); }

int r_ew(S& s) {
  s.emit(s.C(-1) == '_' || after_mac_prefix(s) ? "JU" : "U");
  return 2;
}

int r_ey(S& s) {
  if (s.C(2) == '_' || (s.C(3) == '_' && s.L(2) == 's')) {
    s.emit('E');
    return 2;
  }
  if (s.L(2) != 'r') {
    s.emit('A');
    return 2;
  }
  s.emit('H');
  return 3;
}

int r_ge(S& s) {
  if (s.C(-1) == '_') {
    if (s.L(2) == 'o' && s.L(3) == 'f') {
      s.emit("je");
      return 3;
    }
    s.emit('g');
    return 1;
  }
  s.emit(after_mac_prefix(s) ? 'g' : 'j');
  return 1;
}

int r_gh(S& s) {
  if (s.L(2) == 't') {
    s.emit('t');
    return 3;
  }
  const char c2 = s.C(2);
  if (c2 != '#' && c2 != '@' && c2 != '_') {
    s.emit('g');
    return 2;
  }
  // Silent after a vowel, unless it opens the name after a Mac prefix.
  if (s.C(-1) != '%' && (!s.mac || s.C(-3) != '_')) return 2;
  s.emit('g');
  return 2;
}

int r_gi(S& s) {
  s.emit(s.L(-1) == 'c' || s.C(-1) == '_' ? 'g' : 'j');
  return 1;
}

int emit_j(S& s) {
  s.emit('j');
  return 1;
}

int r_he(S& s) {
  s.emit('h');
  return 1;
}

int emit_i(S& s) {
  s.emit('i');
  return 1;
}

int r_ia(S& s) {
  s.emit("Ia");
  return 2;
}

int r_ie(S& s) {
  if (s.W(2, "wc", "r%") || s.W(2, "wc", "r_")) {
    s.emit('x');
    return 3;
  }
  if (s.W(2, "wc", "s_")) {
    s.emit("Es_");
    return 4;
  }
  s.emit('E');
  return 2;
}

int r_ig(S& s) {
  if (s.W(2, "wc", "e#") || s.W(2, "wc", "e@") || s.W(2, "wc", "e%")) {
    s.emit("Ij");
    return 2;
  }
  if (s.W(2, "wc", "e_")) {
    s.emit("Ij");
    return 3;
  }
  if (s.W(2, "wc", "n#") || s.W(2, "wc", "n@")) {
    s.emit("ig");
    return 2;
  }
  if (s.W(2, "wc", "n%") || s.W(2, "wc", "n_")) {
    s.emit("In");
    return 2;
  }
  if (s.L(2) == 'h') {
    s.emit('I');
    return 3;
  }
  if (s.W(2, "wwc", "ue_")) {
    s.emit("Ig_");
    return 5;
  }
  s.emit('i');
  return 1;
}

int r_ij(S& s) {
  if (s.L(2) == 'k') {
    s.emit('I');
    return 2;
  }
  s.emit('i');
  return 1;
}

int r_le(S& s) {
  if (s.C(-1) == '%' && s.C(-2) != '_' && s.C(2) == '_') {
    s.emit("yl");
    return 2;
  }
  s.emit('l');
  return 1;
}

// The Mac prefix, k = 1 for "mac" and 0 for "mc" (or "ma" + consonant).
int mac_prefix(S& s, int k) {
  s.emit(one_of(s.L(k + 2), "cgkq") ? "my" : "myk");
  return k + 2;
}

bool opens_mac_form(const S& s) { return s.mac && (s.C(-1) == '_' || s.C(-1) == '.'); }

int r_ma(S& s) {
  if (!opens_mac_form(s)) {
    s.emit('m');
    return 1;
  }
  return mac_prefix(s, s.L(2) == 'c' ? 1 : 0);
}

int r_mc(S& s) {
  if (!opens_mac_form(s)) {
    s.emit('m');
    return 1;
  }
  return mac_prefix(s, 0);
}

int r_mp(S& s) {
  if (s.L(2) == 's' && s.C(3) != '_') {
    s.emit("ms");
    return 3;
  }
  if (s.L(2) == 'b') {
    s.emit("mb");
    return 3;
  }
  s.emit('m');
  return 1;
}

int emit_n(S& s) {
  s.emit('n');
  return 1;
}

int r_ng(S& s) {
  s.emit('N');
  return s.L(2) == 'h' ? 3 : 2;
}

int emit_o(S& s) {
  s.emit('o');
  return 1;
}

int r_oo(S& s) {
  if (s.L(2) != 'r') {
    s.emit('W');
    return 2;
  }
  s.emit('L');
  return 3;
}

int r_or(S& s) {
  if (s.W(2, "wc", "r_")) {
    s.emit("c_");
    return 4;
  }
  if (s.W(2, "wc", "e_")) {
    s.emit('c');
    return 2;
  }
  if (s.W(2, "wwc", "es_")) {
    s.emit("cs");
    return 4;
  }
  if (vowel_class(s.C(2))) {
    s.emit("cr");
    return 2;
  }
  if (s.L(2) != 'r') {
    s.emit('c');
    return 2;
  }
  s.emit('o');
  return 1;
}

int r_ou(S& s) {
  if (s.W(2, "ww", "rt")) {
    s.emit("ct");
    return 4;
  }
  if (s.W(2, "wc", "r%") || s.W(2, "wc", "r_")) {
    s.emit('Q');
    return 3;
  }
  if (s.W(2, "wc", "s_")) {
    s.emit("ys_");
    return 4;
  }
  if (s.W(2, "wwc", "gh_")) {
    s.emit(s.V() != 0 ? "q_" : "of_");
    return 5;
  }
  if (s.W(2, "wwc", "re_")) {
    s.emit("Q_");
    return 5;
  }
  s.emit('q');
  return 2;
}

int r_ow(S& s) {
  if (s.C(2) == '_' || (s.L(2) == 's' && s.C(3) == '_')) {
    s.emit(s.V() != 0 ? 'O' : 'q');
    return 2;
  }
  s.emit('q');
  return 2;
}

int r_ph(S& s) {
  s.emit(s.L(-1) == 'e' && s.L(2) == 'e' ? 'v' : 'f');
  return 2;
}

int emit_k(S& s) {
  s.emit('k');
  return 1;
}

int r_qu(S& s) {
  s.emit("kw");
  return 2;
}

int r_ru(S& s) {
  s.emit('r');
  return 1;
}

int r_sc(S& s) {
  if (s.W(2, "wc", "h%")) {
    s.emit('S');
    return 3;
  }
  if (s.W(2, "wc", "h@") || s.W(2, "wc", "h#")) {
    s.emit("sk");
    return 3;
  }
  s.emit('s');
  return 1;
}

int r_sm(S& s) {
  if (s.C(2) == '_') {
    s.emit("zym_");
    return 3;
  }
  s.emit('s');
  return 1;
}

int r_tc(S& s) {
  if (s.L(2) != 'h') s.emit('t');
  return 1;
}

int emit_t(S& s) {
  s.emit('t');
  return 1;
}

int r_th(S& s) {
  s.emit(s.W(2, "wwwc", "ill_") ? 't' : 'T');
  return 2;
}

int r_tt(S& s) {
  if (s.L(2) == 'h') {
    s.emit('T');
    return 3;
  }
  s.emit('t');
  return 2;
}

int r_ug(S& s) {
  if (s.W(2, "wc", "h@") || s.W(2, "wc", "h%") || s.W(2, "wc", "h_")) {
    s.emit('U');
    return 3;
  }
  if (s.W(2, "wc", "e@") || s.W(2, "wc", "e#") || s.W(2, "wc", "e%")) {
    s.emit("Uj");
    return 2;
  }
  if (s.W(2, "wc", "e_")) {
    s.emit("Uj_");
    return 4;
  }
  if (s.L(2) == 'n') {
    s.emit("Un");
    return 3;
  }
  if (s.W(2, "ww", "he")) {
    s.emit('U');
    return 4;
  }
  if (s.W(2, "ww", "hi")) {
    s.emit('U');
    return 3;
  }
  if (s.W(2, "wwc", "ue_")) {
    s.emit(s.V() != 0 ? "ug_" : "Ug_");
    return 5;
  }
  s.emit('u');
  return 1;
}

int r_ui(S& s) {
  if (s.W(2, "ww", "re")) {
    s.emit("wX");
    return 4;
  }
  if (s.L(2) != 'r') {
    s.emit('W');
    return 2;
  }
  s.emit('M');
  return 3;
}

int r_ur(S& s) {
  if (s.L(2) == 'e') {
    s.emit('M');
    return 2;
  }
  if (s.C(2) != '_' && s.C(2) != '%') {
    s.emit('u');
    return 1;
  }
  if (s.L(2) != 'r') {
    s.emit('Y');
    return 2;
  }
  s.emit('u');
  return 1;
}

int emit_w(S& s) {
  s.emit('w');
  return 1;
}

int emit_ks(S& s) {
  s.emit("ks");
  return 1;
}

int r_xy(S& s) {
  s.emit("ksi");
  return 2;
}

int r_y_amp(S& s) {
  s.emit(s.C(-1) == '%' && s.C(-2) == '_' ? 'I' : 'J');
  return 1;
}

int r_yl(S& s) {
  s.emit('y');
  return 1;
}

int r_yr(S& s) {
  if (s.W(2, "wc", "e_") || s.W(2, "wc", "e%")) {
    s.emit('X');
    return 3;
  }
  if (s.W(2, "wc", "e#") || s.W(2, "wc", "e@")) {
    s.emit("Xr");
    return 3;
  }
  if (s.C(2) == '_') {
    s.emit("x_");
    return 3;
  }
  s.emit('Y');
  return 2;
}

using RuleFn = int (*)(S&);

struct NamedRule {
  std::string_view name;
  RuleFn run;
};

constexpr NamedRule kRules[] = {
    {"%e", pct_e},      {"%l", pct_l},   {"%r", pct_r},   {"%s", pct_s},     {"%y", pct_y},
    {"&%", amp_pct},    {"&c", amp_c},   {"&g", amp_g},   {"&s", amp_s},     {"&t", emit_current},
    {"&x", emit_current}, {"_%", blank_pct}, {"_i", blank_i}, {"_k", blank_k}, {"_t", blank_t},
    {"_w", blank_w},    {"ai", r_ai},    {"ar", r_ar},    {"au", r_au},      {"ay", r_ay},
    {"b_", r_b_},       {"ce", soft_s},  {"ci", soft_s},  {"cy", soft_s},    {"ch", r_ch},
    {"cl", r_cl},       {"cr", r_cr},    {"de", emit_d},  {"di", emit_d},    {"ea", r_ea},
    {"ed", r_ed},       {"ee", r_ee},    {"ei", r_ei},    {"er", r_er},      {"ew", r_ew},
    {"ey", r_ey},       {"ge", r_ge},    {"gh", r_gh},    {"gi", r_gi},      {"gy", emit_j},
    {"he", r_he},       {"i&", emit_i},  {"ia", r_ia},    {"ie", r_ie},      {"ig", r_ig},
    {"ij", r_ij},       {"ir", r_ir},    {"iv", emit_i},  {"le", r_le},      {"ma", r_ma},
    {"mc", r_mc},       {"mp", r_mp},    {"nc", emit_n},  {"nq", emit_n},    {"ng", r_ng},
    {"og", emit_o},     {"ox", emit_o},  {"oo", r_oo},    {"or", r_or},      {"ou", r_ou},
    {"ow", r_ow},       {"ph", r_ph},    {"qe", emit_k},  {"ql", emit_k},    {"qr", emit_k},
    {"qy", emit_k},     {"qu", r_qu},    {"ru", r_ru},    {"sc", r_sc},      {"si", soft_s},
    {"sm", r_sm},       {"tc", r_tc},    {"te", emit_t},  {"ti", emit_t},    {"th", r_th},
    {"tt", r_tt},       {"ug", r_ug},    {"ui", r_ui},    {"ur", r_ur},      {"we", emit_w},
    {"wl", emit_w},     {"xe", emit_ks}, {"xi", emit_ks}, {"xr", emit_ks},   {"xy", r_xy},
    {"y&", r_y_amp},    {"yl", r_yl},    {"yr", r_yr},
};

constexpr bool rules_follow_names() {
  if (sizeof kRules / sizeof kRules[0] != static_cast<std::size_t>(kRuleCount)) return false;
  for (int i = 0; i < kRuleCount; ++i)
    if (kRules[i].name != kRuleNames[i]) return false;
  return true;
}
static_assert(rules_follow_names(), "kRules must list the rules in the order of kRuleNames");

}  // namespace

int run_rule(int rule, CoderState& state) { return kRules[rule].run(state); }

}  // namespace lorvex::soundit

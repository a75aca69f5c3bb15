#include "keys/soundit.h"

#include <gtest/gtest.h>

#include <string>

namespace lorvex {
namespace {

std::string key(std::string_view word) {
  PhoneticCode out;
  soundit_code(word, CodeVariant::kKey, out);
  return std::string(out.view());
}

std::string comparison(std::string_view word) {
  PhoneticCode out;
  soundit_code(word, CodeVariant::kComparison, out);
  return std::string(out.view());
}

struct Case {
  const char* word;
  const char* key;         // key variant
  const char* comparison;  // comparison variant
};

// Worked by hand from the entry table and its rules. Positions count from 0
// at the frame's first blank; "x/y" is the entry of row x, column y.
//
// SMITH  " smith *": _/s 1_% -> "_"; s/m 1sm, C(2) "#" -> "s"; m/i "m";
//        i/t 1&%, no magic e -> "i"; t/h 1th, no "ill_" -> "T" adv 2;
//        end blank "_". "_smiT_" -> "smiT"; key: i -> y.
// JONES  key drops the S (E before it, N before that): " jone *":
//        o/n 1&%, W(2,wc) "e_" is a magic e -> "On", tail adv 3 -> "_jOn_",
//        key "jym" (O -> y, n -> m). Comparison keeps the S: magic e "e%"
//        -> "On", tail: C(4) "_" adv 2 onto the e; e/s 1&s, C(2) "_" -> "s_".
// JOAN   o/a 4O -> "O" adv 2, then n, "_" -> "_jOn_".
// THOMAS _/t 1_t with h -> "_T" adv 3; o/m "o"; m/a 1ma, C(-1) "@" -> "m";
//        a/s 1&s -> "a"; s; "_". "_Tomas_": finish keeps o, a -> y.
// GOES   the E before the S follows an O: S kept. g/o "g"; o/e 4O -> "O"
//        adv 2; s -> "_gOs_".
// REES   key drops the S (E after E): r/e 1%e, C(2) "#" -> "r"; e/e 1ee,
//        L(2) not r -> "E" adv 2; "_rE_".
// KNIGHT _/k 1_k, L(2) n -> "_n" adv 3; i/g 1ig, L(2) h -> "I" adv 3; t.
// PHILLIPS key drops the S (P before it). _/p 1_% -> "_"; p/h 1ph -> "f"
//        adv 2; i "i"; l/l 4l; i "i"; p. "_filip_": second i -> y.
// THOMPSON m/p 1mp, L(2) s and C(3) "@" -> "ms" adv 3; "_Tomson_".
// PAGE   a/g 1&g, magic e, V = 0 -> "A", "j", tail adv 3: "_pAj_".
// CHURCH c/h 1ch at the start: C(2) "@", C(-1) "_" -> "F" adv 2;
//        u/r 1ur, C(2) "%", L(2) c -> "Y" adv 2; c/h at the end -> "F".
//        "_FYF_"; key: Y -> y, F -> j after the first character.
// LAMB   b/blank 1b_ after m -> "_" adv 2: "_lam_".
// PALMER a/l 1&% with W(1,ww) "lm" and L(3) e -> "R" adv 2; m/e 1%e,
//        C(2) "%" -> "m"; e/r 1er with C(2) "_" -> "Y_" adv 3: "_pRmY_".
// GEOFF  g/e 1ge at the start with "of" after -> "je" adv 3; f/f 4f.
// MCGEE  Mac form. m/c 1mc opening it: prefix k 0, L(2) g -> "my" adv 2;
//        g/e 1ge, Mac form with C(-3) "_" -> "g"; e/e 1ee -> "E". "_mygE_":
//        two vowel codes in a Mac form, the second (E) is kept.
// MACDONALD m/a 1ma opening a Mac form, L(2) c: prefix k 1, L(3) d -> "myk"
//        adv 3; d, o, n, a, l, d: "_mykdonald_". Vowel codes y, o, a: three
//        in a Mac form keep the second (o), a -> y: "mykdonyld"; key
//        "myktymylt". MCDONALD reaches the same "_mykdonald_".
// DONALD not a Mac form: keeps the first vowel code o: "donyld".
// O'NEILL Mac form. o/' "O"; '/n "."; n/e 1%e, C(2) "#" -> "n"; e/i 1ei,
//        no "gh" -> "A" adv 2; l/l 4l. "_O.nAl_": vowel codes O, A, the
//        second kept; dots and blanks go: "OnAl"; key "Omyl".
// KAY    _/k 1_k -> "_k" adv 2; a/y 1ay, L(2) not r -> "A" adv 2.
// CLARKE _/c 1_% with L(2) l -> "_kl" adv 3; a/r 1ar, L(2) k -> "R" adv 2;
//        k/e 1%e at the end -> "k_" adv 3. CLARK ends k, "_" alike.
// ASHLEY a/s 1&s -> "a"; s/h 4S; l/e 1le, C(2) "#" -> "l"; e/y 1ey, C(2)
//        "_" -> "E" adv 2. "_aSlE_" keeps a; key: E -> y.
// HOWE   _/h 4_h; o/w 1ow, C(2) "#" -> "q" adv 2; e/blank 2 -> nothing.
// BROWN  b/r 1%r -> "b"; r; o/w 1ow, L(2) n -> "q" adv 2; n.
// MUELLER u/e 4U; l/l 4l; e/r 1er with C(2) "_" -> "Y_": "_mUlY_", U kept.
// JOSE   o/s 1&s with a magic e -> "Os", tail adv 3: "_jOs_".
// ABS    three characters: the S stays. b/s 1%s -> "b"; s: "_abs_".
// HOUGH  o/u 1ou with "gh_" and no vowel code yet (V 0) -> "of_" adv 5.
// BURROUGH the same with V 1 (the u) -> "q_": "_burq_", u kept.
// HEAD   e/a 1ea with W(-1,wwwwc) "head_" -> "ed_" adv 4.
// STEPHEN p/h 1ph between two e -> "v": "_steven_", second e -> y.
// PSALM  _/p 1_% with "ps" -> "_s" adv 3; a/l 1&% with "lm" -> "R" adv 2.
// XAVIER _/x 1_% -> "_z" adv 2; i/e 1ie with W(2,wc) "r_" -> "x" adv 3.
//        "_zavx_": a kept, x is a vowel code that is never replaced.
// QUINN  q/u 1qu -> "kw" adv 2; n/n 4n.
// SCHOLES key drops the S: s/c 1sc with "h@" -> "sk" adv 3; o/l magic e
//        "e_" -> "Ol". Comparison: magic e "e%", tail onto the e, e/s 1&s
//        with C(2) "_" -> "s_".
// BATTY  t/t 1tt, L(2) y -> "t" adv 2; y/blank "E".
// BRYAN  r/y 1%y, C(2) "@" -> "r"; y/a 1y&, C(-2) not "_" -> "J".
// BYRNE  b/y 1%y with W(2,wc) "r%" -> "b" "ir" adv 3; n/e 1%e at the end
//        -> "n_" adv 3.
// HAIR   a/i 1ai with L(2) r: "H", C(3) "_" -> adv 3.
// BARR   a/r 1ar with W(2,wc) "r_" -> "R_" adv 4.
// DREW   e/w 1ew after a consonant -> "U"; EWART at the start -> "JU",
//        then a/r 1ar -> "R": "_JURt_", U kept, R -> y.
// WHITE  _/w 1_w with h and no o after -> "_w" adv 3; i/t magic e -> "It".
// GIBSON g/i 1gi at the start -> "g"; b/s 1%s -> "b".
// ALICE  i/c 1&c with a magic e -> "Is" and the tail.
// SCOTT  s/c 1sc, no h -> "s"; t/t 1tt -> "t" adv 2.
// SERGE  e/r 1er, C(2) "%" -> "Y" adv 2; g/e 1ge, not after a Mac prefix
//        -> "j"; e/blank 2.
// SIGN   i/g 1ig with W(2,wc) "n_" -> "In" adv 2, onto the n, coded again.
// YOUNG  y/o 1y& at the start -> "J"; o/u 1ou -> "q" adv 2; n/g 1ng -> "N".
const Case kWords[] = {
    {"SMITH", "smyT", "smiT"},
    {"SMYTH", "smyT", "smiT"},  // y counts as i in the &% rule
    {"JONES", "jym", "jOns"},
    {"Jones", "jym", "jOns"},
    {"JONE", "jym", "jOn"},
    {"JOAN", "jym", "jOn"},
    {"JAMES", "jym", "jAms"},
    {"THOMAS", "Tymys", "Tomys"},  // a before the S keeps it
    {"ROSS", "rys", "ros"},        // s before the S keeps it
    {"DAVIS", "dyvys", "davys"},   // i before the S keeps it
    {"GOES", "gys", "gOs"},        // e after o keeps it
    {"REES", "ry", "rEs"},         // e after e does not
    {"HUGHES", "hy", "hUs"},
    {"ABS", "abs", "abs"},         // under 4 characters nothing is dropped
    {"KNIGHT", "nyt", "nIt"},
    {"HOUGH", "hyf", "hof"},
    {"BURROUGH", "byry", "burq"},
    {"HEAD", "hyt", "hed"},
    {"STEPHEN", "styvym", "stevyn"},
    {"PSALM", "sym", "sRm"},
    {"XAVIER", "zyvy", "zavx"},
    {"QUINN", "kwym", "kwin"},
    {"SCHOLES", "skyl", "skOls"},
    {"BATTY", "byty", "batE"},
    {"BRYAN", "brJym", "brJan"},
    {"BYRNE", "byrm", "birn"},
    {"HAIR", "hy", "hH"},
    {"BARR", "by", "bR"},
    {"DREW", "dry", "drU"},
    {"EWART", "Jyyt", "JUyt"},
    {"WHITE", "wyt", "wIt"},
    {"GIBSON", "gybsym", "gibsyn"},
    {"ALICE", "alys", "alIs"},
    {"SCOTT", "skyt", "skot"},
    {"YOUNG", "JyN", "JqN"},
    {"SERGE", "syj", "sYj"},
    {"SIGN", "symm", "sInn"},
    {"WRIGHT", "ryt", "rIt"},
    {"PHILLIPS", "fylyp", "filyps"},
    {"THOMPSON", "Tymsym", "Tomsyn"},
    {"PAGE", "pyj", "pAj"},
    {"CHURCH", "Fyj", "FYF"},
    {"LAMB", "lym", "lam"},
    {"PALMER", "pymy", "pRmy"},
    {"GEOFF", "jyf", "jef"},
    {"MCGEE", "mygy", "mygE"},
    {"MACDONALD", "myktymylt", "mykdonyld"},
    {"MCDONALD", "myktymylt", "mykdonyld"},
    {"DONALD", "dymylt", "donyld"},
    {"O'NEILL", "Omyl", "OnAl"},
    {"KAY", "ky", "kA"},
    {"CLARKE", "klyk", "klRk"},
    {"CLARK", "klyk", "klRk"},
    {"ASHLEY", "aSly", "aSlE"},
    {"HOWE", "hy", "hq"},
    {"BROWN", "brym", "brqn"},
    {"MUELLER", "myly", "mUly"},
    {"M\xDCLLER", "myly", "mUly"},  // U-umlaut folds to "ue"
    {"M\xFCller", "myly", "mUly"},
    {"JOSE", "jys", "jOs"},
    {"JOS\xC9", "jys", "jOs"},  // E-acute folds to E
    {"A", "a", "a"},            // one letter: itself in lower case
    {"x", "x", "x"},
    {"\xD6", "o", "o"},  // O-umlaut folds to O, then one letter
    {"", "", ""},        // no letter: unchanged
    {"1234", "1234", "1234"},
    {"--", "--", "--"},
    {"12 & 34", "12 & 34", "12 & 34"},
};

// Words that reach, together with the table above, every row of the entry
// table, every context rule an entry names, and every case of those rules
// (the magic-e tail, K, V and the Mac prefix included); the comment names the
// rules whose cases a word adds. The codes were worked out from the entry
// and rule tables with a second, separate transcription of the coder, which
// agrees with this one on these words and on some 42,000 surnames, forenames
// and place names of the reference sources. Some worked by hand:
//
// FUGUE  _/f 1_% -> "_"; f; u/g 1ug: W(2,"wwc") = "ue_" with V 0 -> "Ug_"
//        adv 5, to the end: "_fUg_". Key: U -> y, "fyg".
// HUGHIE _/h 4_h; u/g 1ug: W(2,"wc") = "h#" is none of h@, h%, h_, and
//        W(2,"ww") = "hi" -> "U" adv 3; i/e 1ie -> "E" adv 2: "_hUE_".
// OCHRE  c/h 1ch: W(2,"wwc") = "re_" -> "ky_" adv 5: "_oky_".
// PNEUMA _/p 1_%: W(1,"ww") = "pn" -> "_n" adv 3; e/u 4U; m; a: "_nUma_".
// Orrs   key: the final S goes (an r before it); o/r 1or with W(2,"wc") =
//        "r_" -> "c_" adv 4: "_c_", key "c". Comparison keeps the S: o/r
//        falls through to "o" adv 1, r/r 4r, s: "ors".
// EYRE   e/y 1ey: C(2) is not "_", L(2) is "r" -> "H" adv 3; e/blank 2.
// PETER-JOHN  the second e/r 1er: C(2) is "." (the hyphen), no case fits ->
//        "e" adv 1; r/- "r"; -/j "."; the dot goes.
// The rules an entry never names (ed, he, i&, ia, ij, iv, og, ox, we, wl,
// yl, &t) are kept for completeness and cannot be reached.
const Case kRuleWords[] = {
    {"Crucible", "krysybyl", "krusybyl"}, // %l; &c; ci; cr; ru
    {"Bexleyheath", "bykslyhyT", "bekslAhET"}, // %l; &x; K; ea; ey
    {"Wateringbury", "wytyryNbyry", "wAtyryNbyrE"}, // %y; _w; er; magic-e tail; ur
    {"Inchture", "imkty", "inktM"},     // _i; ch; nc; ur
    {"DIGREGORIO", "dygrygyryy", "digrygyrEO"}, // &g; di; ig; or
    {"Alexes", "Alks", "Alkss"},        // tail; xe
    {"TIGNOR", "tygmy", "tigny"},       // _t; ig; or
    {"Pompeys", "pympy", "pompEs"},     // %e; ey; mp
    {"Cutchogue", "kykyg", "kukyg"},    // &g; ch; tc
    {"Fairacres", "fyryky", "fHrykys"}, // ai; cr
    {"KIRSCHBAUM", "kySbym", "kYSbym"}, // au; ir; sc
    {"Kirriemuir", "kyrymy", "kirEmM"}, // ie; ir; ui
    {"GEAR", "gy", "gx"},               // ea; ge
    {"Orrs", "c", "ors"},               // or
    {"Arrow", "ary", "arO"},            // ar; ow
    {"HAIGH", "hy", "hA"},              // ai; gh
    {"FLORES", "fly", "flcs"},          // or
    {"TUGGLE", "tygyl", "tugyl"},       // le; ug
    {"Elmwood", "elmwyt", "elmwWd"},    // &%; oo
    {"MIRACLE", "myrykyl", "mirykyl"},  // cl; ir
    {"PEREYRA", "pyryy", "peryy"},      // er; yr
    {"Ayrshire", "HSy", "HSX"},         // ay; ir
    {"Enumclaw", "emymkly", "enymkly"}, // cl; mc
    {"MATTHIES", "myTys", "maTEs"},     // ie; tt
    {"RODRIGES", "rytryj", "rodrIjs"},  // ig
    {"Ferrisburgh", "fyrysbyg", "ferysbyg"}, // er; gh
    {"Acs", "aks", "aks"},              // K (the consonant code)
    {"BUI", "by", "bW"},                // ui
    {"Bre", "by", "by"},                // %r
    {"CYR", "sy", "sx"},                // yr
    {"MIR", "myy", "mEy"},              // ir
    {"Acey", "asy", "asE"},             // &c
    {"Axyl", "aksyl", "aksyl"},         // xy
    {"BEER", "by", "bx"},               // ee
    {"Bere", "by", "bx"},               // er
    {"DERR", "dy", "dY"},               // er
    {"EYRE", "H", "H"},                 // ey
    {"FOOR", "fy", "fL"},               // oo
    {"Four", "fy", "fQ"},               // ou
    {"HAGY", "hyjy", "hajE"},           // gy
    {"HOLM", "hym", "hOm"},             // &%
    {"HUGH", "hy", "hU"},               // ug
    {"KHAN", "kym", "kan"},             // _k
    {"Myra", "myry", "mIry"},           // %y
    {"TYRE", "ty", "tX"},               // yr
    {"ABELL", "Abyl", "Abyl"},          // magic-e tail
    {"Aqeel", "akyl", "akEl"},          // qe
    {"CHISM", "Fyzym", "Fizym"},        // sm
    {"COURT", "kyt", "kct"},            // ou
    {"FRUGE", "fryj", "frUj"},          // ug
    {"HAIRE", "hy", "hH"},              // ai
    {"Huger", "hyjy", "hUjy"},          // ug
    {"LEIGH", "ly", "lE"},              // ei
    {"SUIRE", "swy", "swX"},            // ui
    {"TYREE", "tyr", "tXr"},            // yr
    {"VIGUE", "vyg", "vIg"},            // ig
    {"HAIGHT", "hyt", "hAt"},           // gh
    {"SHIREY", "Syry", "SIrE"},         // ir
    {"COGHLAN", "kyglym", "koglyn"},    // gh
    {"LINKOUS", "lymkys", "linkys"},    // ou
    {"Lamoure", "lymy", "lamQ"},        // ou
    {"CAMPBELL", "kymbyl", "kambyl"},   // mp
    {"Kilmaurs", "kylmyy", "kilmyys"},  // %s
    {"Excelsior", "ekssylSyy", "ekssylSyy"}, // %s
    {"PNEUMA", "nymy", "nUmy"},         // _%
    {"OCHRE", "oky", "oky"},            // ch
    {"PETER-JOHN", "pytyrjym", "petyrjyn"}, // er
    {"SIR-JOHN", "syrjym", "sirjyn"},   // ir
    {"IMPUGN", "impym", "impUn"},       // ug
    {"HUGHIE", "hyy", "hUE"},           // ug
    {"FUGUE", "fyg", "fUg"},            // ug
    {"DUKE", "dyk", "dUk"},             // magic e after u
    {"PETE", "pyt", "pEt"},             // magic e after e
    {"LYCE", "lys", "lIs"},             // magic e in &c after y (long I)
    {"ELSE", "els", "els"},             // %e at the end with K = s
    {"DOGE", "dyj", "dOj"},             // magic e in &g after o
    {"LOPEZ", "lypyz", "lOpyz"},        // row z
    {"HAZEL", "hyzyl", "hAzyl"},        // row z before e
    {"MARTIN", "mytym", "mRtyn"},       // ti
    {"MAXINE", "myksym", "maksIn"},     // xi
    {"AQRA", "akry", "akry"},           // qr
    {"AQLA", "akly", "akly"},           // ql
    {"AQYL", "akyl", "akyl"},           // qy
    {"MAXRA", "myksry", "maksry"},      // xr
};

TEST(Soundit, CodesWordsInBothVariants) {
  for (const Case& c : kWords) {
    EXPECT_EQ(key(c.word), c.key) << c.word;
    EXPECT_EQ(comparison(c.word), c.comparison) << c.word;
  }
}

TEST(Soundit, EveryRowRuleAndCaseOfTheTables) {
  for (const Case& c : kRuleWords) {
    EXPECT_EQ(key(c.word), c.key) << c.word;
    EXPECT_EQ(comparison(c.word), c.comparison) << c.word;
  }
}

TEST(Soundit, WordWithoutLettersIsCutTo37Characters) {
  const std::string digits(50, '7');
  EXPECT_EQ(key(digits), std::string(37, '7'));
}

TEST(Soundit, CodeStopsAt40Characters) {
  // "xqxq...x", 37 characters: _/x 1_% -> "_z" adv 2, then q/x "kw" and x/q
  // "ks" two code letters per letter. The code stops at 40 with "_z" and 38
  // letters; without its opening blank it is 39 long. No vowel codes, so
  // both variants agree.
  std::string word;
  for (int i = 0; i < 37; ++i) word += i % 2 == 0 ? 'x' : 'q';
  std::string expected = "z";
  for (int i = 0; i < 9; ++i) expected += "kwks";
  expected += "kw";
  ASSERT_EQ(expected.size(), 39u);
  EXPECT_EQ(key(word), expected);
  EXPECT_EQ(comparison(word), expected);
  // Letters past the 37th are never looked at.
  EXPECT_EQ(key(word + "abcdefgh"), expected);
}

TEST(Soundit, StarInsideAWordDoesNotEndIt) {
  // The end of the frame is a position: "sm*th" codes s, m, the "*" as an
  // other character (a dot, removed), t and h.  _/s 1_% -> "_"; s/m 1sm
  // -> "s"; m/* "m"; */t "."; t/h 1th -> "T".
  EXPECT_EQ(comparison("sm*th"), "smT");
}

TEST(Soundit, AnyBytesGiveABoundedCode) {
  // Every word of up to three characters over letters, blanks, marks and an
  // accented letter, and long runs of every byte: the code stays within 40
  // characters and, for a word with a letter, holds no blank or dot.
  const std::string alphabet = std::string("abcdefghijklmnopqrstuvwxyz '.-*") + "\xF8\xDC";
  std::string word;
  const auto check = [](const std::string& w) {
    for (const CodeVariant v : {CodeVariant::kKey, CodeVariant::kComparison}) {
      PhoneticCode out;
      soundit_code(w, v, out);
      ASSERT_LE(out.size(), kMaxPhoneticCode) << w;
      bool letter = false;
      for (const char c : w.substr(0, kSounditWordLimit))
        letter = letter || (c >= 'a' && c <= 'z') || c == '\xF8' || c == '\xDC';
      if (letter) {
        ASSERT_EQ(out.view().find_first_of("_. "), std::string_view::npos) << w;
      }
    }
  };
  for (const char a : alphabet) {
    check(std::string(1, a));
    for (const char b : alphabet) {
      check(std::string{a, b});
      for (const char c : alphabet) check(std::string{a, b, c});
    }
  }
  for (int b = 1; b < 256; ++b) check(std::string(60, static_cast<char>(b)));
}

}  // namespace
}  // namespace lorvex

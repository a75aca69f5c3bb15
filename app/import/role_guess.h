// The role guess: what each source column holds, from the engine's
// Stringtype classes of the words of the sample lines.
//
// VoteLine cuts one sample line into its fields (a delimited line by its own
// field positions, any other by the layout's widths from position 1),
// upper-cases each field, keeps only A-Z and 0-9 (anything else becomes a
// space), and classifies every word; each classified word is one vote of its
// field for the word's category. Three corrections, per word: a telephone
// word (category 15) counts as 16 unless its field looks like a telephone
// number (a space, bracket or hyphen, or exactly two dots, and no letter)
// of at least 8 characters once cleaned; a forenames or surname word in a
// field holding "@" counts as e-mail; a postcode word in a field of fewer
// than 6 characters once cleaned counts as 16.
//
// The engine's letters O and T are a premise number (or the word UNITED)
// and a thoroughfare word (ROAD, AVENUE): words of an address line, and of
// a US state (the engine gives a state "A"). Counted as country (7) and state
// (9), as their positions in the letters would have it, they would make the
// first line of every address a COUNTRY column and leave no ADDRESS column
// for the address block to grow from. So a premise number counts as an
// address word (6), or as a telephone word (15) in a field shaped like a
// telephone number of at least 8 characters once cleaned ("(217) 555-0101",
// "0121 444 1234"); a thoroughfare word counts as an address word. UNITED
// still counts as country.
//
// GuessRoles votes every sample line, takes a first line without any
// classified word (or one of column names, below) for a header. A column
// whose name (the header line's value, or a table's field name) names a
// role (column_name_roles.h) takes that role whatever its values say; the
// others are guessed from their values, with the named ones as their
// neighbours: it chooses each field's category by its votes
// (at least 21 are needed), and then arranges the categories by their
// neighbours: one postcode field, one block of address fields, a surname
// beside the forenames, whole names where the name parts cannot be told
// apart, and the address block once more (the steps are the functions
// below, in order). The chosen role
// names go into the layout's RoleNames; a previously processed source keeps
// "OTHER" from its NAME column on.
//
// Everything here is free of the user interface; the classifier is the only
// link to the engine.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "import/import_roles.h"
#include "import/import_source.h"

namespace twinsift {
class TLorvexControl;
}

namespace twinsift::import {

// One Stringtype class letter for a word.
class WordClassifier {
 public:
  virtual ~WordClassifier() = default;
  virtual QChar Stringtype(const QString& word) = 0;
};

// The engine's Stringtype property: the word is put, the letter read back.
// Throws EngineError when the engine refuses the put or the get.
class EngineWordClassifier : public WordClassifier {
 public:
  explicit EngineWordClassifier(TLorvexControl& host) : host_(host) {}
  QChar Stringtype(const QString& word) override;

 private:
  TLorvexControl& host_;
};

// The 1-based position of the word's class letter in kCategoryLetters; 0
// when the letter is not there.
int ClassifyWord(WordClassifier& classifier, const QString& word);

// Votes the words of sample line `lineNumber` (1-based; `line` is its text)
// into layout.RoleVotes. Returns the number of classified words.
int VoteLine(LayoutDescription& layout, int lineNumber, const QString& line, WordClassifier& classifier);

// Per field (index 1..FieldCount; entry 0 unused), its category.
using Categories = std::vector<int>;

// Step 2: the category a field's votes choose. The field's initials votes
// are set to 0 when another category also has more than 20.
int ChooseCategory(std::array<int, kVoteCategories + 1>& votes);
// Step 3: postcode fields under 6 characters wide lose their category; of
// the others the one with the most postcode votes (the later on ties) stays
// the postcode, the rest become address fields.
void SettlePostcode(Categories& c, const LayoutDescription& layout);
// Steps 4 to 12: the categories arranged by their neighbours; then the
// address block (step 5) once more over what the name steps left, so that
// a town column whose towns read as forenames (BRISTOL, LEICESTER), which
// step 11 strips or step 12 makes a whole name, is an address line again.
void ArrangeCategories(Categories& c);

// Whether sample line `lineNumber` reads as a line of column names: at
// least two values, none holding a digit but in a closing number ("Address
// 1"), and at least half of them words list keepers head columns with
// (TITLE, FORENAME, SURNAME, ADDRESS, TOWN, POSTCODE, ZIP, TELEPHONE, ...).
// GuessRoles also takes such a first line for a header when the second line
// does not read so: those words classify as words of a record, so the rule
// of a first line without classified words misses them.
bool ReadsAsColumnNames(const LayoutDescription& layout, int lineNumber, const QString& line);

struct GuessResult {
  Categories categories;  // as chosen, before role names
  bool header = false;
  // By field (1..FieldCount): the column's name (a header line's value, a
  // table's field name; empty when none), and the role that name gives it
  // (column_name_roles.h; empty when it gives none).
  std::vector<QString> columnNames;
  std::vector<QString> namedRoles;
};

// Votes, chooses and names: fills RoleVotes (cleared first), HeaderFlag,
// HeaderLines and RoleNames[1..FieldCount].
GuessResult GuessRoles(LayoutDescription& layout, const QStringList& sampleLines, WordClassifier& classifier,
                       bool uk);

// Widens a delimited source's fields to the least width their roles call
// for (INITIALS, POSTCODE, ZIP 10; name parts, PREFIX, TELEPHONE, COUNTRY 30;
// COMPANY, JOBTITLE, DEPARTMENT, OTHER 60; ADDRESS, ADDRESSEE 50; STATE 20).
void WidenFieldsByRole(LayoutDescription& layout);

}  // namespace twinsift::import

/*
 * Writes the analysed words into the AddressResult. Each live word goes through its written role,
 * where continuations and joining marks borrow a neighbour's role. The word goes to that role's
 * element field when the extraction mode and given fields allow it, and back into its own rebuilt
 * line unless moved out. FieldWriter joins words with the blank rules and keeps one casing mark
 * per blank-separated word. A second pass fills the key texts, and given fields then override what
 * was written.
 */
#include "address/address_result_writer.h"

#include "names/word_splitter.h"

namespace lorvex {
namespace {

// Appends words to one field with the joining rules, keeping a marker per
// blank-separated word.
template <std::size_t N>
class FieldWriter {
 public:
  // Holds references only: the text and marker must outlive the writer. A null marker means no
  // marks are kept.
  FieldWriter(FixedText<N>& text, AddressMarker* marker) : text_(text), marker_(marker) {}

  void append(std::string_view word, char mark, bool range, bool join_previous) {
    if (word.empty()) return;
    const std::size_t size = text_.size();
    const bool hyphen = word == "-";
    // No blank is added before a hyphen or after one, after "/" or "(", before ")", or between two
    // range words. With these rules "12", "-", "14" written with range set gives "12-14".
    const bool no_blank = size == 0 || hyphen || last_hyphen_ || text_.chars[size - 1] == '/' ||
                          text_.chars[size - 1] == '(' || word == ")" || (range && last_range_) || join_previous;
    // Text is rebuilt in a local buffer and assigned back. Characters beyond N are dropped, so a
    // full field simply stops growing.
    char buffer[N + 1];
    std::size_t n = size;
    for (std::size_t k = 0; k < size; ++k) buffer[k] = text_.chars[k];
    if (!no_blank && n < N) buffer[n++] = ' ';
    for (char c : word)
      if (n < N) buffer[n++] = c;
    text_.assign({buffer, n});
    if (marker_ != nullptr) {
      std::size_t m = marker_->size();
      char marks[kAddressMarkerLength + 1];
      for (std::size_t k = 0; k < m; ++k) marks[k] = marker_->chars[k];
      // A word that starts a new blank-separated word adds its own mark. A word joined onto the
      // last one shares that mark, and turns it to "F" if this piece is "F". The result stays "T"
      // only when every joined piece is "T".
      const bool new_token = !no_blank || size == 0;
      if (new_token) {
        if (m < kAddressMarkerLength) marks[m++] = mark;
      } else if (mark == 'F' && m > 0) {
        marks[m - 1] = 'F';
      }
      // Each blank inside the word adds another mark, so the marker keeps one character per
      // blank-separated word.
      for (std::size_t k = 0; k < word.size(); ++k)  // a word that holds blanks is several words
        if (word[k] == ' ' && m < kAddressMarkerLength) marks[m++] = mark;
      marker_->assign({marks, m});
    }
    // Remembered for the next append, which reads them to decide whether to join without a blank.
    last_hyphen_ = hyphen;
    last_range_ = range;
  }

 private:
  FixedText<N>& text_;
  AddressMarker* marker_;
  bool last_hyphen_ = false;
  bool last_range_ = false;
};

bool is_joining_mark(char t) noexcept { return t == '-' || t == '&' || t == '(' || t == ')'; }

struct WordText {
  FixedText<100> in_line;
  FixedText<100> in_field;
  char mark = 'F';
};

}  // namespace

namespace {

// The role of a word, a continuation taking the role of its head.
char head_role(const AddressAnalysis& a, int i) noexcept {
  // Walks back over continuation words ('>') on the same line to the word they belong to, and
  // returns that word's track.
  int head = i;
  while (head > 0 && a.track(head) == '>' && a.line(head - 1) == a.line(i)) --head;
  return a.track(head);
}

}  // namespace

char written_role(const AddressAnalysis& a, int i) noexcept {
  const char t = head_role(a, i);
  // Words that are not joining marks, and words that are no longer live, keep their head's role
  // unchanged.
  if (!is_joining_mark(t) || !a.live(i)) return t;
  const int prev = a.prev_live(i);
  const int next = a.next_live(i);
  const bool prev_here = prev != kNoWord && a.line(prev) == a.line(i);
  const bool next_here = next != kNoWord && a.line(next) == a.line(i);
  const char left = prev_here ? head_role(a, prev) : 0;
  const char right = next_here ? head_role(a, next) : 0;
  // An opening bracket goes with the word after it, a closing one with the
  // word before it; a hyphen or "&" with the words on both sides when they
  // share a role. Otherwise the mark has no role and stays in its line.
  if (t == '(') return AddressAnalysis::is_role(right) ? right : t;
  if (t == ')') return AddressAnalysis::is_role(left) ? left : t;
  // A hyphen or "&" takes the role only when the live words on both sides are on its line and
  // share that role. For example, a hyphen between two town words goes to the town. Otherwise it
  // keeps its own track.
  return left == right && AddressAnalysis::is_role(left) ? left : t;
}

void write_address_result(const AddressAnalysis& a, const AddressBlock& input, const GivenElements& given,
                          const GenerationSettings& s, AddressResult& out) noexcept {
  const bool proper = s.proper_address != 0;
  // One writer per rebuilt address line, each keeping the marker for that line.
  std::array<FieldWriter<100>, kAddressLines> lines{
      FieldWriter<100>(out.Address[0], &out.AddressMarkers[0]), FieldWriter<100>(out.Address[1], &out.AddressMarkers[1]),
      FieldWriter<100>(out.Address[2], &out.AddressMarkers[2]), FieldWriter<100>(out.Address[3], &out.AddressMarkers[3]),
      FieldWriter<100>(out.Address[4], &out.AddressMarkers[4]), FieldWriter<100>(out.Address[5], &out.AddressMarkers[5]),
      FieldWriter<100>(out.Address[6], &out.AddressMarkers[6]), FieldWriter<100>(out.Address[7], &out.AddressMarkers[7]),
      FieldWriter<100>(out.Address[8], &out.AddressMarkers[8])};
  // Flat number and premise keep no markers, and their 9-character fields truncate longer text.
  FieldWriter<9> flat(out.FlatNumber, nullptr);
  FieldWriter<9> premise(out.Premise, nullptr);
  FieldWriter<100> house(out.HouseName, &out.HouseNameMarker);
  FieldWriter<100> thoroughfare(out.Thoroughfare, &out.ThoroughfareMarker);
  FieldWriter<100> locality(out.Locality, &out.LocalityMarker);
  FieldWriter<100> town(out.PostTown, &out.PostTownMarker);
  FieldWriter<100> county(out.County, &out.CountyMarker);
  FieldWriter<100> state(out.State, nullptr);
  FieldWriter<100> country(out.Country, &out.CountryMarker);
  FieldWriter<100> town_line(out.TownLine, nullptr);
  FieldWriter<100> key_thoroughfare(out.KeyThoroughfare, nullptr);
  FieldWriter<100> key_town(out.KeyTown, nullptr);

  // The word before the first word of a role whose extraction is EXTRACT
  // loses its comma: its line no longer goes on after it.
  std::array<bool, kMaxAddressWords> drop_comma{};
  // Flags the live word just before the first word of each extracted role, so the trailing comma
  // is dropped from its line.
  auto mark_before = [&](int first, bool extract) {
    if (first == kNoWord || !extract) return;
    const int prev = a.prev_live(first);
    if (prev != kNoWord) drop_comma[static_cast<std::size_t>(prev)] = true;
  };
  mark_before(a.first_thoroughfare, s.extract_thoroughfare == kExtract);
  mark_before(a.county, s.extract_county == kExtract);
  mark_before(a.state, s.extract_state == kExtract);
  mark_before(a.country, s.extract_country == kExtract);

  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i)) continue;
    const char role = written_role(a, i);
    const char line = a.line(i);
    // Excluded words ('x') and words of track 'e' are written nowhere.
    if (role == 'x' || role == 'e') continue;

    const NameWord& r = a.reading(i);
    const std::string_view as_written = a.word(i).text.view();
    // The as-written word is cut to the length of its reading. Whatever follows is the end marks.
    // For example, "LEEDS," read as "LEEDS" leaves "," to go back into the line only.
    const std::string_view bare_written = as_written.substr(0, r.text.size() <= as_written.size() ? r.text.size() : as_written.size());
    std::string_view end_marks = as_written.substr(bare_written.size());
    if (drop_comma[static_cast<std::size_t>(i)] && !end_marks.empty() && end_marks.back() == ',')
      end_marks.remove_suffix(1);

    FixedText<100> field_text;
    char mark = 'F';
    // Capitals for a town word under upper_case_town win first. Then the table's cased form is
    // used, except for continuations. Otherwise the word is written as it was.
    if (role == 'w' && proper && s.upper_case_town != 0) {
      field_text.assign(bare_written);
      to_upper_ascii(field_text.chars, field_text.size());
      mark = 'T';
    } else if (proper && !r.cased.empty() && a.track(i) != '>') {
      field_text.assign(r.cased.view());
      mark = 'T';
    } else {
      field_text.assign(bare_written);
    }
    // Sized for a 100-character field text plus end marks, capped at 200.
    char line_buffer[201];
    std::size_t ln = 0;
    for (char c : field_text.view()) line_buffer[ln++] = c;
    for (char c : end_marks)
      if (ln < 200) line_buffer[ln++] = c;
    const std::string_view line_text{line_buffer, ln};
    // The state's code goes to State only; its line keeps the word.
    if (role == 's' && s.abbreviate_state != 0 && !trim_right(r.code.view()).empty()) {
      field_text.assign(trim_right(r.code.view()));
    }
    // Passed to the premise and line writers so that a range such as "12-14" is joined without
    // blanks.
    const bool range = a.in_range[static_cast<std::size_t>(i)];
    const bool continuation = a.track(i) == '>';
    (void)continuation;

    bool moved_out = false;
    switch (role) {
      case 't':
      case 'a':
        // A given Thoroughfare is skipped here and copied from the input at the end.
        if (s.extract_thoroughfare != kLeave && !given.thoroughfare) thoroughfare.append(field_text.view(), mark, false, false);
        moved_out = s.extract_thoroughfare == kExtract;
        break;
      case 'b': locality.append(field_text.view(), mark, false, false); break;
      case 'h': house.append(field_text.view(), mark, false, false); break;
      case 'w':
        if (s.extract_town != kLeave && !given.post_town) town.append(field_text.view(), mark, false, false);
        town_line.append(field_text.view(), mark, false, false);
        moved_out = s.extract_town == kExtract;
        break;
      case 'c':
        // County is not filled for a foreign address, but the word still leaves its line under
        // EXTRACT.
        if (s.extract_county != kLeave && !given.county && !a.foreign) county.append(field_text.view(), mark, false, false);
        moved_out = s.extract_county == kExtract;
        break;
      case 's':
        if (s.extract_state != kLeave && !given.state) state.append(field_text.view(), mark, false, false);
        moved_out = s.extract_state == kExtract;
        break;
      case 'o':
      case 'q':
        // Words on line 'c' come from the Country field itself. They are written below as that
        // field's own line rather than as an extracted country.
        if (s.extract_country != kLeave && !given.country && line != 'c')
          country.append(field_text.view(), mark, false, false);
        moved_out = s.extract_country == kExtract && line != 'c';
        break;
      case 'p':
        if (s.extract_premise != kLeave && line != 'p') premise.append(field_text.view(), mark, range, false);
        moved_out = s.extract_premise == kExtract && line != 'p';
        break;
      case 'f':
        if (line != 'f') flat.append(field_text.view(), mark, false, false);
        break;
      case 'z': moved_out = s.extract_zip == kExtract; break;
      default: break;
    }
    // Moved-out words and words marked kNotKept go into no line. Any other word returns to its
    // line writer, or to the field it came from.
    if (moved_out || a.word(i).kept == kNotKept) continue;
    if (line >= '1' && line <= '9') lines[static_cast<std::size_t>(line - '1')].append(line_text, mark, range, false);
    else if (line == 'p') premise.append(field_text.view(), mark, range, false);
    else if (line == 'f') flat.append(field_text.view(), mark, false, false);
    else if (line == 'c') country.append(field_text.view(), mark, false, false);
  }

  // Key texts, upper-cased, from the words without their end marks.
  for (int i = 0; i < a.count(); ++i) {
    if (!a.live(i)) continue;
    const char role = written_role(a, i);
    FixedText<100> upper;
    // Key texts are built from the bare word, without end marks.
    upper.assign(a.bare(i));
    if (role == 'w') key_town.append(upper.view(), 'F', false, false);
    // Only thoroughfare words ('t') reach KeyThoroughfare, and a lone hyphen is skipped.
    if (role != 't' || upper.view() == "-") continue;
    if (upper.size() >= 2) {
      key_thoroughfare.append(upper.view(), 'F', false, false);
    } else if (out.KeyThoroughfare.empty()) {
      const int next = a.next_live(i);
      if (next == kNoWord || written_role(a, next) != 't') key_thoroughfare.append(upper.view(), 'F', false, false);
    }
  }

  // Given fields overwrite whatever the word loop wrote into them.
  if (given.thoroughfare) out.Thoroughfare.assign(input.Thoroughfare.view());
  if (given.post_town) out.PostTown.assign(input.PostTown.view());
  if (given.county) out.County.assign(input.County.view());
  if (given.state) out.State.assign(input.State.view());
  // With no town words, TownLine falls back to the locality.
  if (out.TownLine.empty()) out.TownLine.assign(out.Locality.view());
}

}  // namespace lorvex

#include "object/working_copy_codec.h"

#include <cstring>
#include <type_traits>

#include "lorvexactivex.h"
#include "refdata/byte_hash.h"

namespace lorvex {

namespace {

constexpr std::uint64_t kCheckSeed = 0x4c6f727665785743ULL;
constexpr std::uint64_t kSettingsSeed = 0x47656e6572617465ULL;

// Every field Compare reads, with its tag, in ascending tag order: `text`
// for a text field, `character` for a single character with the value that
// counts as blank. Tags are never reused: a field Compare stops reading
// keeps its number unused, a new one takes the next.
template <class Working, class Text, class Character>
constexpr void for_each_saved_field(Working& w, Text&& text, Character&& character) {
  auto& f = w.Fields;
  auto& a = f.Address;
  auto& o = w.Out;
  text(1, f.Prefix.text);
  text(2, f.Forenames.text);
  text(3, f.Surname.text);
  text(4, f.Suffix.text);
  character(5, f.SecondForenames.text.chars[0], '\0');  // the second person's initial is all Compare reads of it
  text(6, f.Company.text);
  text(7, f.JobTitle.text);
  text(8, f.Department.text);
  text(9, a.Premise.text);
  for (std::uint8_t i = 0; i < kAddressLines; ++i) text(static_cast<std::uint8_t>(10 + i), a.Address[i].text);
  text(19, a.PostTown);
  text(20, a.County);
  text(21, a.Country.text);
  text(22, f.Post.Postcode.text);
  text(23, f.Post.PostOut.text);
  text(24, f.Post.PostIn.text);
  text(25, f.Zip.Zipcode.text);
  text(26, f.Telephone.Number);
  text(27, f.Telephone.AreaCode);
  text(28, f.Telephone.LocalCode);
  text(29, f.Fax.Number);
  text(30, o.NAME_field);
  text(31, o.COY_NAME);
  text(32, o.COMPANYKEY);
  text(33, o.MAILSORTSELECTIONCODE);
  character(34, o.RESIDUECODE, '9');
  character(35, o.SEX, ' ');
  text(36, o.UNIQUEREFERENCE);
  text(37, o.DATAFLAG);
}

template <class Field>
constexpr std::size_t width_of() {
  return std::remove_cvref_t<Field>::kCapacity;
}

// Copies a text of a field of width N in words: the fields are a few
// characters long as a rule, too short for a block copy to pay its start.
// Reads and writes only [0, n); n <= N.
template <std::size_t N>
void copy_text(void* to, const void* from, std::size_t n) {
  auto* d = static_cast<unsigned char*>(to);
  const auto* s = static_cast<const unsigned char*>(from);
  if (n > N) n = N;  // never so; it tells the compiler the bound
  if constexpr (N >= 8) {
    if (n >= 8) {
      std::size_t k = 0;
      for (; k + 8 <= n; k += 8) std::memcpy(d + k, s + k, 8);
      if (k < n) std::memcpy(d + n - 8, s + n - 8, 8);
      return;
    }
  }
  if constexpr (N >= 4) {
    if (n >= 4) {
      std::memcpy(d, s, 4);
      std::memcpy(d + n - 4, s + n - 4, 4);
      return;
    }
  }
  for (std::size_t k = 0; k < n; ++k) d[k] = s[k];
}

void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::uint8_t* p) {
  std::uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p[i]) << (8 * i);
  return v;
}

std::uint32_t check_of(const std::uint8_t* bytes, std::size_t length) {
  return fold32(hash_bytes64(bytes, length, kCheckSeed));
}

// The settings as a flat list of values, in declaration order.
struct SettingsWriter {
  std::uint8_t bytes[256];
  std::size_t n = 0;
  void number(std::int32_t v, int width) {
    for (int i = 0; i < width; ++i) bytes[n++] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
  }
};

// Every saved field at its width.
constexpr std::size_t max_bytes() {
  std::size_t n = kWorkingCopyHeaderBytes + kWorkingCopyCheckBytes;
  const WorkingCopy widths{};  // only the fields' types count
  for_each_saved_field(
      widths, [&n](std::uint8_t, const auto& field) { n += 2 + width_of<decltype(field)>(); },
      [&n](std::uint8_t, const char&, char) { n += 2; });
  return n;
}

constexpr std::size_t kMaxBytes = max_bytes();
static_assert(kMaxBytes == kWorkingCopyMaxBytes, "kWorkingCopyMaxBytes (lorvexactivex.h) must be the longest string");
// Every length fits its byte.
static_assert(FixedText<100>::kCapacity < 256);

}  // namespace

// A new generation setting must join the identity below (or be shown not to
// change what Generate makes); this fails when the record grows.
static_assert(sizeof(GenerationSettings) == 172, "a generation setting was added: add it to the identity");

std::uint32_t generation_settings_identity(const GenerationSettings& s) {
  SettingsWriter w;
  for (std::int16_t v : {s.phonetic_type, s.matching_type, s.nationality_of_data}) w.number(v, 2);
  w.number(static_cast<unsigned char>(s.name_delimiter), 1);
  for (std::int16_t v : {s.extract_postcode, s.extract_premise, s.extract_thoroughfare, s.extract_town,
                         s.extract_county, s.extract_state, s.extract_zip, s.extract_country})
    w.number(v, 2);
  const std::string_view salutation = s.default_salutation.view();
  w.number(static_cast<std::int32_t>(salutation.size()), 1);
  std::memcpy(w.bytes + w.n, salutation.data(), salutation.size());
  w.n += salutation.size();
  // household_matching is left out: Generate never reads it.
  for (std::int16_t v : {s.use_equiv_name, s.premise_first, s.fast_address, s.proper_address, s.scan_name_for_prefix,
                         s.names_contain_vowels, s.mac_name_treatment, s.extract_company, s.extract_jobtitle,
                         s.scan_addresses, s.default_thoroughfare, s.contact_fullname, s.generate_contact,
                         s.consider_casing, s.upper_case_town, s.abbreviate_state, s.JoinMarriedPrefixes,
                         s.DropExcludedWords})
    w.number(v, 2);
  w.number(s.reference_counter, 4);
  w.number(s.reference_width, 2);
  return fold32(hash_bytes64(w.bytes, w.n, kSettingsSeed));
}

std::size_t working_copy_max_bytes() { return kMaxBytes; }

std::size_t saved_working_copy_size(const WorkingCopy& working) {
  std::size_t n = kWorkingCopyHeaderBytes + kWorkingCopyCheckBytes;
  for_each_saved_field(
      working,
      [&n](std::uint8_t, const auto& field) {
        const std::size_t length = field.size();
        if (length) n += 2 + length;
      },
      [&n](std::uint8_t, const char& c, char blank) {
        if (c != blank) n += 2;
      });
  return n;
}

std::size_t save_working_copy(const WorkingCopy& working, WorkingCopyIdentity identity, std::uint8_t* out,
                              std::size_t capacity) {
  // A buffer of the largest size needs no measuring first.
  if (capacity < working_copy_max_bytes()) {
    const std::size_t needed = saved_working_copy_size(working);
    if (needed > capacity) return needed;
  }
  std::uint8_t* p = out + kWorkingCopyHeaderBytes;
  for_each_saved_field(
      working,
      [&p](std::uint8_t tag, const auto& field) {
        const std::size_t length = field.size();
        if (!length) return;
        p[0] = tag;
        p[1] = static_cast<std::uint8_t>(length);
        copy_text<width_of<decltype(field)>()>(p + 2, field.chars, length);
        p += 2 + length;
      },
      [&p](std::uint8_t tag, const char& c, char blank) {
        if (c == blank) return;
        p[0] = tag;
        p[1] = static_cast<std::uint8_t>(c);
        p += 2;
      });
  const std::size_t length = static_cast<std::size_t>(p - out) + kWorkingCopyCheckBytes;
  seal_working_copy(out, length, identity);
  return length;
}

void seal_working_copy(std::uint8_t* bytes, std::size_t length, WorkingCopyIdentity identity) {
  bytes[0] = kWorkingCopyFormat;
  put32(bytes + 1, identity.reference);
  put32(bytes + 5, identity.settings);
  const std::size_t body = length - kWorkingCopyCheckBytes;
  put32(bytes + body, check_of(bytes, body));
}

RestoreOutcome restore_working_copy(const std::uint8_t* bytes, std::size_t length, WorkingCopyIdentity identity,
                                    WorkingCopy& working) {
  if (length == 0) return RestoreOutcome::kEmpty;
  if (bytes[0] != kWorkingCopyFormat) return RestoreOutcome::kOtherVersion;
  if (length < kWorkingCopyHeaderBytes + kWorkingCopyCheckBytes) return RestoreOutcome::kCutOff;
  const std::size_t body = length - kWorkingCopyCheckBytes;
  if (get32(bytes + body) != check_of(bytes, body)) return RestoreOutcome::kDamaged;
  if (get32(bytes + 1) != identity.reference) return RestoreOutcome::kOtherReferenceData;
  if (get32(bytes + 5) != identity.settings) return RestoreOutcome::kOtherSettings;

  // First every field's form, against the field it names and the end.
  const std::uint8_t* const end = bytes + body;
  const std::uint8_t* p = bytes + kWorkingCopyHeaderBytes;
  bool good = true;
  const WorkingCopy& fields = working;  // only the fields' types are used here
  for_each_saved_field(
      fields,
      [&](std::uint8_t tag, const auto& field) {
        if (!good || p == end || p[0] != tag) return;
        const std::size_t room = static_cast<std::size_t>(end - p);
        const std::size_t n = room >= 2 ? p[1] : 0;
        if (n == 0 || n > width_of<decltype(field)>() || n > room - 2) {
          good = false;
          return;
        }
        for (std::size_t k = 0; k < n; ++k) good = good && p[2 + k] != 0;
        p += 2 + n;
      },
      [&](std::uint8_t tag, const char&, char blank_value) {
        if (!good || p == end || p[0] != tag) return;
        if (end - p < 2 || static_cast<char>(p[1]) == blank_value) {
          good = false;
          return;
        }
        p += 2;
      });
  if (!good || p != end) return RestoreOutcome::kDamaged;

  // Then the copy: the blank one with the saved fields put back.
  blank_in_place(working);
  p = bytes + kWorkingCopyHeaderBytes;
  for_each_saved_field(
      working,
      [&p, end](std::uint8_t tag, auto& field) {
        if (p == end || p[0] != tag) return;
        const std::size_t n = p[1];
        copy_text<width_of<decltype(field)>()>(field.chars, p + 2, n);
        field.chars[n] = '\0';
        p += 2 + n;
      },
      [&p, end](std::uint8_t tag, char& c, char) {
        if (p == end || p[0] != tag) return;
        c = static_cast<char>(p[1]);
        p += 2;
      });
  return RestoreOutcome::kRestored;
}

std::string_view restore_refusal_message(RestoreOutcome outcome) {
  switch (outcome) {
    case RestoreOutcome::kRestored: return {};
    case RestoreOutcome::kEmpty: return "No saved record was passed: the string is empty";
    case RestoreOutcome::kCutOff: return "The saved record is cut off: it is too short to be one";
    case RestoreOutcome::kOtherVersion:
      return "The saved record was made by another version of the engine; generate the record again";
    case RestoreOutcome::kDamaged: return "The saved record is damaged or cut off; generate the record again";
    case RestoreOutcome::kOtherReferenceData:
      return "The saved record was made with other reference data than this object was initialised with; "
             "generate the record again";
    case RestoreOutcome::kOtherSettings:
      return "The saved record was made with other settings: a setting that changes what Generate makes has "
             "changed since; generate the record again";
  }
  return {};
}

}  // namespace lorvex

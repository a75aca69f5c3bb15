// The engine record: one name-and-address record in fixed-width fields.
//
// Each of the object's two record slots holds an InputCopy (the fields
// exactly as the host put them) and a WorkingCopy (what every property get
// reads; Generate rebuilds it from the input copy). Both copies share the
// layout of RecordFields, everything up to Department; the working copy then
// carries the output fields.
//
// Every type here is a flat, trivially copyable block: no pointers, no heap.
// The blank copies are built once (blank_input_copy, blank_working_copy) and
// the wipe operations are single block copies of them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "object/fixed_text.h"

namespace lorvex {

using Flag16 = std::int16_t;

inline constexpr int kNameWordPositionLists = 4;
inline constexpr int kNameWordPositions = 25;
inline constexpr int kAddressLines = 9;

// The address lines and the separately given address elements, with the
// working fields of the address analyser.
struct AddressBlock {
  GivenText<9> FlatNumber;  // no property; filled by the address analyser
  GivenText<9> Premise;
  GivenText<100> Address[kAddressLines];  // Address1 ... Address9
  GivenText<100> Country;
  FixedText<100> Thoroughfare;
  FixedText<100> PostTown;
  FixedText<100> County;
  FixedText<100> State;
  FixedText<9> AddressLineCodes;  // one character per address line; blank is nine hyphens
  FixedText<100> HouseName;
  FixedText<100> Locality;
};

struct PostcodeBlock {
  GivenText<100> Postcode;
  GivenText<4> PostOut;
  GivenText<3> PostIn;
  FixedText<3> Sector;  // digits after an outward code that do not make an inward code
};

struct ZipBlock {
  GivenText<100> Zipcode;
  FixedText<3> StatePart;
  FixedText<100> ZipText;
  FixedText<5> Zip;
  FixedText<4> Extension;
};

// A telephone or fax number and its parts; one given flag covers the block.
struct PhoneBlock {
  FixedText<31> Number;
  FixedText<9> AreaCode;
  FixedText<19> LocalCode;
  Flag16 given;
};

struct RecordFields {
  GivenText<100> Addressee;
  GivenText<100> Prefix;
  GivenText<100> Suffix;
  GivenText<100> Forenames;
  GivenText<100> Surname;
  GivenText<100> Qualification;
  GivenText<9> Initials;
  // The second person of a joint name, filled by name parsing.
  GivenText<100> SecondPrefix;
  GivenText<100> SecondForenames;
  GivenText<100> SecondSurname;
  GivenText<9> SecondInitials;
  std::int16_t NameWordPositions[kNameWordPositionLists][kNameWordPositions];  // blank: -1
  AddressBlock Address;
  PostcodeBlock Post;
  ZipBlock Zip;
  GivenText<100> Company;
  PhoneBlock Telephone;
  PhoneBlock Fax;
  GivenText<100> JobTitle;
  GivenText<100> Department;
};

// What Generate passes through unchanged from the input copy to the working copy.
struct CarriedFields {
  std::int32_t Number;  // blank: -1
  FixedText<20> Text;
};

struct InputCopy {
  RecordFields Fields;
  FixedText<25> ReferenceIn;  // no property writes it
  FixedText<20> ReferenceText;
  CarriedFields Carried;
};

inline constexpr int kChangedFlags = 9;

// Indexes into WorkingCopy::ChangedFlags.
enum ChangedFlag : int {
  kChangedAny = 0,
  kChangedNames,
  kChangedAddress,
  kChangedCompany,
  kChangedJobTitle,
  kChangedDepartment,
  kChangedSuffixOrQualification,
  kChangedUnused,
  kChangedCompanyToBeCased,
};

struct OutputFields {
  Flag16 ChangedFlags[kChangedFlags];
  FixedText<100> NAME_field;
  FixedText<100> COY_NAME;
  FixedText<20> NAME1;
  FixedText<20> NAME2;
  FixedText<20> NAME3;
  FixedText<40> NAMEKEY;
  FixedText<100> ADDRESSKEY;
  FixedText<40> COMPANYKEY;
  FixedText<25> ForeignCountry;  // the country word of a foreign address
  FixedText<30> MAILSORTSELECTIONCODE;
  char RESIDUECODE;  // blank: '9'
  FixedText<8> ResidueText;
  char SEX;         // blank: ' '
  char NAME2FOUND;  // blank: NUL, which reads as empty
  FixedText<25> UNIQUEREFERENCE;
  FixedText<20> DATAFLAG;
  FixedText<100> CONTACT;
  FixedText<100> SALUTATION;
};

struct WorkingCopy {
  RecordFields Fields;
  OutputFields Out;
  CarriedFields Carried;
};

struct RecordSlot {
  InputCopy Input;
  WorkingCopy Working;
};

static_assert(std::is_trivially_copyable_v<InputCopy> && std::is_trivially_copyable_v<WorkingCopy>,
              "records are wiped and copied as blocks");

// The blank copies: every text empty, every given flag 0, the name word
// positions -1, AddressLineCodes nine hyphens, RESIDUECODE "9", SEX a blank,
// the carried number -1.
InputCopy make_blank_input_copy();
WorkingCopy make_blank_working_copy();

// The same blank copies made in place, byte for byte: the block cleared and
// the few bytes of the blank copy that are not zero written back. Cheaper
// than copying a blank block where a copy is slow (a restore of a saved
// working copy makes both per record).
void blank_in_place(InputCopy& input);
void blank_in_place(WorkingCopy& working);

}  // namespace lorvex

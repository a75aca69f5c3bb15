// The address analyser: the address lines of one record (with the flat
// number, Premise, Thoroughfare, PostTown, County, State and Country given
// beside them) into classified words with roles, the address element
// fields, the rebuilt address lines, the postcode or zip found among them,
// and the foreign-address decision.
//
// How Generate calls it (once per record, after the names and the postcode
// and zip fields have been analysed, when Address1 was supplied and any of
// fast_address off, extract_postcode not LEAVE or proper_address on holds):
//
//   AddressAnalyserInput in{input.Fields.Address};
//   in.postcode_text = input Postcode text as supplied;
//   in.postcode_from_field = the Postcode field (or PostOut/PostIn) gave a
//                            postcode (analyse_postcode_fields returned true
//                            and PostOut is not empty);
//   in.zip_result_exists = Zipcode was given and read as a valid zip;
//   in.handed_over_line = a line name parsing handed over, if any;
//   in.found / in.supplied = what the record already holds / the host gave;
//   AddressResult address{};
//   analyser.analyse(in, settings, tables, postcode_result, address, dispatcher);
//
// Then Generate merges `address` into the working copy's address block
// (FlatNumber, Premise, Address1-9, HouseName, Thoroughfare, Locality,
// PostTown, County, State, Country; ForeignCountry into the output fields)
// only where those are still empty, takes `address.zip` with write_zip()
// when `zip_found` and extract_zip is not LEAVE, writes DATAFLAG "F" at
// position 12 when address.flags[0] is 1, builds ADDRESSKEY from
// KeyThoroughfare and KeyTown, and cases the address fields with the
// markers (case_address_fields in address_casing.h).
//
// The analysis, in order: read and classify the words (address_word_reader.h;
// none: a zero result); the UK postcode among the words when extract_postcode
// is not LEAVE and the postcode fields gave none (postcode_search.h, into
// `postcode`); excluded words ("e" with DropExcludedWords); the scan of the
// first scan_addresses lines (at most 3) with the line classifier in
// once-only mode; the word roles, with kGenerateWordRoles (the address word,
// premise and flat, thoroughfare type, county, state, country and roles by
// position: address_word_roles.h, the rules the address comparison shares);
// the town, the country from initials and the PO box (town_search.h), taking
// the town's code for the mailsort code (mailsort.h take_town_code); the zip
// and the state from the zip for non-UK data; leftover numbers
// (town_search.h) and the default thoroughfare (address_word_roles.h); the foreign
// address rules; the mailsort code trimming (mailsort.h, off by its switch);
// writing the result (address_result_writer.h).
//
// The scan of the first lines: a name, company (extract_company on) or job
// title (extract_jobtitle on) line is offered to the LineDispatcher, which
// analyses it (name parsing, company or job-title analysis) and says
// whether it took it; a line taken has its words dropped ("e") and leaves
// the address. Without a dispatcher the line is taken and left in
// result.scanned for Generate to dispatch (its text is the input line). A
// department line is never taken (its switch is built in off); an address
// line only counts as found.
//
// The UK zip search switch (kUkZipSearchSwitch in zip_search.h) is off: UK
// data get no zip search among the words and the postcode text is not read
// as a zip, because a UK house or unit number read as a zip would make the
// address foreign and drop its postcode parts and mailsort code. A zip from
// the Zipcode field still makes a UK address foreign, unless a home-country
// word was found, and a BFPO postcode is never foreign.
//
// Foreign address: PostOut, PostIn and the mailsort code are emptied
// (residue "G"), Postcode becomes the text as supplied (a zip's text when
// there is none), a postcode moved out of the lines is put back with a role
// from the word before it, town words become locality words, and
// flags[0] is 1.
//
// Ownership and threads: one analyser per engine object, reused for every
// record (it holds its working words, about 25 KB, so that nothing is
// allocated per call); nothing carries over between calls. It belongs to the
// object's thread, as do the tables. analyse() never fails: words it cannot
// place keep the locality role or stay in their lines, and words beyond the
// fiftieth are ignored.
#pragma once

#include <string_view>

#include "address/address_analysis.h"
#include "address/address_result.h"
#include "address/line_classifier.h"
#include "address/postcode_result.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

class ReferenceData;

// Receives a name, company or job-title line found by the scan of the first
// address lines. Returns true when it took the line (it then leaves the
// address). Called on the analyser's thread, during analyse().
class LineDispatcher {
 public:
  virtual ~LineDispatcher() = default;
  virtual bool dispatch_line(LineType type, std::string_view text) noexcept = 0;
};

struct AddressAnalyserInput {
  const AddressBlock& address;      // the input copy's address block
  std::string_view postcode_text{};  // Postcode as supplied
  bool postcode_from_field = false;  // the postcode fields gave a postcode
  bool zip_result_exists = false;    // Zipcode gave a valid zip
  std::string_view handed_over_line{};
  FoundElements found{};
  SuppliedFields supplied{};
};

class AddressAnalyser {
 public:
  // Requires: `result` is fresh ({}); `postcode` is Generate's postcode
  // result after the Postcode field was analysed. Returns result.flags[0]
  // (1 for a foreign address).
  int analyse(const AddressAnalyserInput& input, const GenerationSettings& settings, ReferenceData& tables,
              PostcodeResult& postcode, AddressResult& result, LineDispatcher* dispatcher = nullptr) noexcept;

  // The words with their final tracks, for tests and diagnostics.
  const AddressAnalysis& analysis() const noexcept { return a_; }

 private:
  void scan_first_lines(const AddressAnalyserInput& input, const GenerationSettings& settings, AddressResult& result,
                        LineDispatcher* dispatcher) noexcept;

  AddressAnalysis a_;
};

}  // namespace lorvex

// Generate: the raw fields of one record slot into its normalised fields and
// match keys.
//
// generate_record(input, working, settings, tables, presence) rebuilds the
// working copy from the input copy in a fixed order:
//   presence flags; the blank working copy (the caller wipes it); names
//   (the addressee parse, then the parts parse when Surname was supplied);
//   the postcode and zip fields; the address lines; company, job title and
//   department; the merge of the analysers' results (a result fills a field
//   only where it is still empty); telephone and fax splitting; the address
//   key and mailsort code; proper casing; NAME_field, the name codes and
//   NAMEKEY; DATAFLAG; UNIQUEREFERENCE; salutation and contact; the carried
//   fields.
//
// Requires: `working` is the blank working copy. Runs on the object's
// thread; nothing is allocated; the tables' read buffers change.
#pragma once

#include "address/address_analyser.h"
#include "address/line_classifier.h"
#include "names/name_block.h"
#include "names/name_parser.h"
#include "object/engine_record.h"
#include "object/settings.h"

namespace lorvex {

class ReferenceData;

// Set by Generate from the input copy: which fields the host supplied.
struct PresenceFlags {
  bool name = false;        // Addressee or Surname not empty
  bool company = false;
  bool job_title = false;
  bool department = false;
  bool state = false;
};

PresenceFlags presence_of(const InputCopy& input);

// The last addressee parse, by the bytes of the name block it began from.
// A host often generates a record twice from the same name (an import
// generates the source's record, then the stored row it wrote), and the
// parse depends on nothing but the block, the settings, the supplied fields
// and the reference tables; so a parse that begins from the same bytes
// under the same settings takes the kept result. The owner forgets it when
// the reference tables change.
struct KeptAddresseeParse {
  bool used = false;
  NameBlock before;
  GenerationSettings settings;
  SuppliedFields supplied;
  NameBlock after;
  NameLineClass result = NameLineClass::kName;
};

// What Generate reuses from record to record so that nothing is allocated
// per call: the address analyser's working words, and the last addressee
// parse. Owned by the engine object.
struct GenerateWorkspace {
  AddressAnalyser address;
  KeptAddresseeParse addressee;
  // When the reference tables change.
  void forget() { addressee.used = false; }
};

void generate_record(const InputCopy& input, WorkingCopy& working, const GenerationSettings& settings,
                     ReferenceData& tables, PresenceFlags& presence, GenerateWorkspace& workspace);

}  // namespace lorvex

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

// What Generate reuses from record to record so that nothing is allocated
// per call: the address analyser's working words. Owned by the engine
// object; nothing in it carries over between records.
struct GenerateWorkspace {
  AddressAnalyser address;
};

void generate_record(const InputCopy& input, WorkingCopy& working, const GenerationSettings& settings,
                     ReferenceData& tables, PresenceFlags& presence, GenerateWorkspace& workspace);

}  // namespace lorvex

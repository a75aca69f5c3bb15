// Generate end to end on realistic UK and US records with the generated
// reference data (bin/DATUK and bin/DATUS): every readable field of the
// working copy is checked, field by field, against the values worked out for
// each record. A field a record does not list must read back empty.
//
// Notes on values that are easy to misread:
// - Telephone numbers are split by the length of the cleaned number and the
//   place of its first blank, whatever the nationality: "(217) 555-0123" is
//   twelve characters with the first blank at 3, so its area code is two
//   digits long.
// - ADDRESSKEY is the code of the key thoroughfare padded to four, then the
//   code of the key town; four blanks stand for an empty part (foreign
//   addresses, a town given in PostTown).
// - Words in capitals without a cased form in NAMES.DAT are capitalised
//   ("PO" becomes "Po").
// Skipped when the data folders have not been generated.
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "object/field_properties.h"
#include "object/object_test_util.h"
#include "support/counting_allocator.h"

namespace lorvex {
namespace {

using namespace lorvex::testing;

using Field = std::pair<const char*, const char*>;

// One end-to-end case for check. The settings are each read back with get before being put and are
// put back after the field comparison, so a record's options do not leak into the records after it
// on the same object. The expected list is exhaustive: any text property it leaves out must read
// back as empty.
struct GoldenRecord {
  const char* what;
  std::vector<Field> puts;      // in this order, after WipeInputFields
  // A value whose whole text parses as a 32-bit integer, such as "1", is put as a number; anything
  // else, such as "EXTRACT" or "COPY", is put as text.
  std::vector<Field> settings;  // put before Generate, restored after it
  // Every name must be the name of a text field property. A name that matches none, such as a
  // misspelt one, is caught by the count check in check rather than being silently ignored.
  std::vector<Field> expected;  // every non-empty field of the working copy
};

// UK cases, run in order on one object, and run again in reverse by
// NothingOfARecordCarriesIntoTheNext, so no record may rely on what its predecessor left behind.
// The expected values show the rules from the header at work. "0121 444 1234" gives TelAreaCode
// "012" and TelLocalCode "14441234", while "01328 878123" gets no area code and all eleven digits
// as the local code. ADDRESSKEY "hy  bymyNym" is "hy" padded to four, then the Birmingham code. A
// foreign address ends in four blanks, and "ls62ab" comes back as "LS6 2AB".
const GoldenRecord kUkRecords[] = {
    {"a person with a title, a locality line and a 13-character telephone number",
     {{"Addressee", "Mr John Smith"}, {"Address1", "12 High Street"}, {"Address2", "Moseley"},
      {"Address3", "Birmingham"}, {"Postcode", "B14 7JZ"}, {"TelephoneNumber", "0121 444 1234"}},
     {},
     {{"Addressee", "Mr John Smith"}, {"Prefix", "Mr"}, {"Forenames", "John"}, {"Surname", "Smith"},
      {"Address1", "12 High Street"}, {"Address2", "Moseley"}, {"Address3", "Birmingham"},
      {"TelephoneNumber", "0121 444 1234"}, {"TelAreaCode", "012"}, {"TelLocalCode", "14441234"},
      {"Postcode", "B14 7JZ"}, {"PostOut", "B14"}, {"PostIn", "7JZ"}, {"NAME_field", "SMITH,JOHN,"},
      {"NAME1", "smyT"}, {"NAME2", "jym"}, {"NAMEKEY", "smyTJ"}, {"ADDRESSKEY", "hy  bymyNym"},
      {"MAILSORTSELECTIONCODE", "11L00"}, {"SEX", "M"}, {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGJ   NI     "}, {"CONTACT", "Mr J Smith"},
      {"SALUTATION", "Dear Mr Smith"}}},
    {"capitals, a flat line, a postcode without its blank, a 12-character number",
     {{"Addressee", "MRS M JONES"}, {"Address1", "Flat 3"}, {"Address2", "45 Park Road"},
      {"Address3", "Leeds"}, {"Postcode", "ls62ab"}, {"TelephoneNumber", "0113 2759900"}},
     {},
     {{"Addressee", "MRS M JONES"}, {"Prefix", "Mrs"}, {"Initials", "M"}, {"Surname", "Jones"},
      {"Address1", "Flat 3"}, {"Address2", "45 Park Road"}, {"Address3", "Leeds"},
      {"TelephoneNumber", "0113 2759900"}, {"TelAreaCode", "011"}, {"TelLocalCode", "32759900"},
      {"Postcode", "LS6 2AB"}, {"PostOut", "LS6"}, {"PostIn", "2AB"}, {"NAME_field", "JONES,M,"},
      {"NAME1", "jym"}, {"NAME2", "m"}, {"NAMEKEY", "jymM"}, {"ADDRESSKEY", "pyk lyt"},
      {"MAILSORTSELECTIONCODE", "27S00"}, {"SEX", "F"}, {"RESIDUECODE", "2"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PG    NI     "}, {"CONTACT", "Mrs M Jones"}, {"SALUTATION", "Dear Mrs Jones"}}},
    {"a town and county on one line, the comma kept by the casing",
     {{"Addressee", "Ms Helen Clarke"}, {"Address1", "8 Station Road"},
      {"Address2", "Leeds, West Yorkshire"}, {"Postcode", "LS1 4AP"}},
     {},
     {{"Addressee", "Ms Helen Clarke"}, {"Prefix", "Ms"}, {"Forenames", "Helen"}, {"Surname", "Clarke"},
      {"Address1", "8 Station Road"}, {"Address2", "Leeds, West Yorkshire"}, {"Postcode", "LS1 4AP"},
      {"PostOut", "LS1"}, {"PostIn", "4AP"}, {"NAME_field", "CLARKE,HELEN,"}, {"NAME1", "klyk"},
      {"NAME2", "hylym"}, {"NAMEKEY", "klykH"}, {"ADDRESSKEY", "stytyymlyt"},
      {"MAILSORTSELECTIONCODE", "27N00"}, {"SEX", "F"}, {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGH   NI     "}, {"CONTACT", "Ms H Clarke"},
      {"SALUTATION", "Dear Ms Clarke"}}},
    {"a doctor with a double-barrelled surname and a qualification, a house name",
     {{"Addressee", "Dr. Jane A. Doe-Jones PhD"}, {"Address1", "The Old Rectory"},
      {"Address2", "Church Lane"}, {"Address3", "Little Snoring"}, {"Address4", "Fakenham"},
      {"Postcode", "NR21 0HX"}, {"TelephoneNumber", "01328 878123"}},
     {},
     {{"Addressee", "Dr. Jane A. Doe-Jones PhD"}, {"Prefix", "Dr"}, {"Forenames", "Jane"}, {"Initials", "A"},
      {"Surname", "Doe-Jones"}, {"Qualification", "PhD"}, {"Address1", "Old Rectory"},
      {"Address2", "Church Lane"}, {"Address3", "Little Snoring"}, {"Address4", "Fakenham"},
      {"TelephoneNumber", "01328 878123"}, {"TelLocalCode", "01328878123"}, {"Postcode", "NR21 0HX"},
      {"PostOut", "NR21"}, {"PostIn", "0HX"}, {"NAME_field", "DOE-JONES,JANE,A"}, {"NAME1", "dyjym"},
      {"NAME2", "jym"}, {"NAME3", "a"}, {"NAMEKEY", "dyjymJ"}, {"ADDRESSKEY", "Fyj fykmym"},
      {"MAILSORTSELECTIONCODE", "2GO00"}, {"SEX", "F"}, {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGJ   NI     "}, {"CONTACT", "Dr J A Doe-Jones"},
      {"SALUTATION", "Dear Dr Doe-Jones"}}},
    {"a joint title with one surname",
     {{"Addressee", "Mr & Mrs J Smith"}, {"Address1", "7 Argyle Street"}, {"Address2", "Glasgow"},
      {"Postcode", "G2 8AD"}, {"TelephoneNumber", "020 7946 0000"}},
     {},
     {{"Addressee", "Mr & Mrs J Smith"}, {"Prefix", "Mr & Mrs"}, {"Initials", "J"}, {"Surname", "Smith"},
      {"Address1", "7 Argyle Street"}, {"Address2", "Glasgow"}, {"TelephoneNumber", "020 7946 0000"},
      {"TelAreaCode", "020"}, {"TelLocalCode", "79460000"}, {"Postcode", "G2 8AD"}, {"PostOut", "G2"},
      {"PostIn", "8AD"}, {"NAME_field", "SMITH,J,"}, {"NAME1", "smyT"}, {"NAME2", "j"}, {"NAMEKEY", "smyTJ"},
      {"ADDRESSKEY", "Rjylglysgy"}, {"MAILSORTSELECTIONCODE", "1QQ00"}, {"SEX", "M"}, {"RESIDUECODE", "2"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PG  F NI     "}, {"CONTACT", "Mr & Mrs J Smith"},
      {"SALUTATION", "Dear Mr & Mrs Smith"}}},
    {"two forenames and one surname, the postcode found in the lines",
     {{"Addressee", "John & Mary Smith"}, {"Address1", "22 Victoria Avenue"}, {"Address2", "Clifton"},
      {"Address3", "Bristol BS8 1TH"}, {"TelephoneNumber", "07700 900123"}},
     {},
     {{"Addressee", "John & Mary Smith"}, {"Prefix", "Mr"}, {"Forenames", "John"}, {"Surname", "Smith"},
      {"Address1", "22 Victoria Avenue"}, {"Address2", "Clifton"}, {"Address3", "Bristol"},
      {"TelephoneNumber", "07700 900123"}, {"TelLocalCode", "07700900123"}, {"Postcode", "BS8 1TH"},
      {"PostOut", "BS8"}, {"PostIn", "1TH"}, {"NAME_field", "SMITH,JOHN,,&,SMITH,MARY,"}, {"NAME1", "smyT"},
      {"NAME2", "jym"}, {"NAMEKEY", "smyTJ"}, {"ADDRESSKEY", "vyktyryybrystyl"},
      {"MAILSORTSELECTIONCODE", "17L00"}, {"SEX", "M"}, {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "     E PGJ F NI     "},
      {"CONTACT", "Mr J & Mrs M Smith"}, {"SALUTATION", "Dear Mr & Mrs Smith"}}},
    {"a Mac surname in two words, a flat and premise on one line, elements copied and extracted",
     {{"Addressee", "Ronald Mac Donald"}, {"Address1", "Flat 2, 14 Queen Street"}, {"Address2", "Edinburgh"},
      {"Postcode", "EH2 1JX"}, {"TelephoneNumber", "2759900"}},
     {{"extract_premise", "COPY"}, {"extract_thoroughfare", "EXTRACT"}, {"extract_town", "EXTRACT"}},
     {{"Addressee", "Ronald Mac Donald"}, {"Prefix", "Mr"}, {"Forenames", "Ronald"},
      {"Surname", "Mac Donald"}, {"Address1", "Flat 2, 14"}, {"TelephoneNumber", "2759900"},
      {"TelLocalCode", "2759900"}, {"Postcode", "EH2 1JX"}, {"PostOut", "EH2"}, {"PostIn", "1JX"},
      {"NAME_field", "MACDONALD,RONALD,"}, {"NAME1", "myktymylt"}, {"NAME2", "rymylt"},
      {"NAMEKEY", "myktyR"}, {"ADDRESSKEY", "kwymetymbyg"}, {"MAILSORTSELECTIONCODE", "1N200"}, {"SEX", "M"},
      {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PGR   NIC X  "}, {"CONTACT", "Mr R Mac Donald"},
      {"SALUTATION", "Dear Mr Mac Donald"}, {"Premise", "14"}, {"PostTown", "Edinburgh"},
      {"Thoroughfare", "Queen Street"}}},
    {"a company with a job title, an extension and a fax number",
     {{"Address1", "Unit 4 Trade Park"}, {"Address2", "Reading"}, {"Postcode", "RG1 5AQ"},
      {"Company", "Acme Widgets Ltd"}, {"JobTitle", "Sales Director"},
      {"TelephoneNumber", "0118 958 1111 ext 204"}, {"FaxNumber", "0118 958 1112"}},
     {},
     {{"Address1", "Unit 4 Trade Park"}, {"Address2", "Reading"}, {"Company", "Acme Widgets Ltd"},
      {"JobTitle", "Sales Director"}, {"TelephoneNumber", "0118 958 1111 ext 204"},
      {"FaxNumber", "0118 958 1112"}, {"TelAreaCode", "011"}, {"TelLocalCode", "89581111"},
      {"FaxAreaCode", "011"}, {"FaxLocalCode", "89581112"}, {"Postcode", "RG1 5AQ"}, {"PostOut", "RG1"},
      {"PostIn", "5AQ"}, {"ADDRESSKEY", "trytrytyN"}, {"COMPANYKEY", "akmwyjyt"},
      {"MAILSORTSELECTIONCODE", "2P200"}, {"SEX", " "}, {"RESIDUECODE", "2"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "        S    NI     "}, {"SALUTATION", "Dear Customer"}, {"COY_NAME", "ACME,WIDGETS,"}}},
    {"business matching on a company of initials",
     {{"Address1", "PO Box 99"}, {"Address2", "Hull"}, {"Postcode", "HU1 2AA"}, {"Company", "A.B.C. Ltd"}},
     {{"matching_type", "BUSINESS"}},
     {{"Address1", "Po Box 99"}, {"Address2", "Hull"}, {"Company", "A.B.C. Ltd"}, {"Postcode", "HU1 2AA"},
      {"PostOut", "HU1"}, {"PostIn", "2AA"}, {"NAME1", "ABC "}, {"NAMEKEY", "ABC "},
      {"ADDRESSKEY", "pybykshyl"}, {"COMPANYKEY", "ABC "}, {"MAILSORTSELECTIONCODE", "1W700"}, {"SEX", " "},
      {"RESIDUECODE", "2"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "  1     S    NB     "},
      {"SALUTATION", "Dear Customer"}, {"COY_NAME", "ABC,,"}}},
    {"a foreign address in a UK file",
     {{"Addressee", "Mr Pierre Dupont"}, {"Address1", "12 Rue de Rivoli"}, {"Address2", "75001 Paris"},
      {"Address3", "France"}},
     {},
     {{"Addressee", "Mr Pierre Dupont"}, {"Prefix", "Mr"}, {"Forenames", "Pierre"}, {"Surname", "Dupont"},
      {"Address1", "12 Rue de Rivoli"}, {"Address2", "75001 Paris"}, {"Address3", "France"},
      {"NAME_field", "DUPONT,PIERRE,"}, {"NAME1", "dypymt"}, {"NAME2", "pyr"}, {"NAMEKEY", "dypymP"},
      {"ADDRESSKEY", "rydryvyly    "}, {"SEX", "M"}, {"RESIDUECODE", "G"}, {"NAME2FOUND", "N"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGP  FNI     "}, {"CONTACT", "Mr P Dupont"},
      {"SALUTATION", "Dear Mr Dupont"}}},
    {"a forces address with a BFPO number",
     {{"Addressee", "Sgt A Brown"}, {"Address1", "7 Armoured Brigade"}, {"Postcode", "BFPO 38"}},
     {},
     {{"Addressee", "Sgt A Brown"}, {"Prefix", "Sgt"}, {"Initials", "A"}, {"Surname", "Brown"},
      {"Address1", "7 Armoured Brigade"}, {"Postcode", "BFPO 38"}, {"PostOut", "BFPO"}, {"PostIn", "38"},
      {"NAME_field", "BROWN,A,"}, {"NAME1", "brym"}, {"NAME2", "a"}, {"NAMEKEY", "brymA"},
      {"ADDRESSKEY", "Rmyrytbrygyt    "}, {"MAILSORTSELECTIONCODE", "3B410"}, {"SEX", " "},
      {"RESIDUECODE", "5"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PG    NI     "},
      {"CONTACT", "Sgt A Brown"}, {"SALUTATION", "Dear Sgt Brown"}}},
    {"name parts, a county line and a fax number",
     {{"Prefix", "Ms"}, {"Forenames", "Sarah"}, {"Surname", "O'Brien"}, {"Address1", "3 Church Lane"},
      {"Address2", "Harrogate"}, {"Address3", "North Yorkshire"}, {"Postcode", "HG1 2AB"},
      {"FaxNumber", "01423 500600"}},
     {},
     {{"Prefix", "Ms"}, {"Forenames", "Sarah"}, {"Surname", "O'Brien"}, {"Address1", "3 Church Lane"},
      {"Address2", "Harrogate"}, {"Address3", "North Yorkshire"}, {"FaxNumber", "01423 500600"},
      {"FaxLocalCode", "01423500600"}, {"Postcode", "HG1 2AB"}, {"PostOut", "HG1"}, {"PostIn", "2AB"},
      {"NAME_field", "OBRIEN,SARAH,"}, {"NAME1", "obrym"}, {"NAME2", "syy"}, {"NAMEKEY", "obrymS"},
      {"ADDRESSKEY", "Fyj hyrygyt"}, {"MAILSORTSELECTIONCODE", "1UW00"}, {"SEX", "F"}, {"RESIDUECODE", "2"},
      {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       SGS   NI     "},
      {"CONTACT", "Ms S O'Brien"}, {"SALUTATION", "Dear Ms O'Brien"}}},
    {"an excluded addressee beside an empty Surname column",
     {{"Addressee", "The Occupier"}, {"Surname", ""}, {"Address1", "5 Mill Lane"}, {"Address2", "Cambridge"},
      {"Postcode", "CB2 1RX"}},
     {},
     {{"Addressee", "The Occupier"}, {"Address1", "5 Mill Lane"}, {"Address2", "Cambridge"},
      {"Postcode", "CB2 1RX"}, {"PostOut", "CB2"}, {"PostIn", "1RX"}, {"ADDRESSKEY", "myl kymbryj"},
      {"MAILSORTSELECTIONCODE", "1BM00"}, {"SEX", " "}, {"RESIDUECODE", "2"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "X       S    NI     "}, {"SALUTATION", "Dear Customer"}}},
    {"a knight, and a company line in the address taken out by the scan",
     {{"Addressee", "Sir Paul McCartney"}, {"Address1", "Marks & Spencer plc"},
      {"Address2", "45 Baker Street"}, {"Address3", "London"}, {"Postcode", "W1U 8EW"}},
     {{"scan_addresses", "1"}, {"extract_company", "1"}},
     {{"Addressee", "Sir Paul McCartney"}, {"Prefix", "Sir"}, {"Forenames", "Paul"},
      {"Surname", "McCartney"}, {"Address2", "45 Baker Street"}, {"Address3", "London"},
      {"Company", "Marks & Spencer PLC"}, {"Postcode", "W1U 8EW"}, {"PostOut", "W1U"}, {"PostIn", "8EW"},
      {"NAME_field", "MCCARTNEY,PAUL,"}, {"NAME1", "mykytmy"}, {"NAME2", "pyl"}, {"NAMEKEY", "mykytP"},
      {"ADDRESSKEY", "bykylymtym"}, {"COMPANYKEY", "mykspyms"}, {"MAILSORTSELECTIONCODE", "36G00"},
      {"SEX", "M"}, {"RESIDUECODE", "2"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", " C     PGP   NI     "}, {"CONTACT", "Sir Paul McCartney"},
      {"SALUTATION", "Dear Sir Paul"}, {"COY_NAME", "MARKS,SPENCER,"}}},
};

// US cases, run on the DATUS object with nationality "US". Here a telephone number such as "(217)
// 555-0123" splits into area "217" and local "5550123". The first record's extract settings lift
// "IL" and "62704-1234" out of Address2, leaving "Springfield". RESIDUECODE reads "9" for a US
// address and "G" for the foreign one, and Postcode is filled only for the German record.
const GoldenRecord kUsRecords[] = {
    {"a suffix, a zip with its extension in the lines, state and zip extracted",
     {{"Addressee", "Mr John A Smith Jr"}, {"Address1", "123 Main St"},
      {"Address2", "Springfield IL 62704-1234"}, {"TelephoneNumber", "(217) 555-0123"}},
     {{"extract_zip", "EXTRACT"}, {"extract_state", "EXTRACT"}, {"extract_town", "COPY"}},
     {{"Addressee", "Mr John A Smith Jr"}, {"Prefix", "Mr"}, {"Forenames", "John"}, {"Initials", "A"},
      {"Surname", "Smith"}, {"Suffix", "Jr"}, {"Address1", "123 Main St"}, {"Address2", "Springfield"},
      {"TelephoneNumber", "(217) 555-0123"}, {"TelAreaCode", "217"}, {"TelLocalCode", "5550123"},
      {"Zipcode", "62704-1234"}, {"NAME_field", "SMITH,JOHN,A"}, {"NAME1", "smyT"}, {"NAME2", "jym"},
      {"NAME3", "a"}, {"NAMEKEY", "smyTJ"}, {"ADDRESSKEY", "mym spryNfylt"}, {"SEX", "M"},
      {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PGJ   NI XC  "}, {"CONTACT", "Mr J A Smith"}, {"SALUTATION", "Dear Mr Smith"},
      {"State", "IL"}, {"PostTown", "Springfield"}}},
    {"an apartment and a zip given on its own",
     {{"Addressee", "Ms Mary Johnson"}, {"Address1", "Apt 4B"}, {"Address2", "350 Fifth Avenue"},
      {"Address3", "New York NY"}, {"Zipcode", "10118"}},
     {},
     {{"Addressee", "Ms Mary Johnson"}, {"Prefix", "Ms"}, {"Forenames", "Mary"}, {"Surname", "Johnson"},
      {"Address1", "Apt 4B"}, {"Address2", "350 Fifth Avenue"}, {"Address3", "New York NY"},
      {"Zipcode", "10118"}, {"NAME_field", "JOHNSON,MARY,"}, {"NAME1", "jymsym"}, {"NAME2", "myy"},
      {"NAMEKEY", "jymsyM"}, {"ADDRESSKEY", "fyfTnyJyk"}, {"SEX", "F"}, {"RESIDUECODE", "9"},
      {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGM   NI     "},
      {"CONTACT", "Ms M Johnson"}, {"SALUTATION", "Dear Ms Johnson"}}},
    {"two forenames and one surname",
     {{"Addressee", "Robert & Linda Garcia"}, {"Address1", "1600 Pennsylvania Avenue"},
      {"Address2", "Washington DC 20500"}, {"TelephoneNumber", "202 456 1111"}},
     {},
     {{"Addressee", "Robert & Linda Garcia"}, {"Prefix", "Mr"}, {"Forenames", "Robert"},
      {"Surname", "Garcia"}, {"Address1", "1600 Pennsylvania Avenue"}, {"Address2", "Washington DC 20500"},
      {"TelephoneNumber", "202 456 1111"}, {"TelAreaCode", "202"}, {"TelLocalCode", "4561111"},
      {"NAME_field", "GARCIA,ROBERT,,&,GARCIA,LINDA,"}, {"NAME1", "gysyy"}, {"NAME2", "rybyt"},
      {"NAMEKEY", "gysyyR"}, {"ADDRESSKEY", "pymsylvymyywySyNtym"}, {"SEX", "M"}, {"RESIDUECODE", "9"},
      {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGR F NI     "},
      {"CONTACT", "Mr R & Mrs L Garcia"}, {"SALUTATION", "Dear Mr & Mrs Garcia"}}},
    {"a PO box",
     {{"Addressee", "Dr. James O'Connor MD"}, {"Address1", "PO Box 1234"},
      {"Address2", "Springfield IL 62704"}},
     {},
     {{"Addressee", "Dr. James O'Connor MD"}, {"Prefix", "Dr"}, {"Forenames", "James"},
      {"Surname", "O'Connor"}, {"Qualification", "MD"}, {"Address1", "Po Box 1234"},
      {"Address2", "Springfield IL 62704"}, {"NAME_field", "OCONNOR,JAMES,"}, {"NAME1", "okymy"},
      {"NAME2", "jym"}, {"NAMEKEY", "okymyJ"}, {"ADDRESSKEY", "py  spryNfylt"}, {"SEX", "M"},
      {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PGJ   NI     "}, {"CONTACT", "Dr J O'Connor"}, {"SALUTATION", "Dear Dr O'Connor"}}},
    {"a joint title",
     {{"Addressee", "Mr & Mrs William Taylor"}, {"Address1", "42 Oak Street"},
      {"Address2", "Hartford CT 06103"}, {"TelephoneNumber", "860 555 0142"}},
     {},
     {{"Addressee", "Mr & Mrs William Taylor"}, {"Prefix", "Mr & Mrs"}, {"Forenames", "William"},
      {"Surname", "Taylor"}, {"Address1", "42 Oak Street"}, {"Address2", "Hartford CT 06103"},
      {"TelephoneNumber", "860 555 0142"}, {"TelAreaCode", "860"}, {"TelLocalCode", "5550142"},
      {"NAME_field", "TAYLOR,WILLIAM,"}, {"NAME1", "tyly"}, {"NAME2", "wylyym"}, {"NAMEKEY", "tylyW"},
      {"ADDRESSKEY", "Ok  hytfyt"}, {"SEX", "M"}, {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGW F NI     "}, {"CONTACT", "Mr & Mrs W Taylor"},
      {"SALUTATION", "Dear Mr & Mrs Taylor"}}},
    {"a court and a state that is also a word, the zip after it",
     {{"Addressee", "Mr Tom Baker"}, {"Address1", "42 Oak Ct"}, {"Address2", "Denver CO 80202"}},
     {},
     {{"Addressee", "Mr Tom Baker"}, {"Prefix", "Mr"}, {"Forenames", "Tom"}, {"Surname", "Baker"},
      {"Address1", "42 Oak Ct"}, {"Address2", "Denver CO 80202"}, {"NAME_field", "BAKER,THOMAS,"},
      {"NAME1", "byky"}, {"NAME2", "Tymys"}, {"NAMEKEY", "bykyT"}, {"ADDRESSKEY", "Ok  dymvy"}, {"SEX", "M"},
      {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PGT   NI     "}, {"CONTACT", "Mr T Baker"}, {"SALUTATION", "Dear Mr Baker"}}},
    {"a company with a job title and a department",
     {{"Address1", "500 Industrial Blvd"}, {"Address2", "Houston TX 77002"}, {"Company", "Acme Corporation"},
      {"JobTitle", "Chief Executive Officer"}, {"Department", "Accounts"},
      {"TelephoneNumber", "713-555-0199 ext 12"}},
     {},
     {{"Address1", "500 Industrial Blvd"}, {"Address2", "Houston TX 77002"}, {"Company", "Acme Corporation"},
      {"JobTitle", "Chief Executive Officer"}, {"Department", "Accounts"},
      {"TelephoneNumber", "713-555-0199 ext 12"}, {"TelAreaCode", "713"}, {"TelLocalCode", "5550199"},
      {"ADDRESSKEY", "imtystryylhystym"}, {"COMPANYKEY", "akm"}, {"SEX", " "}, {"RESIDUECODE", "9"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "        S    NI     "}, {"SALUTATION", "Dear Customer"},
      {"COY_NAME", "ACME,,"}}},
    {"a foreign address in a US file",
     {{"Addressee", "Mr Hans Mueller"}, {"Address1", "Hauptstrasse 5"}, {"Address2", "10115 Berlin"},
      {"Address3", "Germany"}},
     {},
     {{"Addressee", "Mr Hans Mueller"}, {"Prefix", "Mr"}, {"Forenames", "Hans"}, {"Surname", "Mueller"},
      {"Address1", "Hauptstrasse 5"}, {"Address2", "10115 Berlin"}, {"Address3", "Germany"},
      {"Postcode", "10115"}, {"NAME_field", "MUELLER,HANS,"}, {"NAME1", "myly"}, {"NAME2", "hym"},
      {"NAMEKEY", "mylyH"}, {"ADDRESSKEY", "hyptstrys    "}, {"SEX", "M"}, {"RESIDUECODE", "G"},
      {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "     E PGH  FNI     "},
      {"CONTACT", "Mr H Mueller"}, {"SALUTATION", "Dear Mr Mueller"}}},
    {"a surname particle",
     {{"Addressee", "Mr John van der Berg"}, {"Address1", "77 Sunset Blvd"},
      {"Address2", "Los Angeles CA 90028"}},
     {},
     {{"Addressee", "Mr John van der Berg"}, {"Prefix", "Mr"}, {"Forenames", "John"},
      {"Surname", "van der Berg"}, {"Address1", "77 Sunset Blvd"}, {"Address2", "Los Angeles CA 90028"},
      {"NAME_field", "VAN DER BERG,JOHN,"}, {"NAME1", "byg"}, {"NAME2", "jym"}, {"NAMEKEY", "bygJ"},
      {"ADDRESSKEY", "symsytlysaNyl"}, {"SEX", "M"}, {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       PGJ   NI     "}, {"CONTACT", "Mr J van der Berg"},
      {"SALUTATION", "Dear Mr van der Berg"}}},
    {"name parts with the town, state and zip given",
     {{"Prefix", "Mr"}, {"Forenames", "Kevin"}, {"Surname", "McDonald"}, {"Address1", "8 Elm Street"},
      {"PostTown", "Boston"}, {"State", "MA"}, {"Zipcode", "02108"}, {"TelephoneNumber", "5550123"}},
     {},
     {{"Prefix", "Mr"}, {"Forenames", "Kevin"}, {"Surname", "McDonald"}, {"Address1", "8 Elm Street"},
      {"TelephoneNumber", "5550123"}, {"TelLocalCode", "5550123"}, {"Zipcode", "02108"},
      {"NAME_field", "MCDONALD,KEVIN,"}, {"NAME1", "myktymylt"}, {"NAME2", "kyvym"}, {"NAMEKEY", "myktyK"},
      {"ADDRESSKEY", "elm     "}, {"SEX", "M"}, {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"},
      {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "       SGK   NI     "}, {"CONTACT", "Mr K McDonald"},
      {"SALUTATION", "Dear Mr McDonald"}, {"State", "MA"}, {"PostTown", "Boston"}}},
    {"an excluded phrase before a name",
     {{"Addressee", "Estate of the late J Brown"}, {"Address1", "12 Maple Ave"},
      {"Address2", "Portland OR 97205"}},
     {},
     {{"Addressee", "Estate of the late J Brown"}, {"Initials", "J"}, {"Surname", "Brown"},
      {"Address1", "12 Maple Ave"}, {"Address2", "Portland OR 97205"}, {"NAME_field", "BROWN,J,"},
      {"NAME1", "brym"}, {"NAME2", "j"}, {"NAMEKEY", "brymJ"}, {"ADDRESSKEY", "mypylpytlymt"}, {"SEX", " "},
      {"RESIDUECODE", "9"}, {"UNIQUEREFERENCE", "0010354"}, {"DATAFLAG", "X       S    NI     "},
      {"CONTACT", "J Brown"}, {"SALUTATION", "Dear Customer"}}},
    {"a job title as the addressee, taken out",
     {{"Addressee", "Sales Director"}, {"Address1", "Smith & Sons Builders"},
      {"Address2", "900 Commerce St"}, {"Address3", "Dallas TX 75202"}, {"FaxNumber", "214-555-0199"}},
     {{"extract_jobtitle", "1"}},
     {{"Addressee", "Sales Director"}, {"Address1", "Smith & Sons Builders"},
      {"Address2", "900 Commerce St"}, {"Address3", "Dallas TX 75202"}, {"JobTitle", "Sales Director"},
      {"FaxNumber", "214-555-0199"}, {"FaxAreaCode", "214"}, {"FaxLocalCode", "5550199"},
      {"ADDRESSKEY", "kymysdylys"}, {"SEX", " "}, {"RESIDUECODE", "9"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "   J    S    NI     "}, {"SALUTATION", "Dear Customer"}}},
    {"two forenames, a suite before the premise",
     {{"Addressee", "Katherine Anne Wright"}, {"Address1", "Suite 200, 1 Market Plaza"},
      {"Address2", "San Francisco CA 94105"}, {"TelephoneNumber", "415 555 0100"}},
     {},
     {{"Addressee", "Katherine Anne Wright"}, {"Prefix", "Ms"}, {"Forenames", "Katherine Anne"},
      {"Surname", "Wright"}, {"Address1", "Suite 200, 1 Market Plaza"},
      {"Address2", "San Francisco CA 94105"}, {"TelephoneNumber", "415 555 0100"}, {"TelAreaCode", "415"},
      {"TelLocalCode", "5550100"}, {"NAME_field", "WRIGHT,KATHERINE,ANNE"}, {"NAME1", "ryt"},
      {"NAME2", "kyTyrym"}, {"NAME3", "am"}, {"NAMEKEY", "rytK"}, {"ADDRESSKEY", "mykytsymfrymsysky"},
      {"SEX", "F"}, {"RESIDUECODE", "9"}, {"NAME2FOUND", "Y"}, {"UNIQUEREFERENCE", "0010354"},
      {"DATAFLAG", "       PGK   NI     "}, {"CONTACT", "Ms K A Wright"}, {"SALUTATION", "Dear Ms Wright"}}},
};

// Holds only static helpers and no per-test state. Each test builds its own object with engine_for
// and feeds records to check one after another on that same object.
class GenerateGolden : public ::testing::Test {
 protected:
  // A fresh object on the data folder of the nationality, or null when the
  // folder has not been generated.
  static com::ComPtr<ILorvex2> engine_for(const char* folder, const char* nationality) {
    // TWINSIFT_BIN_DIR is a build-time macro. The folder is "DATUK" or "DATUS" beneath it.
    const std::string path = std::string(TWINSIFT_BIN_DIR) + "/" + folder;
    // NAMES.DAT stands in for the whole generated data set. Without it an empty ComPtr comes back,
    // and each test turns that into GTEST_SKIP rather than a failure.
    if (!std::filesystem::exists(path + "/NAMES.DAT")) return {};
    com::ComPtr<ILorvex2> o = new_object();
    // Initialise takes the folder as a BSTR, so the UTF-8 path is widened to UTF-16 and allocated
    // here. It is freed straight after the call, whatever the call returned.
    com::BSTR p = com::SysAllocString(com::utf8_to_utf16(path).c_str());
    const com::HRESULT hr = o->Initialise(&p, nullptr);
    com::SysFreeString(p);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void. A failed Initialise is still reported, and the object is returned anyway.
    EXPECT_EQ(hr, com::S_OK) << last_error(*o);
    // Nationality is put first, before the generation options, and the UK and US tests rely on it
    // choosing the rules that produce their different telephone and residue results.
    EXPECT_EQ(put_text(*o, "nationality_of_data", nationality), com::S_OK);
    // The generation settings in which the application's base settings differ
    // from the object's defaults, so that the records come out as a user sees
    // them after an import.
    EXPECT_EQ(put_int(*o, "scan_name_for_prefix", 1), com::S_OK);
    // These three puts are the options the application's base settings turn on. Without them the
    // golden values, such as the prefix taken from the addressee, would not match what a user sees
    // after an import.
    EXPECT_EQ(put_int(*o, "names_contain_vowels", 1), com::S_OK);
    EXPECT_EQ(put_int(*o, "default_thoroughfare", 1), com::S_OK);
    return o;
  }

  // Settings are given as text; a number is put as a number.
  static com::HRESULT put_setting(ILorvex2& o, const std::string& name, const std::string& value) {
    // The parsed value is used only if the parse consumed every character of the text.
    std::int32_t n = 0;
    // from_chars reports an error for text that does not start with a number and
    // errc::result_out_of_range for a value beyond int32, and both cases fall through to put_text.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // "1" gives put_int with 1. "12abc" parses 12 but stops short of the end, so it is put as
    // text, and so is "EXTRACT".
    if (ec == std::errc() && end == value.data() + value.size()) return put_int(o, name, n);
    return put_text(o, name, value);
  }

  // Runs one record in order: save and apply its settings, wipe the inputs, put its fields,
  // Generate, compare every text property, then restore the settings.
  static void check(ILorvex2& o, const GoldenRecord& r) {
    // Every failure inside is labelled with the record's description, because both tests loop over
    // many records in a single test body.
    SCOPED_TRACE(r.what);
    // Each entry owns the VARIANT returned by get, which is released with VariantClear once it has
    // been put back.
    std::vector<std::pair<std::string, com::VARIANT>> saved;
    for (const auto& [name, value] : r.settings) {
      // The old value is read before the new one is put, so that the restore at the end returns
      // the object to exactly what it held before this record.
      saved.emplace_back(name, get(o, name));
      ASSERT_EQ(put_setting(o, name, value), com::S_OK) << name;
    }
    // Wiping first clears every input left by the previous record. Without it, a field this record
    // does not put, such as Company or FaxNumber, would keep the last record's value.
    ASSERT_EQ(o.WipeInputFields(), com::S_OK);
    // Puts go in the listed order, which matters where one field is derived from another that was
    // put earlier.
    for (const auto& [name, value] : r.puts) ASSERT_EQ(put_text(o, name, value), com::S_OK) << name;
    // last_error is streamed only when the assertion fails, giving the object's own message for a
    // failed Generate.
    ASSERT_EQ(o.Generate(), com::S_OK) << last_error(o);

    // Built as a map for lookup by name. If a name were listed twice, the map's range constructor
    // would keep the first value.
    const std::map<std::string, std::string> expected(r.expected.begin(), r.expected.end());
    std::size_t listed = 0;
    // Walks every text field from zero up to TextField::kCount, so fields a record never mentions
    // are checked too. This is what makes the expected lists exhaustive.
    for (std::size_t f = 0; f < static_cast<std::size_t>(TextField::kCount); ++f) {
      const std::string name(text_field_property(static_cast<TextField>(f)).name);
      const auto it = expected.find(name);
      // Counts how many expected names matched a property, for the check that follows the loop.
      listed += it != expected.end() ? 1 : 0;
      // An unlisted field must read back as the empty string. For example, the company record has
      // no Addressee, so Addressee must come back empty after Generate.
      EXPECT_EQ(get_text(o, name), it != expected.end() ? it->second : "") << name;
    }
    // Fewer matches than listed names means some expected entry is not a text property name and
    // was never compared. For example, with 20 names listed and 19 matched, the test fails here.
    EXPECT_EQ(listed, expected.size()) << "an expected field is no property";

    // Restores in the order the settings were saved. Each put's result is checked by name, and
    // VariantClear then frees whatever the VARIANT owned, such as a BSTR.
    for (auto& [name, value] : saved) {
      EXPECT_EQ(put(o, name, value), com::S_OK) << name;
      com::VariantClear(&value);
    }
  }
};

TEST_F(GenerateGolden, UkRecordsFieldByField) {
  // The UK nationality uses the DATUK data folder.
  com::ComPtr<ILorvex2> o = engine_for("DATUK", "UK");
  // A missing data folder skips the test instead of failing it, because the reference data is
  // produced by a separate generation step.
  if (!o) GTEST_SKIP() << "DATUK has not been generated in bin";
  // All records share one object, so each record also tests that the one before left nothing
  // behind that alters its result.
  for (const GoldenRecord& r : kUkRecords) check(*o, r);
}

TEST_F(GenerateGolden, UsRecordsFieldByField) {
  // The US nationality uses the DATUS data folder.
  com::ComPtr<ILorvex2> o = engine_for("DATUS", "US");
  if (!o) GTEST_SKIP() << "DATUS has not been generated in bin";
  // The same single-object loop as the UK test, over the US records.
  for (const GoldenRecord& r : kUsRecords) check(*o, r);
}

TEST_F(GenerateGolden, NothingOfARecordCarriesIntoTheNext) {
  // The UK records forwards and then backwards on one object: every record
  // follows a different one the second time and must read back the same.
  com::ComPtr<ILorvex2> o = engine_for("DATUK", "UK");
  if (!o) GTEST_SKIP() << "DATUK has not been generated in bin";
  // After the forward pass each record has followed its predecessor in the array. In the reverse
  // pass each record follows its successor instead, so a value carried over would show up as a
  // mismatch in one of the two passes.
  for (const GoldenRecord& r : kUkRecords) check(*o, r);
  // rbegin and rend on the plain array give the records last to first. The last record is checked
  // again straight after itself.
  for (auto it = std::rbegin(kUkRecords); it != std::rend(kUkRecords); ++it) check(*o, *it);
}

TEST_F(GenerateGolden, GenerateAllocatesNothingWhetherItsRecordIsKeptOrNot) {
  // More records than the object keeps (so that the oldest are replaced),
  // then the last of them again (answered from what it keeps); every value
  // a BSTR made beforehand, so that only Generate and the puts are counted.
  com::ComPtr<ILorvex2> o = engine_for("DATUK", "UK");
  if (!o) GTEST_SKIP() << "DATUK has not been generated in bin";
  // 600 records, which by the test's comment is more than the object keeps, so the oldest kept
  // records are replaced during the run.
  constexpr int kRecords = 600;
  std::vector<com::BSTR> names, lines;
  for (int n = 0; n < kRecords; ++n) {
    // Odd n gives Mrs Jane Wright and even n gives Mr John Smith. Every BSTR is allocated before
    // counting starts, so these allocations are not counted.
    names.push_back(com::SysAllocString(com::utf8_to_utf16(n % 2 ? "Mrs Jane Wright" : "Mr John Smith").c_str()));
    // The house number is n + 1, giving "1 High Street" through "600 High Street", so every
    // record's input is distinct and none repeats an earlier one in the first pass.
    lines.push_back(com::SysAllocString(com::utf8_to_utf16(std::to_string(n + 1) + " High Street").c_str()));
  }
  // One postcode BSTR is shared by every record and freed at the end.
  com::BSTR postcode = com::SysAllocString(u"B14 7JZ");
  // The lambda captures by reference. An ASSERT failure inside it returns only from the lambda, so
  // the loops go on to the next record.
  auto generate = [&](int n) {
    ASSERT_EQ(o->WipeInputFields(), com::S_OK);
    ASSERT_EQ(o->put_Addressee(names[static_cast<std::size_t>(n)]), com::S_OK);
    ASSERT_EQ(o->put_Address1(lines[static_cast<std::size_t>(n)]), com::S_OK);
    ASSERT_EQ(o->put_Postcode(postcode), com::S_OK);
    ASSERT_EQ(o->Generate(), com::S_OK);
  };
  // Record 0 runs before counting starts, so any buffers the tables grow on first use are not
  // charged to Generate.
  generate(0);  // the first call may fill the tables' buffers
  // Resets the counter and then switches counting on. Only allocations made between here and the
  // switch-off are added to allocations.
  twinsift::testing::allocations = 0;
  twinsift::testing::counting = true;
  // Records 1 to 599 are new, so each goes through full generation and pushes older records out of
  // what the object keeps.
  for (int n = 1; n < kRecords; ++n) generate(n);
  // Records 500 to 599 again, the most recent 100, which the test's comment says are answered from
  // what the object keeps rather than generated afresh.
  for (int n = kRecords - 100; n < kRecords; ++n) generate(n);
  // Counting is turned off before the expectation and before freeing the BSTRs, so neither is
  // included in the count.
  twinsift::testing::counting = false;
  // Zero means that neither the puts nor Generate allocated anything, whether a record was
  // generated afresh or answered from what the object keeps.
  EXPECT_EQ(twinsift::testing::allocations, 0);
  // The BSTRs are freed only after counting ends, matching their allocation before counting began.
  for (com::BSTR b : names) com::SysFreeString(b);
  for (com::BSTR b : lines) com::SysFreeString(b);
  com::SysFreeString(postcode);
}

}  // namespace
}  // namespace lorvex

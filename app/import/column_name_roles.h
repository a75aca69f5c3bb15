// The role a column's name gives it, when the source names its columns (a
// text file's header line, a table's field names).
//
// The name is upper-cased and kept to its letters, and a closing number is
// dropped ("Address 1", "ADDRESS_LINE_2", "Post-code", "E-mail"); then:
//
//   COMPANY     company, company name, organisation, organization, business, firm, employer
//   PREFIX      title, prefix, salutation, honorific
//   FORENAMES   forename(s), first name(s), first, given name(s), christian name   (FIRST NAMES for US data)
//   INITIALS    initial(s)
//   SURNAME     surname, last name, last, family name                         (LAST NAME for US data)
//   ADDRESSEE   name, full name, contact, contact name, addressee
//   ADDRESS     address, address line, addr, street, house, building, locality, district,
//               town, city, post town, county, state, region, province
//   POSTCODE    postcode, post code, postal code    (ZIP for US data)
//   ZIP         zip, zip code
//   TELEPHONE   telephone, tel, tel no, phone, phone number, telephone number, mobile
//   FAX         fax, fax number
//   EMAIL       email, e-mail, email address, mail
//   JOBTITLE    job title, job, position
//   DEPARTMENT  department, dept
//   COUNTRY     country
//   OTHER       id, ref, reference, notes, note, customer id, account, date
//
// A town, city, county or state column is an address line: the engine reads
// the post town, county and state from the address block, and a column of
// another role would not reach it.
#pragma once

#include <QString>

namespace twinsift::import {

// The role name (as the wizard's list shows it for this nationality), or an
// empty string when the name says nothing of the column's role.
QString RoleOfColumnName(const QString& name, bool uk);

}  // namespace twinsift::import

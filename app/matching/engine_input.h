// What the matching run hands to the engine for one work-table record: the
// record's values for the engine's input properties, read once from the
// table and held as BSTRs, so that loading the same record into an engine
// slot again costs no table read and no text conversion.
//
// The mapping (EngineInputColumns::resolve, over the work table's columns,
// names compared without regard to case; a column the table lacks is
// skipped):
//   Addressee    ADDRESSEE as stored when the table has it; otherwise
//                assembled from the columns PREFIX, FORENAMES, INITIALS,
//                SURNAME that the table has, SpaceAfterEachPart (see
//                enginehost/engine_record.h: an empty PREFIX value still
//                gives its space; a missing PREFIX column gives nothing)
//   Address1-9   ADDRESS1 ... ADDRESS9
//   Postcode     POSTCODE       Zipcode   ZIP
//   NAME_field   NAME           SEX       SEX, one space when empty
//   NAME2FOUND   NAME2FOUND     DATAFLAG  FLAG
//   PostOut      POST_OUT       PostIn    POST_IN
//   Company      COMPANY        COY_NAME  COY_NAME
// Telephone, fax, job title, department, country, e-mail, NAME1-NAME3 and
// the key columns are not handed over.
//
// LoadEngineInput wipes the current slot's input fields and puts the values
// in the order above; the caller then calls Generate. Every value is put,
// an empty one included. An engine refusal throws EngineError.
// Plain values; user-interface thread (the engine is apartment-threaded).
#pragma once

#include <QString>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "com/com.h"
#include "lorvex_properties.h"
#include "tables/column.h"
#include "tables/table.h"

namespace twinsift::matching {

class EngineInputColumns {
 public:
  static EngineInputColumns resolve(const tables::Columns& columns);

  struct Mapped {
    int column;  // position in the work table
    lorvex::RecordText field;
    bool blankAsSpace;  // SEX: an empty value is put as one space
  };
  // -1 when the table has no ADDRESSEE column (the name parts are assembled).
  int addressee = -1;
  // The name part columns, when there is no ADDRESSEE one; -1: absent.
  int prefix = -1, forenames = -1, initials = -1, surname = -1;
  std::vector<Mapped> mapped;

  // The table columns the values come from.
  std::vector<int> tableColumns() const;
};

// One record's values, as the engine takes them: every value a BSTR laid
// out in one block (its byte length, its characters, a NUL), so that reading
// a record costs one allocation for its values however many there are. The
// engine only reads a BSTR it is given, so BSTRs that share a block serve as
// well as separately allocated ones.
class EngineInput {
 public:
  // The values of the cursor's current row. Requires: !cursor.atEnd().
  static std::shared_ptr<const EngineInput> read(const tables::Cursor& cursor, const EngineInputColumns& columns);
  // The same values from a whole row of a table with these columns (as
  // Table::read gives it).
  static std::shared_ptr<const EngineInput> read(const tables::Record& row, const tables::Columns& tableColumns,
                                                 const EngineInputColumns& columns);
  // The values a cursor will read of `row` once it is written to a table
  // with these columns (each cut and trimmed as the table stores it), for
  // a row not written yet.
  static std::shared_ptr<const EngineInput> readAsStored(const tables::Record& row, const tables::Columns& tableColumns,
                                                         const EngineInputColumns& columns);

  // WipeInputFields and every put, into the engine's current slot.
  void load(lorvex::ILorvex2& engine) const;

 private:
  static constexpr std::size_t kMaxPuts = 20;  // Addressee and the 19 mapped columns
  struct Put {
    lorvex::RecordText field;
    std::size_t offset;  // of the first character in block_
  };
  template <typename Text>
  static std::shared_ptr<const EngineInput> readWith(Text&& text, const EngineInputColumns& columns);
  void add(lorvex::RecordText field, QStringView value);
  com::BSTR at(std::size_t offset) const { return const_cast<char16_t*>(block_.data()) + offset; }

  std::u16string block_;
  std::array<Put, kMaxPuts> puts_{};
  std::size_t count_ = 0;
};

}  // namespace twinsift::matching

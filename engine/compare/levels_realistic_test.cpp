// The levels on records that Generate built from realistic input, against
// the generated UK reference data when it is there: checks that the levels
// read NAME_field, COY_NAME, DATAFLAG and the postcode fields the way
// Generate writes them. The records go through the engine object and its
// properties, the way a host sees them.
#include <gtest/gtest.h>

#include <filesystem>

#include "compare/company_level.h"
#include "compare/name_levels.h"
#include "compare/postcode_level.h"
#include "object/object_test_util.h"

namespace lorvex {
namespace {

// One host input; an empty string leaves that property unset rather than putting an empty text.
struct Input {
  const char* addressee;
  const char* company;
  const char* postcode;
};

// Each test gets one engine object, initialised from the reference folder in SetUp, and reuses it
// for every record it generates.
class LevelsRealData : public ::testing::Test {
 protected:
  void SetUp() override {
    // This build's data folder, else the main build's.
    std::filesystem::path folder = std::filesystem::path(TWINSIFT_BIN_DIR) / "DATUK";
    // NAMES.DAT stands for the whole folder: when it is absent in both places, the test is
    // skipped.
    if (!std::filesystem::exists(folder / "NAMES.DAT"))
      folder = std::filesystem::path(TWINSIFT_SOURCE_DIR) / "build" / "bin" / "DATUK";
    if (!std::filesystem::exists(folder / "NAMES.DAT")) GTEST_SKIP() << "no generated reference data in " << folder;
    // Initialise takes a BSTR holding the UTF-16 path; the string is allocated for the call and
    // freed right after it.
    com::BSTR path = com::SysAllocString(com::utf8_to_utf16(folder.string()).c_str());
    // An assertion here ends SetUp, so a failed initialisation stops the test before any case
    // runs.
    ASSERT_EQ(o_->Initialise(&path, nullptr), com::S_OK);
    com::SysFreeString(path);
  }

  // Generates one record and copies back the fields the levels read.
  WorkingCopy generate(const Input& in) {
    // Every case shares the object, so wiping first keeps one record's inputs out of the next.
    EXPECT_EQ(o_->WipeInputFields(), com::S_OK);
    if (*in.addressee) {
      EXPECT_EQ(testing::put_text(*o_, "Addressee", in.addressee), com::S_OK);
    }
    if (*in.company) {
      EXPECT_EQ(testing::put_text(*o_, "Company", in.company), com::S_OK);
    }
    if (*in.postcode) {
      EXPECT_EQ(testing::put_text(*o_, "Postcode", in.postcode), com::S_OK);
    }
    EXPECT_EQ(o_->Generate(), com::S_OK);
    // Only the fields the levels read are copied back; everything else stays as a blank copy has
    // it.
    WorkingCopy w = make_blank_working_copy();
    w.Out.NAME_field.assign(testing::get_text(*o_, "NAME_field"));
    w.Out.COY_NAME.assign(testing::get_text(*o_, "COY_NAME"));
    w.Out.DATAFLAG.assign(testing::get_text(*o_, "DATAFLAG"));
    w.Fields.Company.text.assign(testing::get_text(*o_, "Company"));
    w.Fields.Post.Postcode.text.assign(testing::get_text(*o_, "Postcode"));
    w.Fields.Post.PostOut.text.assign(testing::get_text(*o_, "PostOut"));
    w.Fields.Post.PostIn.text.assign(testing::get_text(*o_, "PostIn"));
    return w;
  }

  // Each verdict gets its own points, but the tests check only the verdict, not the score.
  static Weight weight() {
    Weight w;
    w.sure = 30;
    w.likely = 20;
    w.possible = 10;
    w.active = 3;
    return w;
  }

  com::ComPtr<ILorvex2> o_ = testing::new_object();
  EngineSettings settings_ = make_default_settings();
};

TEST_F(LevelsRealData, Names) {
  // Each case pairs two inputs with the expected name verdict; `why` is printed only when the
  // check fails.
  struct { Input a, b; Verdict verdict; const char* why; } cases[] = {
      {{"Mr John Smith", "", ""}, {"Mr J Smith", "", ""}, kSure, "an initial against the forename"},
      {{"Mr John Smith", "", ""}, {"Mr John Smyth", "", ""}, kLikely, "near surname"},
      {{"Mrs Mary Smith-Jones", "", ""}, {"Mrs Mary Jones", "", ""}, kLikely, "double-barrelled against its tail"},
      {{"Dr John Paul Smith", "", ""}, {"Mr John P Smith", "", ""}, kSure, "third part against its initial"},
      {{"John and Mary Smith", "", ""}, {"Mrs Mary Smith", "", ""}, kSure, "the second person of a joint name"},
      {{"Mr John Smith", "", ""}, {"Mr Peter Brown", "", ""}, kNoVerdict, "different people"},
  };
  const MatchingMatrix m = build_name_matrix(NameMatrixType::kPersonal);
  for (const auto& c : cases) {
    // generate returns a copy, so `a` still holds the first record after the second Generate has
    // run.
    const WorkingCopy a = generate(c.a), b = generate(c.b);
    NameWorkspace w;
    // prepare must run before compare_names, and it uses the default comparison settings.
    w.prepare(a, b, settings_.comparison);
    EXPECT_EQ(compare_names(w, weight(), m).verdict, c.verdict)
        << a.Out.NAME_field.c_str() << " / " << b.Out.NAME_field.c_str() << ": " << c.why;
  }
}

TEST_F(LevelsRealData, CompaniesAndPostcodes) {
  // Each case checks both the company verdict and the postcode verdict for the same pair.
  struct { Input a, b; Verdict company; Verdict postcode; const char* why; } cases[] = {
      {{"", "Marks & Spencer plc", "AB1 2CD"}, {"", "M & S", "ab1 2cd"}, kPossible, kSure,
       "two initials against the spelt-out words"},
      {{"", "A.B.C. Ltd", "AB1 2CD"}, {"", "ABC Limited", "AB1"}, kSure, kPossible,
       "the same initials; a postcode against its outward code"},
  };
  const MatchingMatrix m = build_company_matrix();
  for (const auto& c : cases) {
    const WorkingCopy a = generate(c.a), b = generate(c.b);
    CompanyWorkspace w;
    w.prepare(a, b, settings_.comparison);
    EXPECT_EQ(compare_company(w, weight(), m).verdict, c.company)
        << a.Out.COY_NAME.c_str() << " / " << b.Out.COY_NAME.c_str() << ": " << c.why;
    // Postcodes are compared straight from the two records, with no workspace.
    EXPECT_EQ(compare_postcodes(a, b, weight()).verdict, c.postcode)
        << a.Fields.Post.Postcode.text.c_str() << " / " << b.Fields.Post.Postcode.text.c_str() << ": " << c.why;
  }
}

}  // namespace
}  // namespace lorvex

/*
 * Checks the two pass-key functions on one table: each pass, company flag and postcode field must
 * give exactly the key name and the index expression listed. The key name depends only on the pass
 * and the field. The expression also puts coy_key in place of name1 when the company flag is set.
 * Passes outside 1 to 3 give empty strings for both.
 */
#include "enginehost/key_passes.h"

#include <gtest/gtest.h>

namespace twinsift {
namespace {

TEST(KeyPasses, NamesAndExpressionsPerPassLevelAndPostcodeField) {
  constexpr auto P = PostcodeField::Postcode;
  constexpr auto Z = PostcodeField::Zip;
  struct Case {
    int pass;
    bool company;
    PostcodeField field;
    const char* key_name;
    const char* expression;
  };
  // Pass 1 on ZIP takes the first five characters of zip, while pass 3 keys on the whole field;
  // every non-empty expression ends with Unique_ref.
  const Case cases[] = {
      {1, false, P, "post_out+name1", "UPPER(post_out)+UPPER(name1)+Unique_ref"},
      {1, false, Z, "substr(zip,1,5)+name1", "UPPER(substr(zip,1,5))+UPPER(name1)+Unique_ref"},
      {1, true, P, "post_out+name1", "UPPER(post_out)+UPPER(coy_key)+Unique_ref"},  // key name ignores the level
      {1, true, Z, "substr(zip,1,5)+name1", "UPPER(substr(zip,1,5))+UPPER(coy_key)+Unique_ref"},
      {2, false, Z, "name1+substr(add_key,5,4)", "UPPER(name1)+UPPER(substr(add_key,5,4))+Unique_ref"},
      {2, true, P, "name1+substr(add_key,5,4)", "UPPER(coy_key)+UPPER(substr(add_key,5,4))+Unique_ref"},
      {3, false, P, "postcode", "UPPER(postcode)+Unique_ref"},
      {3, true, Z, "zip", "UPPER(zip)+Unique_ref"},
      {0, false, P, "", ""},
      {4, true, Z, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pass_key_name(c.pass, c.field), c.key_name) << c.pass;
    EXPECT_EQ(pass_index_expression(c.pass, c.company, c.field), c.expression) << c.pass << c.company;
  }
}

}  // namespace
}  // namespace twinsift

/*
 * Checks both modes of build_address_key(). Fast mode keeps only letters and digits from at most
 * five lines and caps the key at 99 characters. Phonetic mode writes the padded thoroughfare part,
 * then the town part, with blanks standing in for either when it is empty.
 */
#include "address/address_key.h"

#include <gtest/gtest.h>

#include <cstring>

#include "object/settings.h"

namespace lorvex {
namespace {

// Zeroes the whole block so that unlisted lines are empty and not given, then fills and marks the
// listed lines in order from Address1.
AddressBlock lines(std::initializer_list<const char*> given) {
  AddressBlock b;
  std::memset(&b, 0, sizeof b);
  int i = 0;
  for (const char* line : given) {
    b.Address[i].text.assign(line);
    b.Address[i].given = 1;
    ++i;
  }
  return b;
}

TEST(AddressKey, FastAddressRunsTheFirstFiveLinesTogether) {
  FixedText<100> key;
  build_address_key(lines({"12 High St.", "Kings Heath", "b'ham"}), "", "", true, kPhoneticSoundex, key);
  EXPECT_EQ(key.view(), "12HIGHSTKINGSHEATHBHAM");
  AddressBlock six = lines({"a", "b", "c", "d", "e", "f"});
  build_address_key(six, "", "", true, kPhoneticSoundex, key);
  EXPECT_EQ(key.view(), "ABCDE");  // Address6 and later never count
  // 80 x's plus the first 19 y's reach the 99-character cap, and the remaining y's are dropped.
  build_address_key(lines({std::string(80, 'x').c_str(), std::string(80, 'y').c_str()}), "", "", true,
                    kPhoneticSoundex, key);
  EXPECT_EQ(key.size(), 99u);
}

TEST(AddressKey, CodesOfTheKeyThoroughfareThenTheKeyTown) {
  FixedText<100> key;
  const AddressBlock none = lines({"12 High Street"});
  build_address_key(none, "", "", false, kPhoneticSoundex, key);
  EXPECT_EQ(key.view(), "        ");  // eight blanks
  build_address_key(none, "HIGH", "LEEDS", false, kPhoneticSoundex, key);
  EXPECT_EQ(key.view(), "H2  L3  ");  // the town's code starts at character 5
  build_address_key(none, "HIGH", "", false, kPhoneticSoundex, key);
  EXPECT_EQ(key.view(), "H2      ");
  build_address_key(none, "ST JOHNS", "LEEDS", false, kPhoneticNone, key);
  // Padding is added only after all thoroughfare codes, so the blanks after "ST" come from its own
  // code. The codes are run together without separators.
  EXPECT_EQ(key.view(), "ST  JOHNLEED");
  build_address_key(none, "A", "LEEDS", false, kPhoneticSoundit, key);
  EXPECT_EQ(key.view().substr(0, 4), "a   ");  // a one-letter word codes to itself, padded
}

}  // namespace
}  // namespace lorvex

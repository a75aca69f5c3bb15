// While a WithoutSuperuserRights lives, the process acts as the user
// "nobody" (real and effective user, the superuser kept as the saved one to
// come back to) when it runs as the superuser, who reads and writes any
// file; nothing otherwise. Tests of permission failures use it so that they
// test something under CI's root too. One thread; the process's identity is
// shared, so tests using it must not run other threads meanwhile.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

namespace twinsift::test_support {

class WithoutSuperuserRights {
 public:
  WithoutSuperuserRights() : wasRoot_(geteuid() == 0) { dropped_ = wasRoot_ && setresuid(kNobody, kNobody, 0) == 0; }
  ~WithoutSuperuserRights() {
    if (dropped_) {
      EXPECT_EQ(setresuid(0, 0, 0), 0);
    }
  }
  WithoutSuperuserRights(const WithoutSuperuserRights&) = delete;
  WithoutSuperuserRights& operator=(const WithoutSuperuserRights&) = delete;
  // False when the superuser's rights could not be set aside.
  bool ok() const { return !wasRoot_ || dropped_; }

 private:
  static constexpr uid_t kNobody = 65534;
  bool wasRoot_;
  bool dropped_ = false;
};

}  // namespace twinsift::test_support

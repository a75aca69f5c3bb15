// Counts the heap allocations a test program makes while `counting` is on.
//
// Include this header in exactly one source file of a test program: it
// replaces the global allocation functions for the whole process. Every
// plain, array and nothrow form of operator new and operator delete is
// replaced together, over malloc and free, so memory taken by any form is
// given back by its matching form (the sanitizers check that pairing).
//
// Usage:
//   twinsift::testing::allocations = 0;
//   twinsift::testing::counting = true;
//   ... the calls that must not allocate ...
//   twinsift::testing::counting = false;
//   EXPECT_EQ(twinsift::testing::allocations, 0);
#ifndef TWINSIFT_TESTS_SUPPORT_COUNTING_ALLOCATOR_H
#define TWINSIFT_TESTS_SUPPORT_COUNTING_ALLOCATOR_H

#include <cstdlib>
#include <new>

namespace twinsift::testing {
inline bool counting = false;
inline long allocations = 0;

inline void* counted_malloc(std::size_t n) noexcept {
  if (counting) ++allocations;
  return std::malloc(n ? n : 1);
}
}  // namespace twinsift::testing

// Kept out of line: an optimiser that inlines a replaced delete into its
// caller sees free() meet the pointer of an operator new and warns of a
// mismatch (g++ 12 at -O3), although the two forms are replaced together.
#if defined(__GNUC__)
#define TWINSIFT_ALLOCATOR_OUT_OF_LINE __attribute__((noinline))
#else
#define TWINSIFT_ALLOCATOR_OUT_OF_LINE
#endif

TWINSIFT_ALLOCATOR_OUT_OF_LINE void* operator new(std::size_t n) {
  if (void* p = twinsift::testing::counted_malloc(n)) return p;
  throw std::bad_alloc();
}
TWINSIFT_ALLOCATOR_OUT_OF_LINE void* operator new[](std::size_t n) {
  if (void* p = twinsift::testing::counted_malloc(n)) return p;
  throw std::bad_alloc();
}
TWINSIFT_ALLOCATOR_OUT_OF_LINE void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return twinsift::testing::counted_malloc(n); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return twinsift::testing::counted_malloc(n); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete(void* p) noexcept { std::free(p); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete[](void* p) noexcept { std::free(p); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
TWINSIFT_ALLOCATOR_OUT_OF_LINE void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#undef TWINSIFT_ALLOCATOR_OUT_OF_LINE

#endif

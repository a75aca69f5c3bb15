// The near-match test: whether two short texts differ by at most one typing
// slip. Almost every comparison level asks it after the equality test.
//
// is_near(a, b) compares the bytes as they are (callers upper-case first)
// and answers:
//   - a total length under 2: not near;
//   - a total length of exactly 2 (one letter each): near only when both
//     letters belong to the same one of the groups {M, N}, {S, F}, {G, J},
//     so two equal single letters are not near (callers test equality
//     first);
//   - one text of length 1 against a longer one: not near unless both hold a
//     digit, and then by the rules below;
//   - lengths differing by 2 or more: not near;
//   - lengths differing by 1: near when skipping one character of the longer
//     text at the first mismatch lines the rest up to the end of either;
//   - equal lengths: near with at most one differing position, or with
//     exactly two differing positions whose characters are swapped between
//     the texts (the positions need not be adjacent).
// An empty text is therefore never near anything.
//
// A pure function; no allocation; safe from any thread.
#pragma once

#include <string_view>

namespace lorvex {

bool is_near(std::string_view a, std::string_view b);

}  // namespace lorvex

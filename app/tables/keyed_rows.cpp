/*
 * Gathers a table's rows, texts and per-expression keys as byte strings laid end to end. Two
 * halves read apart (Parts) are joined in row id order, and sortAll then builds, for each
 * expression, a permutation of row places in index order. The sort uses a second thread when there
 * is more than one expression.
 */
#include "tables/keyed_rows.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>
#include <thread>

namespace twinsift::tables {

// Each expression's order sorted on its own; the second core takes every
// other expression.
void KeyedRows::Strings::append(const Strings& more) {
  // Checked before anything is inserted, so a throw leaves these strings unchanged.
  if (bytes.size() + more.bytes.size() > UINT32_MAX) throw std::length_error("more than 4 GiB of keys");
  const auto base = static_cast<std::uint32_t>(bytes.size());
  bytes.insert(bytes.end(), more.bytes.begin(), more.bytes.end());
  starts.reserve(starts.size() + more.starts.size() - 1);
  // more's starts are offsets into its own bytes, so each is moved by `base`. Its first entry, 0,
  // is the same place as this object's last start and is skipped. E.g. 10 bytes here and more's
  // starts {0,3,5} add 13 and 15.
  for (std::size_t i = 1; i < more.starts.size(); ++i) starts.push_back(base + more.starts[i]);
}

void KeyedRows::Parts::reserve(std::size_t rows) {
  rowIds.reserve(rows);
  // One more start than rows, for the leading 0 every Strings holds.
  texts.starts.reserve(rows + 1);
  for (Strings& k : keys) k.starts.reserve(rows + 1);
}

// `lower` must hold the lower row ids and have as many expressions as `upper`; the result keeps
// row id order, which sortAll's tie-break relies on.
void KeyedRows::join(Parts&& lower, Parts&& upper) {
  rowIds_ = std::move(lower.rowIds);
  rowIds_.insert(rowIds_.end(), upper.rowIds.begin(), upper.rowIds.end());
  texts_ = std::move(lower.texts);
  texts_.append(upper.texts);
  keys_ = std::move(lower.keys);
  for (std::size_t e = 0; e < keys_.size(); ++e) keys_[e].append(upper.keys[e]);
}

void KeyedRows::sortAll() {
  orders_.assign(keys_.size(), {});
  auto sortOne = [this](std::size_t e) {
    std::vector<std::uint32_t>& order = orders_[e];
    order.resize(rowIds_.size());
    std::iota(order.begin(), order.end(), 0u);
    const Strings& keys = keys_[e];
    // Rows were read in row id order, so among equal keys the lower place
    // is the lower row id.
    std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
      const std::string_view ka = keys.at(a), kb = keys.at(b);
      // memcmp compares unsigned bytes, so UTF-8 keys order by code point. When one key is a
      // prefix of the other, the shorter comes first.
      const int c = std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size()));
      if (c != 0) return c < 0;
      if (ka.size() != kb.size()) return ka.size() < kb.size();
      return a < b;
    });
  };
  std::thread other;
  std::exception_ptr failed;  // what the other thread threw (memory running out)
  // The second thread takes expressions 1, 3, 5 and the calling thread takes 0, 2, 4; without it,
  // the loop below steps by 1 and sorts all of them.
  if (keys_.size() > 1 && std::thread::hardware_concurrency() > 1)
    other = std::thread([&] {
      try {
        for (std::size_t e = 1; e < keys_.size(); e += 2) sortOne(e);
      } catch (...) {
        failed = std::current_exception();
      }
    });
  // If a sort on this thread throws, the guard joins the other thread before unwinding, since
  // destroying a joinable std::thread terminates the process.
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{other};
  for (std::size_t e = 0; e < keys_.size(); e += other.joinable() ? 2 : 1) sortOne(e);
  if (other.joinable()) other.join();
  // `failed` is read only after the join, so the other thread has finished writing it.
  if (failed) std::rethrow_exception(failed);
}

}  // namespace twinsift::tables

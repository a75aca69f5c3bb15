#include "tables/keyed_rows.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <numeric>
#include <thread>

namespace twinsift::tables {

// Each expression's order sorted on its own; the second core takes every
// other expression.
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
      const int c = std::memcmp(ka.data(), kb.data(), std::min(ka.size(), kb.size()));
      if (c != 0) return c < 0;
      if (ka.size() != kb.size()) return ka.size() < kb.size();
      return a < b;
    });
  };
  std::thread other;
  std::exception_ptr failed;  // what the other thread threw (memory running out)
  if (keys_.size() > 1 && std::thread::hardware_concurrency() > 1)
    other = std::thread([&] {
      try {
        for (std::size_t e = 1; e < keys_.size(); e += 2) sortOne(e);
      } catch (...) {
        failed = std::current_exception();
      }
    });
  struct Join {
    std::thread& t;
    ~Join() {
      if (t.joinable()) t.join();
    }
  } join{other};
  for (std::size_t e = 0; e < keys_.size(); e += other.joinable() ? 2 : 1) sortOne(e);
  if (other.joinable()) other.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace twinsift::tables

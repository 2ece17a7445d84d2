// A set of identifiers or names as sorted vectors of views: the diagnosis walk keeps one entry per
// label format in several of them, where a tree node per string cost many times the strings. The
// strings viewed must outlive the set (the inventory's).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

class NameSet {
 public:
  NameSet() = default;
  // All at once: sorted once.
  explicit NameSet(std::vector<std::string_view> names) : settled_(std::move(names)) {
    std::sort(settled_.begin(), settled_.end());
  }

  void Add(std::string_view name) {
    // A short sorted tail keeps an addition cheap; merged in once it grows past about the square
    // root of the whole, so that adding n names costs about n times that root.
    recent_.insert(std::lower_bound(recent_.begin(), recent_.end(), name), name);
    if (recent_.size() * recent_.size() > kTail * kTail + settled_.size()) {
      const std::size_t middle = settled_.size();
      settled_.insert(settled_.end(), recent_.begin(), recent_.end());
      std::inplace_merge(settled_.begin(), settled_.begin() + static_cast<std::ptrdiff_t>(middle),
                         settled_.end());
      recent_.clear();
    }
  }

  // False when it was there already.
  bool Insert(std::string_view name) {
    if (Contains(name))
      return false;
    Add(name);
    return true;
  }

  bool Contains(std::string_view name) const {
    return std::binary_search(settled_.begin(), settled_.end(), name) ||
           std::binary_search(recent_.begin(), recent_.end(), name);
  }

 private:
  static constexpr std::size_t kTail = 32;
  std::vector<std::string_view> settled_, recent_;
};

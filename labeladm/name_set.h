// A set of identifiers or names as a sorted vector of views: the diagnosis walk keeps one entry
// per label format in several of them, and a tree node per string cost many times the strings.
// The strings viewed must outlive the set (the inventory's, or the walk's own).
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

class NameSet {
 public:
  // False when it was there already.
  bool Insert(std::string_view name) {
    if (Contains(name))
      return false;
    items_.push_back(name);
    // A short unsorted tail keeps insertion cheap; merged in, it keeps lookups logarithmic.
    if (items_.size() - sorted_ > kTail) {
      std::sort(items_.begin() + static_cast<std::ptrdiff_t>(sorted_), items_.end());
      std::inplace_merge(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(sorted_),
                         items_.end());
      sorted_ = items_.size();
    }
    return true;
  }

  bool Contains(std::string_view name) const {
    const auto head = items_.begin() + static_cast<std::ptrdiff_t>(sorted_);
    return std::binary_search(items_.begin(), head, name) ||
           std::find(head, items_.end(), name) != items_.end();
  }

 private:
  static constexpr std::size_t kTail = 32;
  std::vector<std::string_view> items_;
  std::size_t sorted_ = 0;  // items_[0, sorted_) are sorted
};

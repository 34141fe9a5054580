// OrderedMap: a small map from text to V that iterates in insertion order, as the version files
// keep their groups and bundles. Lookups are linear; a version file holds a few dozen entries.
//
//   OrderedMap<AssetBundleInfo> bundles;
//   bundles["config.ab"] = info;                 // adds at the end, or replaces in place
//   if (auto* found = bundles.Find("audio.ab")) ...
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

template <typename V>
class OrderedMap {
public:
    using Entry = std::pair<std::string, V>;

    V* Find(std::string_view key) {
        auto it = Locate(key);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* Find(std::string_view key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    // Adds (key, value) at the end unless the key is present; true when it was added.
    bool Insert(std::string key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    V& operator[](std::string_view key) {
        if (V* found = Find(key)) return *found;
        return entries_.emplace_back(std::string(key), V{}).second;
    }
    void Clear() { entries_.clear(); }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const OrderedMap&) const = default;

private:
    typename std::vector<Entry>::iterator Locate(std::string_view key) {
        return std::find_if(entries_.begin(), entries_.end(),
                            [key](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};

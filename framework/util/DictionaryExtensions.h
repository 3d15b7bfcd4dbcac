#pragma once

// Map reads with a default.
struct DictionaryExtensions {
  // The stored value, or a value-initialised one (null, zero, empty) when the key is absent.
  template <class Map, class Key>
  static typename Map::mapped_type TryGetValue(const Map& map, const Key& key) {
    auto it = map.find(key);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
  }
};

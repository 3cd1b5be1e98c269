#pragma once

#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

// The registry of the game's long-lived managers: any code finds one by its class. A class
// never registered is not there (null), never a default made up on the spot.
class Services {
 public:
  static std::string KeyFor(std::string_view className) { return "Services(Clone) (" + std::string(className) + ")"; }

  // The first registry made; none before.
  static Services* main;
  static bool ServicesActive() { return main != nullptr; }

  Services();
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  // Stores the manager under its class name, replacing an entry of that name.
  template <typename T>
  bool Register(std::string_view className, T& component) {
    serviceDict_.insert_or_assign(KeyFor(className), Entry{std::type_index(typeid(T)), &component});
    return true;
  }
  template <typename T>
  T* Get() const {
    for (const auto& [key, entry] : serviceDict_) {
      if (entry.type == std::type_index(typeid(T))) return static_cast<T*>(entry.component);
    }
    return nullptr;
  }
  bool Has(std::string_view className) const { return serviceDict_.contains(KeyFor(className)); }
  std::size_t Count() const { return serviceDict_.size(); }

 private:
  struct Entry {
    std::type_index type;
    void* component;
  };
  std::map<std::string, Entry, std::less<>> serviceDict_;
};

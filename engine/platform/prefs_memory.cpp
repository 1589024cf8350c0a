#include <map>
#include <variant>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace sb {
namespace {
// The store used until the runner installs the real one: values in memory only.
class MemoryPrefs final : public Prefs {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  int32_t GetInt(std::string_view k, int32_t def) override { return Read<int32_t>(k, def); }
  float GetFloat(std::string_view k, float def) override { return Read<float>(k, def); }
  std::string GetString(std::string_view k, std::string_view def) override {
    return Read<std::string>(k, std::string(def));
  }
  void SetInt(std::string_view k, int32_t v) override { values_[std::string(k)] = v; }
  void SetFloat(std::string_view k, float v) override { values_[std::string(k)] = v; }
  void SetString(std::string_view k, std::string_view v) override { values_[std::string(k)] = std::string(v); }
  void DeleteKey(std::string_view k) override { values_.erase(std::string(k)); }
  bool HasKey(std::string_view k) override { return values_.count(std::string(k)) != 0; }

 private:
  template <class T> T Read(std::string_view k, T def) {
    auto it = values_.find(std::string(k));
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }
  std::map<std::string, Value, std::less<>> values_;
};

MemoryPrefs& Fallback() {
  static MemoryPrefs prefs;
  return prefs;
}
Prefs* g_prefs = nullptr;
}  // namespace

Prefs& Prefs::Get() { return g_prefs ? *g_prefs : Fallback(); }
void Prefs::Set(Prefs* prefs) { g_prefs = prefs; }

}  // namespace sb

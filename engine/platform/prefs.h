// The persistent key/value store the game keeps its profile in: 32-bit integers, floats and
// strings, every read with a default. A key keeps one kind; reading it as another kind returns
// the default (and logs once). Each write is durable before the call returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace sb {

class Engine;

class Prefs {
 public:
  virtual ~Prefs() = default;
  virtual int32_t GetInt(std::string_view key, int32_t def) = 0;
  virtual float GetFloat(std::string_view key, float def) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  // Runs `writes` as one step: a store that can keeps either all of its writes or none of them
  // should the process die half way (a purchase never charges without granting). The default
  // simply runs them. Steps may nest; the outermost one decides.
  virtual void WriteTogether(const std::function<void()>& writes) { writes(); }

  // The store `engine`'s game uses: the one set for it (the runner's profile store, a test's
  // own), or else one in memory of its own. Get() answers for the current engine.
  static Prefs& Of(Engine& engine);
  static Prefs& Get();
  // Installs `prefs` for `engine` (null: its own in-memory store again). The store must outlive
  // the engine or be taken back before it goes.
  static void Set(Engine& engine, Prefs* prefs);
};

}  // namespace sb

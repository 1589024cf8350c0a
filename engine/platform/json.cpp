// The JSON reader for service replies, on nlohmann-json kept inside this file. A streaming
// pre-pass bounds the nesting before a document is built, so a hostile reply cannot make us
// build a deep tree; every read is by member name and checks the kind, never throwing.
#include <nlohmann/json.hpp>

#include "engine/platform/platform.h"

namespace sb {

struct JsonReader::Doc {
  nlohmann::json root;
};

namespace {
constexpr int kMaxDepth = 32;

const nlohmann::json* Walk(const nlohmann::json& root, std::initializer_list<std::string_view> path) {
  const nlohmann::json* at = &root;
  for (std::string_view step : path) {
    if (!at->is_object()) return nullptr;
    auto it = at->find(std::string(step));
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  return at;
}
}  // namespace

std::optional<JsonReader> JsonReader::Parse(std::string_view text, std::string* err, size_t maxBytes) {
  auto fail = [&](std::string why) -> std::optional<JsonReader> {
    if (err) *err = std::move(why);
    return std::nullopt;
  };
  if (text.size() > maxBytes) return fail("the reply is larger than " + std::to_string(maxBytes) + " bytes");
  int depth = 0;
  bool tooDeep = false;
  auto bound = [&](int d, nlohmann::json::parse_event_t ev, nlohmann::json&) {
    depth = d;
    if ((ev == nlohmann::json::parse_event_t::object_start || ev == nlohmann::json::parse_event_t::array_start) &&
        d >= kMaxDepth)
      tooDeep = true;
    return !tooDeep;
  };
  auto doc = std::make_shared<Doc>();
  doc->root = nlohmann::json::parse(text.begin(), text.end(), bound, /*allow_exceptions=*/false);
  (void)depth;
  if (tooDeep) return fail("the reply nests too deeply");
  if (doc->root.is_discarded()) return fail("the reply is not JSON");
  return JsonReader(std::move(doc));
}

std::optional<std::string> JsonReader::String(std::initializer_list<std::string_view> path) const {
  const nlohmann::json* v = doc_ ? Walk(doc_->root, path) : nullptr;
  if (!v || !v->is_string()) return std::nullopt;
  return v->get<std::string>();
}

bool JsonReader::IsObject(std::initializer_list<std::string_view> path) const {
  const nlohmann::json* v = doc_ ? Walk(doc_->root, path) : nullptr;
  return v && v->is_object();
}

namespace Json {
std::string Quote(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace Json

}  // namespace sb

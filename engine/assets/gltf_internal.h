// Internal to engine/assets: the checks that run before tinygltf sees a file. tinygltf is
// lenient with malformed input (it trusts chunk lengths and buffer view offsets in places), so
// nothing reaches it until the container and the JSON's structure have been checked here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/assets/assets.h"

namespace sb::gltf {

struct GlbChunks {
  const uint8_t* json = nullptr;
  size_t jsonSize = 0;
  const uint8_t* bin = nullptr;  // null when the file has no BIN chunk
  size_t binSize = 0;
  size_t totalSize = 0;          // the length the header declares (equals the input size)
};

// Header and chunk layout: magic, version 2, declared length equal to the input size, a JSON
// chunk first, an optional BIN chunk second, every chunk inside the file.
bool SplitGlb(const uint8_t* data, size_t size, const ImportLimits& limits, GlbChunks* out,
              std::string* err);

// The JSON's shape before a full parse: well formed, nesting depth, value count, array counts
// under the caps, no URIs other than data: URIs, buffers and buffer views inside their storage,
// image buffer views in range, no required extensions we cannot honour.
bool CheckJson(const GlbChunks& chunks, const ImportLimits& limits, std::string* err);

}  // namespace sb::gltf

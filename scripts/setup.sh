#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only those that are missing.
# Idempotent and quick when everything is present (one dpkg query).
#   setup.sh          what the build and tests need
#   setup.sh --fuzz   that, plus clang and its libFuzzer runtime for `make fuzz`
set -euo pipefail
PKGS=(build-essential cmake ninja-build pkg-config libsdl2-dev libbullet-dev librecast-dev
  libtinygltf-dev nlohmann-json3-dev libstb-dev libopenal-dev libsqlite3-dev
  libcurl4-openssl-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  libgl1-mesa-dri libgles-dev libegl-dev fonts-dejavu-core)
[[ "${1:-}" == "--fuzz" ]] && PKGS+=(clang libclang-rt-dev)
missing=()
for p in "${PKGS[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
echo "setup: installing ${missing[*]}"
SUDO=""
[[ $(id -u) -eq 0 ]] || SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"

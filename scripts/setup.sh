#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
set -euo pipefail

# libboost1.81-dev: Boost.Beast and Boost.Asio for pluvik serve; curl, chromium, chromium-driver and
# python3-selenium: the clients the tests drive; python3-pytest, -dask, -distributed, -fsspec: the Python
# package's tests; dpkg-dev: the Debian package; clang-format, clang-tidy: the CI's style checks;
# strace and time: the batch benchmark's counts of write calls and peak memory; libssl-dev: the hash of
# the HTML report's style; python3-dev: the Python package's compiled core.
pakete=(cmake ninja-build g++ clang libclang-rt-14-dev libboost-json1.81-dev libboost1.81-dev libcli11-dev libssl-dev
        libgtest-dev libbenchmark-dev python3 parallel pkg-config curl chromium chromium-driver python3-selenium
        python3-pytest python3-dask python3-distributed python3-fsspec dpkg-dev binutils clang-format clang-tidy
        strace time python3-dev)
fehlend=()
for p in "${pakete[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || fehlend+=("$p")
done
if [ ${#fehlend[@]} -gt 0 ]; then
  echo "setup: installiere fehlende Debian-Pakete: ${fehlend[*]}" >&2
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${fehlend[@]}" >&2
fi

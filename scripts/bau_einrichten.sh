# The one configuration of the build in B/ (g++, RelWithDebInfo, warnings as errors, tests and
# benchmarks): scripts/run-example.sh and scripts/test.sh both use it, so that either builds on
# what the other has built. Sourced, from the repository's top.
einrichten_b() {
  cmake -S . -B B -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLUVIK_WERROR=ON \
    -DPLUVIK_TESTS=ON -DPLUVIK_BENCH=ON >/dev/null
}

# cmake --build with ninja's own lines left out: what a compiler says (a warning, an error) shows.
baue() {
  cmake --build "$@" -- --quiet
}

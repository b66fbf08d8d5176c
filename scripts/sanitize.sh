#!/usr/bin/env bash
# Outside input under the sanitizers: the batch file tests, the Direct3D
# runtime's tests (shader bytecode, resources, device, pipeline), the D3DX
# tests (image, mesh and shader sources) and the framework's headless tests
# (enumeration, log, screenshots, overlay text), the capability report and
# Occludra's scene under AddressSanitizer, and a
# short libFuzzer run of each reader.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# Test modules are never unloaded nor their objects released, by design,
# and the GL driver keeps its own allocations: leak reports would only list
# them.
export ASAN_OPTIONS=detect_leaks=0

cmake -S . -B build-asan -G Ninja -DOSSIANT_TESTS=ON \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-fsanitize=address -fno-omit-frame-pointer" >/dev/null
asan_tests=(ossiant_batch_tests ossiant_batch_mutation_tests ossiant_core_tests ossiant_d3d9_shader_tests
  ossiant_d3d9_objects_tests ossiant_d3d9_pipeline_tests ossiant_d3d9_device_tests
  ossiant_d3dx9_core_tests ossiant_d3dx9_sprite_tests
  ossiant_d3dx9_image_tests ossiant_d3dx9_image_mutation_tests ossiant_d3dx9_texture_tests
  ossiant_d3dx9_mesh_tests ossiant_d3dx9_mesh_mutation_tests
  ossiant_d3dx9_preprocessor_tests ossiant_d3dx9_assembler_tests ossiant_d3dx9_assembler_mutation_tests
  ossiant_d3dx9_effect_tests ossiant_d3dx9_effect_mutation_tests
  ossiant_framework_enumeration_tests ossiant_framework_timing_tests ossiant_framework_screenshot_tests
  ossiant_framework_overlay_tests capscope_caps_tests occludra_scene_tests)
cmake --build build-asan --target "${asan_tests[@]}"
for test in "${asan_tests[@]}"; do
  build-asan/tests/"$test" --gtest_brief=1
done

# Each fuzzer runs for a short while over a copy of its committed corpus:
# target, corpus folder, dictionary (or "-"), longest input.
fuzzers=(
  "ossiant_batch_read_fuzzer tests/batch/fuzz/corpus tests/batch/fuzz/batch.dict 8192"
  "ossiant_d3dx9_image_fuzzer tests/d3dx9/image/fuzz/corpus tests/d3dx9/image/fuzz/image.dict 4096"
  "ossiant_d3dx9_xfile_fuzzer tests/d3dx9/mesh/fuzz/corpus tests/d3dx9/mesh/fuzz/xfile.dict 16384"
  "ossiant_d3dx9_preprocessor_fuzzer tests/d3dx9/preprocessor/fuzz/corpus tests/d3dx9/preprocessor/fuzz/preprocessor.dict 4096"
  "ossiant_d3dx9_assembler_fuzzer tests/d3dx9/assembler/fuzz/corpus tests/d3dx9/assembler/fuzz/asm.dict 4096"
  "ossiant_d3dx9_effect_fuzzer tests/d3dx9/effect/fuzz/corpus tests/d3dx9/effect/fuzz/effect.dict 8192"
)
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DOSSIANT_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fuzz_targets=()
for entry in "${fuzzers[@]}"; do
  read -r target _ <<<"$entry"
  fuzz_targets+=("$target")
done
cmake --build build-fuzz --target "${fuzz_targets[@]}"
for entry in "${fuzzers[@]}"; do
  read -r target corpus_dir dictionary max_len <<<"$entry"
  corpus=$(mktemp -d)
  cp "$corpus_dir"/* "$corpus"/
  dict_option=()
  [[ "$dictionary" != "-" ]] && dict_option=(-dict="$dictionary")
  echo "Fuzzing $target"
  build-fuzz/tests/"$target" "${dict_option[@]}" -max_len="$max_len" \
    -max_total_time="${OSSIANT_FUZZ_SECONDS:-20}" -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
  rm -rf "$corpus"
done
echo "Sanitizer checks passed."

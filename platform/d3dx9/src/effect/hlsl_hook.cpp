/*
 * Keeps the one registered HLSL compiler in an atomic pointer, so registering and reading it from
 * different threads never race.
 */
#include "effect/hlsl_hook.h"

#include <atomic>

namespace ossiant::d3dx9 {
namespace {

std::atomic<HlslCompiler*> g_compiler{nullptr};

}  // namespace

void RegisterHlslCompiler(HlslCompiler* compiler) { g_compiler.store(compiler); }

HlslCompiler* RegisteredHlslCompiler() { return g_compiler.load(); }

}  // namespace ossiant::d3dx9

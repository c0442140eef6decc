// The cost of drawing the art, task by task on one thread (as the browser draws it), and the whole
// atlas as BuildSpriteAtlas draws it (on up to four threads where there are threads):
//
//   build/release/stackfall_bench --benchmark_filter='SpriteArt'
#include <benchmark/benchmark.h>

#include <string>

#include "content/SpriteArt.h"

namespace {

void BM_SpriteArtTask(benchmark::State& state) {
    const auto task = static_cast<std::size_t>(state.range(0));
    platform::SpriteAtlas atlas = content::BlankSpriteAtlas();
    for (auto _ : state) {
        content::DrawSpriteArtTask(task, atlas);
        benchmark::DoNotOptimize(atlas.pixels.rgba.data());
    }
    state.SetLabel(std::string(content::SpriteArtTaskLabel(task)));
}

void AllTasks(benchmark::internal::Benchmark* bench) {
    for (std::size_t task = 0; task < content::SpriteArtTaskCount(); ++task) bench->Arg(static_cast<int>(task));
}
BENCHMARK(BM_SpriteArtTask)->Apply(AllTasks)->Unit(benchmark::kMillisecond);

void BM_SpriteArtAllTasksOneThread(benchmark::State& state) {
    platform::SpriteAtlas atlas = content::BlankSpriteAtlas();
    for (auto _ : state) {
        for (std::size_t task = 0; task < content::SpriteArtTaskCount(); ++task) content::DrawSpriteArtTask(task, atlas);
        benchmark::DoNotOptimize(atlas.pixels.rgba.data());
    }
}
BENCHMARK(BM_SpriteArtAllTasksOneThread)->Unit(benchmark::kMillisecond);

void BM_SpriteArtBuildAtlas(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::BuildSpriteAtlas());
}
BENCHMARK(BM_SpriteArtBuildAtlas)->Unit(benchmark::kMillisecond);

}  // namespace

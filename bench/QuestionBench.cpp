// The question draw: one bomb's question from an installed pack (open, count, offset read,
// two decryptions, shuffle, store) and the first draw of a language, which installs its pack.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "questions/DataBaseAccess.h"
#include "questions/PackSettings.h"
#include "questions/QuestionPack.h"
#include "questions/StringUtil.h"
#include "toolkit/Logs.h"

namespace {

/// A temporary data folder and assets folder with generated packs: "EN" with 150 questions
/// and "FR" with 5,000, a third of each difficulty.
class BenchWorld {
 public:
  BenchWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krasp-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    const auto assets = root_ / "assets";
    std::filesystem::create_directories(assets);
    std::ofstream(assets / PackSettings::fileName) << PackSettings::make("Bench_Krasps", "00112233aabbccdd").toText();
    engine::Application::Config config;
    config.dataDir = root_ / "data";
    config.assetsDir = assets;
    config.seed = 7u;
    engine::Application::configure(config);
    engine::Debug::setEcho(false);
    Logs::isDebug = false;
    writePack(assets, "EN", 150);
    writePack(assets, "FR", 5000);
  }
  ~BenchWorld() {
    engine::KeyValueStore::close();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  static const char* language(std::int64_t questions) { return questions <= 150 ? "en" : "fr"; }

 private:
  static void writePack(const std::filesystem::path& assets, const std::string& code, int count) {
    std::vector<preguntes> rows;
    for (int i = 0; i < count; ++i) {
      preguntes clear;
      clear.tema = "Bench";
      clear.dificultat = 1 + i % 3;
      clear.pregunta = "Generated question number " + std::to_string(i) + ": which answer is right?";
      clear.solucio = "Right answer " + std::to_string(i);
      clear.resposta1 = "Wrong answer A" + std::to_string(i);
      clear.resposta2 = "Wrong answer B" + std::to_string(i);
      clear.resposta3 = "Wrong answer C" + std::to_string(i);
      clear.tematrivial = i % 8;
      clear.mida = 1;
      rows.push_back(QuestionPack::encipher(clear));
    }
    QuestionPack::writeArchive(assets / (code + ".zip"), code, rows);
  }

  std::filesystem::path root_;
};

std::unique_ptr<BenchWorld>& worldSlot() {
  static std::unique_ptr<BenchWorld> slot;
  return slot;
}

BenchWorld& world() {
  if (!worldSlot()) worldSlot() = std::make_unique<BenchWorld>();
  return *worldSlot();
}

void BM_Draw(benchmark::State& state) {
  world();
  engine::KeyValueStore::SetString("IDIOMA", BenchWorld::language(state.range(0)));
  if (DataBaseAccess::GetQuestion(5).empty()) state.SkipWithError("no question drawn");
  for (auto _ : state) benchmark::DoNotOptimize(DataBaseAccess::GetQuestion(5));
}
BENCHMARK(BM_Draw)->Arg(150)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FirstDrawInstalls(benchmark::State& state) {
  world();
  engine::KeyValueStore::SetString("IDIOMA", BenchWorld::language(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(DataBaseAccess::getDBInstallPath());
    engine::Debug::clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(DataBaseAccess::GetQuestion(5));
  }
}
BENCHMARK(BM_FirstDrawInstalls)->Arg(150)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_DecryptOneValue(benchmark::State& state) {
  world();
  const std::string stored = StringUtil::EncryptUsernamePassword("Which planet is the largest in the solar system?");
  for (auto _ : state) benchmark::DoNotOptimize(StringUtil::DecryptUsernamePassword(stored));
}
BENCHMARK(BM_DecryptOneValue)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The temporary folders go while the settings store can still be closed.
  worldSlot().reset();
  return 0;
}

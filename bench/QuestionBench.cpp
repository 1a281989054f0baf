// The question draw: one bomb's question from an installed pack (open, count, offset read,
// two decryptions, shuffle, store) and the first draw of a language, which installs its pack.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <zip.h>

#include <cstdio>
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
/// "DE" with 600 (the size of the shipped packs) and "FR" with 5,000, a third of each
/// difficulty.
class BenchWorld {
 public:
  // The settings file has to lie in the assets folder before `configure` points the application
  // there. The three packs are written last, once the folders and the settings are in place.
  BenchWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "krasp-bench-XXXXXX").string();
    // `mkdtemp` fills in the six X's inside the buffer it is given, so the pattern has to be a
    // writable string and not a literal.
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
    writePack(assets, "DE", 600);
    writePack(assets, "FR", 5000);
  }
  // The settings store is closed before its folder is deleted. The `error_code` overload keeps a
  // failed removal from throwing, which in a destructor would end the process.
  ~BenchWorld() {
    engine::KeyValueStore::close();
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }

  // Maps a benchmark's row count to the pack of that size: 150 gives "en", 600 gives "de" and 5000
  // gives "fr". The counts have to stay in step with those the constructor writes.
  static const char* language(std::int64_t questions) {
    if (questions <= 150) return "en";
    return questions <= 600 ? "de" : "fr";
  }

 private:
  static void writePack(const std::filesystem::path& assets, const std::string& code, int count) {
    std::vector<preguntes> rows;
    for (int i = 0; i < count; ++i) {
      preguntes clear;
      clear.tema = "Bench";
      // Cycles 1, 2, 3, so 150 rows give 50 of each difficulty.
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

// A function-local static lets `main` destroy the world at a moment of its choosing through
// `reset`, and not at program exit.
std::unique_ptr<BenchWorld>& worldSlot() {
  static std::unique_ptr<BenchWorld> slot;
  return slot;
}

// Builds the world on the first call and shares it afterwards. Each benchmark calls this before
// its timed loop, so the generation of the packs is in no figure.
BenchWorld& world() {
  if (!worldSlot()) worldSlot() = std::make_unique<BenchWorld>();
  return *worldSlot();
}

void BM_Draw(benchmark::State& state) {
  world();
  engine::KeyValueStore::SetString("IDIOMA", BenchWorld::language(state.range(0)));
  // This untimed draw installs the pack if it is not there yet, so the loop below times draws from
  // an installed pack only.
  if (DataBaseAccess::GetQuestion(5).empty()) state.SkipWithError("no question drawn");
  for (auto _ : state) benchmark::DoNotOptimize(DataBaseAccess::GetQuestion(5));
}
BENCHMARK(BM_Draw)->Arg(150)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FirstDrawInstalls(benchmark::State& state) {
  world();
  engine::KeyValueStore::SetString("IDIOMA", BenchWorld::language(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // Without the installed database the next draw has to install the pack again. The removal
    // happens with the timer paused, so only the installation and the draw count.
    std::filesystem::remove(DataBaseAccess::getDBInstallPath());
    engine::Debug::clear();
    state.ResumeTiming();
    benchmark::DoNotOptimize(DataBaseAccess::GetQuestion(5));
  }
}
BENCHMARK(BM_FirstDrawInstalls)->Arg(150)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

/// "EN" for "en".
std::string upper(std::string code) {
  // Holds for the letters a to z only: 'e' is 101, and 101 - 97 + 65 = 69 is 'E'. Any other
  // character would come out as something else.
  for (char& c : code) c = static_cast<char>(c - 'a' + 'A');
  return code;
}

/// The anchors of the installation: the archive of `questions` rows unpacked by the `unzip`
/// tool, or by libzip in this process (what `unzip` does, without starting a process), then
/// the database opened and one row read, as a bare program would.
class BareInstall {
 public:
  // Members are initialised in the order they are declared, so `code_` must stay ahead of `zip_`,
  // and `folder_` ahead of `database_`. The paths come from the application, so `world()` has to
  // run first.
  explicit BareInstall(std::int64_t questions)
      : code_(upper(BenchWorld::language(questions))),
        zip_((engine::Application::assetsPath() / (code_ + ".zip")).string()),
        folder_(engine::Application::persistentDataPath() / "unzipped"),
        database_((folder_ / (code_ + ".rar")).string()) {
    std::filesystem::create_directories(folder_);
  }

  // Removing a file that does not exist is no error, so the first iteration needs no special case.
  void clear() const { std::filesystem::remove(database_); }

  // The tool names its output after the archive's entry, so `openAndRead` finds the database only
  // if that entry is called like `database_`. The flag -o overwrites without a prompt that would
  // block the run.
  bool unzipTool() const {
    std::vector<std::string> words = {"unzip", "-o", "-qq", zip_, "-d", folder_.string()};
    std::vector<char*> argv;
    // Taken by reference, because `argv` must point into `words` itself; pointers into loop copies
    // would dangle.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    // The order matters: `status` means something only once the child was started and waited for.
    // Success needs a normal exit with code 0.
    return posix_spawnp(&child, "unzip", nullptr, nullptr, argv.data(), environ) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // Copies the archive's first entry to `database_` in pieces of up to 64 KiB and closes whatever
  // was opened, on failure too.
  bool unzipLibrary() const {
    zip_t* archive = zip_open(zip_.c_str(), ZIP_RDONLY, nullptr);
    if (!archive) return false;
    zip_file_t* entry = zip_fopen_index(archive, 0, 0);
    std::FILE* out = entry ? std::fopen(database_.c_str(), "wb") : nullptr;
    bool written = out != nullptr;
    char buffer[65536];
    zip_int64_t got = 0;
    // `zip_fread` gives 0 at the end and a negative number on an error; both end the loop, as does
    // a short write.
    while (written && (got = zip_fread(entry, buffer, sizeof buffer)) > 0) {
      written = std::fwrite(buffer, 1, static_cast<std::size_t>(got), out) == static_cast<std::size_t>(got);
    }
    // `fclose` comes first in the condition so that it runs even after a failed write, and it
    // reports errors of the last buffered bytes. `got == 0` tells a complete read from a broken
    // one.
    if (out) written = std::fclose(out) == 0 && written && got == 0;
    if (entry) zip_fclose(entry);
    zip_discard(archive);
    return written;
  }

  // SQLite opens files lazily and the create flag accepts a missing one, so a successful open
  // proves little. The step to a first row shows that the table is there and filled.
  bool openAndRead() const {
    sqlite3* db = nullptr;
    bool read =
        sqlite3_open_v2(database_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    sqlite3_stmt* row = nullptr;
    if (read) sqlite3_prepare_v2(db, "SELECT * FROM preguntes LIMIT 1", -1, &row, nullptr);
    read = read && row && sqlite3_step(row) == SQLITE_ROW;
    // Finalizing a null statement does nothing, and a handle has to be closed even when opening it
    // failed, so both calls run on every path.
    sqlite3_finalize(row);
    sqlite3_close_v2(db);
    return read;
  }

 private:
  std::string code_;
  std::string zip_;
  std::filesystem::path folder_;
  std::string database_;
};

/// Unpacks and opens the bare way, with the tool or with the library, every iteration.
void runBareInstall(benchmark::State& state, bool withTool) {
  // Must come before `BareInstall`, which asks the configured application for its folders.
  world();
  BareInstall bare(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    bare.clear();
    state.ResumeTiming();
    // Both steps are timed together, and the database is not opened if the unpacking failed.
    if (!(withTool ? bare.unzipTool() : bare.unzipLibrary()) || !bare.openAndRead()) {
      state.SkipWithError("the unpacking or the unpacked database failed (is unzip installed?)");
      break;
    }
  }
}

void BM_UnzipPlusOpen(benchmark::State& state) { runBareInstall(state, true); }
// The same sizes as in `BM_FirstDrawInstalls`, so the figures can be set side by side.
BENCHMARK(BM_UnzipPlusOpen)->Arg(150)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_LibzipUnpackPlusOpen(benchmark::State& state) { runBareInstall(state, false); }
BENCHMARK(BM_LibzipUnpackPlusOpen)->Arg(150)->Arg(600)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_DecryptOneValue(benchmark::State& state) {
  world();
  // Encrypted once, outside the loop, so only the decryption is timed.
  const std::string stored = StringUtil::EncryptUsernamePassword("Which planet is the largest in the solar system?");
  for (auto _ : state) benchmark::DoNotOptimize(StringUtil::DecryptUsernamePassword(stored));
}
BENCHMARK(BM_DecryptOneValue)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out in place of the library's ready-made main because the world has to be torn down
// before the function returns. Unknown arguments end the program before any pack is generated.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The temporary folders go while the settings store can still be closed.
  worldSlot().reset();
  return 0;
}

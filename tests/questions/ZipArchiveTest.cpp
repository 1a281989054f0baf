/*
 * Builds archives and checks that ZipArchive installs one wanted entry, refuses input that breaks
 * the limits or misstates its sizes, and leaves the output directory as it was after a refusal.
 * The fixture's archive() makes real archives, declaring() falsifies their sizes, and outFiles()
 * shows what an installation left behind. The last test turns the question round and holds the
 * shipped packs against the same limits, so that tightening them cannot shut out real packs
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "questions/QuestionPack.h"
#include "questions/ZipArchive.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ZipArchiveTest : public KraspTest {
 protected:
  // Each call overwrites the same made.zip and hands back its bytes. The file lies beside "out",
  // not in it, so it never shows up in outFiles().
  std::string archive(const std::vector<ZipArchive::Entry>& entries) const {
    const auto zip = dataDir() / "made.zip";
    ZipArchive::write(zip, entries);
    std::ifstream in(zip, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  /// The archive with every entry's uncompressed size rewritten in both its headers, as a
  /// hostile archive would declare it.
  static std::string declaring(std::string zip, std::uint32_t size) {
    // The uncompressed size is a 32-bit little-endian field, 22 bytes into a local header and 24
    // into a central directory header. Declaring 1000, which is 0x3E8, writes the bytes E8 03 00
    // 00.
    auto patch = [&](const char* signature, std::size_t offset) {
      for (std::size_t at = zip.find(signature, 0, 4); at != std::string::npos; at = zip.find(signature, at + 4, 4)) {
        for (int i = 0; i < 4; ++i) zip[at + offset + static_cast<std::size_t>(i)] = static_cast<char>(size >> (8 * i));
      }
    };
    patch("PK\x03\x04", 22);
    patch("PK\x01\x02", 24);
    return zip;
  }
  std::filesystem::path target() const { return dataDir() / "out" / "EN.rar"; }
  // Directory order is unspecified, so the lists compared with this one hold at most one name.
  std::vector<std::string> outFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir() / "out")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  void SetUp() override {
    KraspTest::SetUp();
    std::filesystem::create_directories(dataDir() / "out");
  }
};

TEST_F(ZipArchiveTest, InstallsOneEntryAndNamesTheOthers) {
  const std::string zip = archive({{"a.txt", "A"}, {"EN.rar", "database bytes"}, {"../b", "B"}});
  const auto installed = ZipArchive::installEntry(zip, "EN.rar", target(), QuestionPack::limits());
  // "database bytes" is 14 characters long; the skipped names are expected in archive order,
  // without EN.rar.
  EXPECT_EQ(installed.bytes, 14u);
  EXPECT_EQ(installed.skipped, (std::vector<std::string>{"a.txt", "../b"}));
  std::ifstream in(target(), std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "database bytes");
  EXPECT_EQ(outFiles(), std::vector<std::string>{"EN.rar"});
}

TEST_F(ZipArchiveTest, ArchivesBeyondTheLimitsAreRefusedBeforeAnythingIsWritten) {
  const ZipArchive::Limits& limits = QuestionPack::limits();
  const std::string tooBig(limits.maxEntryBytes + 1, '\0');
  std::vector<ZipArchive::Entry> many;
  // The <= pushes one entry more than the limit: a limit of 10 would give e0 to e10, eleven
  // entries before EN.rar is added.
  for (std::size_t i = 0; i <= limits.maxEntries; ++i) many.push_back({"e" + std::to_string(i), "x"});
  many.push_back({"EN.rar", "db"});
  // Rounding down and adding one makes three of these exceed the total: for a total of 100 each is
  // 34 bytes, together 102.
  const std::string third(limits.maxTotalBytes / 3 + 1, '\0');
  struct Case {
    const char* what;
    std::string zip;
  };
  const std::vector<Case> cases = {
      {"too many entries", archive(many)},
      {"an entry larger than allowed", archive({{"EN.rar", tooBig}})},
      {"another entry larger than allowed", archive({{"EN.rar", "db"}, {"big", tooBig}})},
      {"entries larger than allowed together", archive({{"EN.rar", third}, {"b", third}, {"c", third}})},
      {"a small archive declaring 4 GB", declaring(archive({{"EN.rar", std::string(15000, 'q')}}), 0xFFFFFFF0u)},
      {"an entry that unpacks to more than it declares",
       declaring(archive({{"EN.rar", std::string(4u << 20, '\0')}}), 1000)},
      {"an entry that unpacks to less than it declares", declaring(archive({{"EN.rar", "short"}}), 1000)},
      {"not an archive", "PK\x03\x04 not really"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.zip.size(), 1u << 20) << "the hostile archives are small";
    EXPECT_THROW(ZipArchive::installEntry(c.zip, "EN.rar", target(), limits), std::runtime_error);
    EXPECT_EQ(outFiles(), std::vector<std::string>{}) << "not even a partial file is left";
    EXPECT_THROW(ZipArchive::readAllBytes(c.zip, limits), std::runtime_error);
  }
  EXPECT_THROW(ZipArchive::installEntry("", "EN.rar", target(), limits), std::runtime_error) << "no entry at all";
  EXPECT_EQ(outFiles(), std::vector<std::string>{});
}

TEST_F(ZipArchiveTest, AFailedInstallationLeavesTheFileInPlace) {
  const std::filesystem::path file = target();
  std::ofstream(file) << "the installed database";
  // The entry holds 5 bytes but declares 1000, so the replacement fails although a file already
  // stands there.
  EXPECT_THROW(ZipArchive::installEntry(declaring(archive({{"EN.rar", "short"}}), 1000), "EN.rar", file,
                                        QuestionPack::limits()),
               std::runtime_error);
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "the installed database");
  EXPECT_EQ(outFiles(), std::vector<std::string>{"EN.rar"});
}

TEST_F(ZipArchiveTest, ShippedPacksStayWellInsideTheLimits) {
  std::uint64_t largest = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KRASP_TEST_ASSETS)) {
    if (entry.path().extension() != ".zip") continue;
    for (const auto& inside : ZipArchive::readAll(entry.path(), QuestionPack::limits())) {
      largest = std::max<std::uint64_t>(largest, inside.data.size());
    }
  }
  // Without a single pack, largest would stay 0 and the comparison below would pass having checked
  // nothing.
  ASSERT_GT(largest, 0u);
  EXPECT_LT(largest * 4, QuestionPack::limits().maxEntryBytes) << "room for packs four times larger";
}

}  // namespace

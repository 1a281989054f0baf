/*
 * Checks how configuration files turn into settings: the packaged values, an overlay on top of
 * them, and files that are absent or malformed. Configuration::load feeds both the lookup by key
 * and static members such as AppParams::gameId, and the tests read both. These values are shared
 * by the whole process and change with each load, so a test copies what it wants to compare before
 * loading again. Problems are observed through error entries in the debug log.
 */
#include "core/Configuration.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AppParams.h"
#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "services/GPSID.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ConfigurationTest : public KraspTest {
 protected:
  std::filesystem::path writeFile(const std::string& name, const std::string& text) {
    std::filesystem::path file = dataDir() / name;
    std::ofstream(file) << text;
    return file;
  }
  // Keeps only the entries of Error severity. The log collects over time, so a test that counts
  // errors for one load clears it beforehand.
  static std::vector<std::string> errors() {
    std::vector<std::string> found;
    for (const auto& entry : engine::Debug::entries()) {
      if (entry.severity == engine::LogSeverity::Error) found.push_back(entry.text);
    }
    return found;
  }
  /// Points the game at an assets folder of its own holding `configuration` (or no file).
  void useAssets(const std::optional<std::string>& configuration) {
    // Without a configuration the folder is only created; a file written there by an earlier call
    // stays. A case that needs the file to be absent must therefore run before those that write
    // one.
    std::filesystem::path assets = dataDir() / "assets";
    std::filesystem::create_directories(assets);
    if (configuration) std::ofstream(assets / Configuration::fileName) << *configuration;
    engine::Application::Config config;
    // Data and assets get sibling folders below the test's own directory, so neither mixes with
    // the other.
    config.dataDir = dataDir() / "data";
    config.assetsDir = assets;
    config.headless = true;
    engine::Application::configure(config);
  }
};

TEST_F(ConfigurationTest, PackagedIdsAreReadAndValidInForm) {
  const std::vector<const std::string*> gameServiceIds = {
      &GPSID::achievement_1_bomba,
      &GPSID::achievement_5_bombas,
      &GPSID::achievement_10_bombas,
      &GPSID::achievement_25_bombas,
      &GPSID::achievement_50_bombas,
      &GPSID::achievement_100_bombas,
      &GPSID::leaderboard_puntos_mximos,
      &GPSID::leaderboard_10__puntos_mximos,
      &GPSID::leaderboard_bombas_desactivadas,
      &GPSID::leaderboard_puntos_totales,
      &GPSID::leaderboard_modo_2_minutos__puntos_mximos,
      &GPSID::leaderboard_modo_10_bombas__puntos_mximos,
      &GPSID::leaderboard_modo_krasp__puntos_mximos,
      &GPSID::leaderboard_modo_final__puntos_mximos,
  };
  // A set drops duplicates, so it ends up smaller than the list if two ids are equal.
  std::set<std::string> distinct;
  for (const std::string* id : gameServiceIds) {
    EXPECT_EQ(id->size(), 18u) << "\"" << *id << "\"";
    distinct.insert(*id);
  }
  EXPECT_EQ(distinct.size(), gameServiceIds.size()) << "two boards or achievements share an id";
  ASSERT_EQ(AppParams::gameId.size(), 7u);
  // std::isdigit is undefined for negative values, which a plain char can hold, hence the cast.
  for (char c : AppParams::gameId) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << AppParams::gameId;
  EXPECT_EQ(AppParams::placementNuboSmallId, "smallBanner");
  for (const std::string* unit : {&AppParams::admobAndroidFullid, &AppParams::admobIphoneFullid,
                                  &AppParams::admobAndroidSmallid, &AppParams::admobIphoneSmallid}) {
    EXPECT_EQ(unit->rfind("ca-app-pub-", 0), 0u) << *unit;
  }
  EXPECT_TRUE(errors().empty());
}

TEST_F(ConfigurationTest, AnOverlayReplacesAndAddsValuesAndTheRestStays) {
  Configuration::load();
  // Copies, not references: the static members are overwritten by the loads below.
  const std::string packagedBoard = GPSID::leaderboard_puntos_mximos;
  const std::string packagedService = Configuration::get("notification_url");
  // The overlay names two keys. The leaderboard id is not among them and must keep its packaged
  // value.
  auto overlay = writeFile("local.conf", "# a local server\ngameId = 7654321\nnotification_url = http://127.0.0.1:9/\n");
  Configuration::load(overlay);
  EXPECT_EQ(AppParams::gameId, "7654321");
  EXPECT_EQ(Configuration::get("notification_url"), "http://127.0.0.1:9/");
  EXPECT_EQ(GPSID::leaderboard_puntos_mximos, packagedBoard);
  // An unknown key gives an empty string, so a caller cannot tell it from a key with an empty
  // value.
  EXPECT_EQ(Configuration::get("no_such_key"), "");
  // Loading without an overlay drops the values of the previous one instead of keeping them.
  Configuration::load();
  EXPECT_EQ(Configuration::get("notification_url"), packagedService) << "a new load starts from the packaged file again";
}

TEST_F(ConfigurationTest, BadFilesGiveOneErrorLineAndLeaveTheirValuesOut) {
  // The overlay field has three meanings: nullopt loads none, an empty string names a file that
  // does not exist, and other text is written to bad.conf.
  struct Case {
    const char* what;
    std::optional<std::string> packaged;
    std::optional<std::string> overlay;
    std::string expectedGameId;
    std::string errorMentions;
  };
  const std::vector<Case> cases = {
      {"packaged file missing", std::nullopt, std::nullopt, "", "krasp.conf"},
      {"packaged file malformed", "gameId = 1234567\nthis line has no equals sign\n", std::nullopt, "", "krasp.conf:2"},
      {"overlay missing", "gameId = 1234567\n", "", "1234567", "missing.conf"},
      {"overlay malformed", "gameId = 1234567\n", "gameId = 7654321\n= nameless\n", "1234567", "bad.conf:2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the log so that the single error counted below belongs to this case.
    engine::Debug::clear();
    useAssets(c.packaged);
    std::optional<std::filesystem::path> overlay;
    if (c.overlay) overlay = c.overlay->empty() ? dataDir() / "missing.conf" : writeFile("bad.conf", *c.overlay);
    Configuration::load(overlay);
    EXPECT_EQ(AppParams::gameId, c.expectedGameId);
    auto lines = errors();
    // Stops here unless there is exactly one line, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.errorMentions), std::string::npos) << lines[0];
  }
}

}  // namespace

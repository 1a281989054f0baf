/*
 * Answers the game-service calls from one session, which holds the store, the catalogue, the
 * signed-in player and two switches. A sign-in puts the store's profile into the session, and
 * reports, score loads and screens look for it there before they touch the store. Results go back
 * through `Engine::runLater`, so a caller's completion does not run inside the call that started
 * it. The two screen methods join store rows with the catalogue's ids and texts into a page and
 * hand that to `DesktopGameServicesScreen`.
 */
#include "platform/sdk/DesktopGameServices.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "platform/base/Debug.h"
#include "platform/device/Application.h"
#include "platform/device/WallClock.h"
#include "platform/engine/Engine.h"
#include "platform/sdk/DesktopGameServicesScreen.h"

namespace engine {

// The service owns its session through a shared pointer, so work that runs later can hold it
// weakly and find out whether the service still stands.
struct DesktopGameServices::Session {
  std::unique_ptr<DesktopGameServicesStore> store;
  Catalogue catalogue;
  std::optional<DesktopGameServicesStore::Profile> player;
  bool signInFails = false;
  bool debugLogging = true;

  // Opens the store on first use and returns the same one afterwards, so no file is touched before
  // something has to be read or kept.
  DesktopGameServicesStore& data() {
    if (!store) store = std::make_unique<DesktopGameServicesStore>(Application::persistentDataPath() / kStoreFile);
    return *store;
  }

  /// The console's text for `key`, or `fallback` when it has none.
  std::string text(const std::string& key, const std::string& fallback) const {
    // A missing `text` function and an empty answer both lead to the fallback: with no catalogue
    // set, `text("close", "Close")` gives "Close".
    std::string answer = catalogue.text ? catalogue.text(key) : "";
    return answer.empty() ? fallback : answer;
  }

  // The switch silences these lines only; the warnings of failed calls are written directly and
  // come through either way.
  void log(const std::string& line) const {
    if (debugLogging) Debug::Log("Local game service: " + line);
  }
};

namespace {

/// The desktop user's name for the local profile.
std::string localName() {
  // `USER` is tried before `LOGNAME`, and a variable that is set but empty counts as missing. With
  // neither, the name is "Player".
  for (const char* variable : {"USER", "LOGNAME"}) {
    if (const char* name = std::getenv(variable); name && *name) return name;
  }
  return "Player";
}

// Turns a stored time in Unix seconds into local date and time, to the minute, for the screens.
std::string when(long long unixSeconds) {
  return WallClock::formatLocal(WallClock::TimePoint(std::chrono::seconds(unixSeconds)), "%Y-%m-%d %H:%M");
}

long long nowSeconds() { return WallClock::toUnixSeconds(WallClock::now()); }

/// Runs `done(ok)` on a later frame.
void deliver(GameServices::Completion done, bool ok) {
  // An empty completion queues nothing. Otherwise it is moved into the queued call together with
  // `ok`, so neither depends on the caller's variables living on.
  if (!done) return;
  Engine::runLater([done = std::move(done), ok] { done(ok); });
}

/// The ids of the catalogue first, in its order, then the others found, in theirs.
std::vector<std::string> listed(const std::vector<std::string>& catalogued, const std::vector<std::string>& found) {
  // With {a, b} catalogued and {c, a} found the result is {a, b, c}: an id known only to the store
  // is still listed, and one known to both appears once.
  std::vector<std::string> ids = catalogued;
  for (const auto& id : found) {
    bool known = false;
    for (const auto& other : ids) known = known || other == id;
    if (!known) ids.push_back(id);
  }
  return ids;
}

// Rounds down, so 99.9 reads "99%" and an unfinished achievement is not shown as complete.
std::string percentText(double percent) { return std::to_string(static_cast<int>(std::floor(percent))) + "%"; }

}  // namespace

DesktopGameServices::DesktopGameServices() : session_(std::make_shared<Session>()) {}

DesktopGameServices::~DesktopGameServices() = default;

void DesktopGameServices::setCatalogue(Catalogue catalogue) { session_->catalogue = std::move(catalogue); }
void DesktopGameServices::setSignInFails(bool fails) { session_->signInFails = fails; }
bool DesktopGameServices::signInFails() const { return session_->signInFails; }

std::optional<std::string> DesktopGameServices::playerName() const {
  if (!session_->player) return std::nullopt;
  return session_->player->name;
}

// Opens the store if nothing has used it yet.
DesktopGameServicesStore& DesktopGameServices::store() { return session_->data(); }

void DesktopGameServices::onSetDebugLogging(bool on) { session_->debugLogging = on; }

void DesktopGameServices::onActivate() { session_->log("active"); }

// Being signed in means that the session holds a profile; there is no separate flag to keep in
// step.
bool DesktopGameServices::onIsAuthenticated() { return session_->player.has_value(); }

void DesktopGameServices::onAuthenticate(Completion done) {
  // The queued sign-in holds the session weakly. If the service is gone by the time it runs, it
  // stops there and `done` is not called.
  std::weak_ptr<Session> weak = session_;
  Engine::runLater([weak, done = std::move(done)] {
    auto session = weak.lock();
    if (!session) return;
    // The switch is read when the queued call runs, not when sign-in was asked for. A failure also
    // signs out a player who was signed in before.
    if (session->signInFails) {
      session->player.reset();
      Debug::LogWarning("Local game service: sign-in failed");
    } else {
      // The desktop name matters only for the first profile: once the store has one, it comes back
      // with the name it was made with. The result is empty when a new profile could not be
      // written.
      session->player = session->data().profile(localName());
      if (session->player) session->log("signed in as " + session->player->name);
    }
    if (done) done(session->player.has_value());
  });
}

// Keeps a score under the signed-in player with the present time. Without a player or a board name
// nothing is written, and `done` gets false on a later frame.
void DesktopGameServices::onReportScore(std::int64_t score, const std::string& board, Completion done) {
  Session& session = *session_;
  if (!session.player || board.empty()) {
    Debug::LogWarning("Local game service: score not kept (" + std::string(board.empty() ? "no board" : "signed out") +
                      ")");
    deliver(std::move(done), false);
    return;
  }
  // False when the store could not commit the report, so `done` learns whether the score was
  // really kept.
  bool kept = session.data().addScore(session.player->id, {board, score, nowSeconds()});
  deliver(std::move(done), kept);
}

void DesktopGameServices::onReportProgress(const std::string& achievement, double percent, Completion done) {
  Session& session = *session_;
  // The tests run from left to right: the player is dereferenced only after it is known to be
  // there, and the store is not opened for a call that is refused anyway.
  bool kept = session.player && !achievement.empty() &&
              session.data().setProgress(session.player->id, achievement, percent, nowSeconds());
  if (!kept) Debug::LogWarning("Local game service: progress of \"" + achievement + "\" not kept");
  deliver(std::move(done), kept);
}

void DesktopGameServices::onIncrementAchievement(const std::string& achievement, int steps, Completion done) {
  Session& session = *session_;
  // Adds to the step count alone; the achievement's percentage and unlock time are left as they
  // were.
  bool kept = session.player && !achievement.empty() && session.data().addSteps(session.player->id, achievement, steps);
  if (!kept) Debug::LogWarning("Local game service: steps of \"" + achievement + "\" not kept");
  deliver(std::move(done), kept);
}

void DesktopGameServices::onLoadPlayerScore(const std::string& board, ScoreLoaded done) {
  // Stays empty when nobody is signed in or the board has no score, and is delivered like that.
  // The store is read at once and the result copied into the queued call, so a score reported in
  // between does not change it.
  std::optional<PlayerScore> found;
  Session& session = *session_;
  if (session.player) {
    if (auto best = session.data().best(session.player->id, board)) found = PlayerScore{best->score, best->reportedAt};
  }
  if (!done) return;
  Engine::runLater([done = std::move(done), found] { done(found); });
}

// Shows one board when `board` is given, otherwise a list of all boards whose rows lead to the
// single ones. Without a signed-in player it only warns, and a screen already open stays.
void DesktopGameServices::onShowLeaderboardUI(const std::optional<std::string>& board) {
  std::shared_ptr<Session> session = session_;
  if (!session->player) {
    Debug::LogWarning("Local game service: the leaderboards need a signed-in player");
    return;
  }
  const std::string& player = session->player->id;
  DesktopGameServicesScreen::Page page;
  page.closeText = session->text("close", "Close");
  page.emptyText = session->text("no_scores", "No scores yet");
  if (board) {
    page.kind = "leaderboard";
    page.title = session->text(*board, *board);
    page.subtitle = session->text("latest_scores", "Latest scores");
    // The best score comes first and highlighted, then up to `kReportsShown` recent reports, among
    // which the best may appear again. A board without a best gets no rows, so the page shows its
    // empty text.
    if (auto best = session->data().best(player, *board)) {
      page.rows.push_back({"1. " + session->player->name, std::to_string(best->score),
                           session->text("best", "Best") + " · " + when(best->reportedAt), true, nullptr});
      for (const auto& report : session->data().reports(player, *board, kReportsShown)) {
        page.rows.push_back({std::to_string(report.score), "", when(report.reportedAt), false, nullptr});
      }
    }
  } else {
    page.kind = "leaderboards";
    page.title = session->text("leaderboards", "Leaderboards");
    // The map finds a board's best by id, while `found` keeps the order in which the store
    // returned the boards.
    std::map<std::string, DesktopGameServicesStore::Score> bests;
    std::vector<std::string> found;
    for (const auto& best : session->data().bests(player)) {
      bests[best.board] = best;
      found.push_back(best.board);
    }
    // A row's click holds the session weakly and checks it before using `this`, so a click after
    // the service has gone does nothing.
    std::weak_ptr<Session> weak = session;
    for (const auto& id : listed(session->catalogue.boards, found)) {
      auto best = bests.find(id);
      bool scored = best != bests.end();
      // A catalogued board without a score still gets a row, with an empty value and the "no
      // scores" text as its detail.
      page.rows.push_back({session->text(id, id), scored ? std::to_string(best->second.score) : "",
                           scored ? when(best->second.reportedAt) : session->text("no_scores", "No scores yet"), false,
                           [this, weak, id] {
                             if (weak.lock()) onShowLeaderboardUI(id);
                           }});
    }
  }
  DesktopGameServicesScreen::show(page);
}

void DesktopGameServices::onShowAchievementsUI() {
  Session& session = *session_;
  if (!session.player) {
    Debug::LogWarning("Local game service: the achievements need a signed-in player");
    return;
  }
  // Same pairing as for the boards: a map for lookup by id, and a list that keeps the store's
  // order.
  std::map<std::string, DesktopGameServicesStore::Progress> progress;
  std::vector<std::string> found;
  for (const auto& entry : session.data().progress(session.player->id)) {
    progress[entry.achievement] = entry;
    found.push_back(entry.achievement);
  }
  DesktopGameServicesScreen::Page page;
  page.kind = "achievements";
  page.title = session.text("achievements", "Achievements");
  page.closeText = session.text("close", "Close");
  page.emptyText = session.text("no_scores", "No scores yet");
  for (const auto& id : listed(session.catalogue.achievements, found)) {
    auto entry = progress.find(id);
    // Each achievement starts out as locked, which is also how one that the store has no entry for
    // is shown.
    DesktopGameServicesScreen::Row row{session.text(id, id), "", session.text("locked", "Locked"), false, nullptr};
    if (entry != progress.end()) {
      const auto& state = entry->second;
      // An unlock time wins over steps, and steps over a percentage: an entry with 3 steps and 40
      // percent shows "3". In the last two cases the detail still says locked.
      if (state.unlockedAt) {
        row.highlighted = true;
        row.value = "✓";
        row.detail = session.text("unlocked", "Unlocked") + " · " + when(*state.unlockedAt);
      } else if (state.steps > 0) {
        row.value = std::to_string(state.steps);
      } else if (state.percent > 0) {
        row.value = percentText(state.percent);
      }
    }
    page.rows.push_back(row);
  }
  DesktopGameServicesScreen::show(page);
}

}  // namespace engine

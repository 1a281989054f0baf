#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

/// The local game service's own screen, drawn over the game as a phone's game service
/// draws its screens: a title, an optional line under it, rows of a name, a value and a
/// detail, and a close button. While it stands, every key goes to it and the back key
/// closes it, as does its button. One at a time: showing another replaces it.
class DesktopGameServicesScreen : public Component {
 public:
  struct Row {
    std::string name;
    std::string value;
    std::string detail;
    bool highlighted = false;
    /// When set, the row is a button.
    std::function<void()> onClick;
  };
  struct Page {
    std::string kind;  ///< "leaderboard", "leaderboards" or "achievements", for the record
    std::string title;
    std::string subtitle;
    std::vector<Row> rows;
    /// Shown in place of the rows when there are none.
    std::string emptyText;
    std::string closeText = "Close";
  };

  static constexpr const char* kRootName = "LocalGameServices";
  static constexpr int kSortingOrder = 1000;
  /// The outbox action that records what a screen shows (kind, title, then one
  /// "name | value | detail" per row).
  static constexpr const char* kShownAction = "LocalGameServices.shown";

  /// Builds and shows `page` over everything else.
  static void show(const Page& page);
  /// The screen shown now, or null.
  static DesktopGameServicesScreen* shown();
  /// Closes the screen shown now, if any.
  static void closeShown();

  const std::string& kind() const { return kind_; }
  void close();
  void OnDestroy() override;

 private:
  std::string kind_;
  bool closed_ = false;
};

}  // namespace engine

#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/net/WebRequest.h"

/// Reads the publisher's list of its other games ("games.txt" on its web server) and writes
/// the list's lines to the debug log. Nothing in the game shows the list.
class ReadMoreGames : public engine::Component {
 public:
  /// The list folder on the publisher's web server (configuration "more_games_url"), fixed
  /// when the component is made.
  const std::string URL;
  static constexpr const char* FILE = "games.txt";

  ReadMoreGames();

  void Start() override;

  /// `URL` + "/" + `FILE`.
  std::string getURL() const;
  /// The address of an entry's picture: `URL` + "/img/" + `nomImage`.
  std::string getURLImatge(const std::string& nomImage) const;
  /// Prepares the request for the list and starts `CopyToLocal` with it.
  void readServerCopyLocal();
  /// Sends the request and logs every line of the body, whatever the outcome.
  engine::Sequence CopyToLocal(engine::WebRequest resultFromServer);
};

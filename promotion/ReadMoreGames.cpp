/*
 * Fetches a text list over the network when the component starts and logs it line by line. The
 * request is built first and handed to a timed sequence, which waits for the reply.
 */
#include "promotion/ReadMoreGames.h"

#include "core/Configuration.h"
#include "toolkit/Logs.h"
#include "toolkit/Utf8.h"

ReadMoreGames::ReadMoreGames() : URL(Configuration::get("more_games_url") + "/APPS/ORVELLIB/moregames") {}

void ReadMoreGames::Start() { readServerCopyLocal(); }

std::string ReadMoreGames::getURL() const { return URL + "/" + FILE; }

std::string ReadMoreGames::getURLImatge(const std::string& nomImage) const { return URL + "/img/" + nomImage; }

void ReadMoreGames::readServerCopyLocal() { StartSequence(CopyToLocal(engine::WebRequest::Get(getURL()))); }

engine::Sequence ReadMoreGames::CopyToLocal(engine::WebRequest resultFromServer) {
  co_await resultFromServer.SendWebRequest();
  const std::string text = Utf8::sanitize(resultFromServer.text());
  // "a\nb" logs "a" here and "b" after the loop; an empty body still logs one empty line.
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    Logs::info(text.substr(from, at - from));
  }
  Logs::info(text.substr(from));
}

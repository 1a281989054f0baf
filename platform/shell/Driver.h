#pragma once

#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class GameLoop;
class GameObject;
class HeadlessBackend;

/// The scripted driver: one command a line, one answer a line (texts with line breaks are
/// written with "\n" escapes), except the list answers of `tree`, `log` and `events`, which
/// give their line count first and then that many lines. A bad command answers one line
/// starting with "error:" and the driver goes on; so does a line longer than kMaxLineBytes,
/// which is skipped whole.
class Driver {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;
  /// The most frames one `wait` runs before it gives up with an error.
  static constexpr long long kMaxWaitFrames = 10'000'000;
  /// The shortest frame `dt` accepts; below it the clock would barely move.
  static constexpr double kMinFrameSeconds = 0.001;

  enum class LineRead { Line, TooLong, End };
  /// Reads one line of at most kMaxLineBytes into `line` (without its line break); a longer
  /// line is read to its end, dropped, and reported as TooLong.
  static LineRead readLine(std::istream& in, std::string& line);

  /// The answer to one command: one line, or a list.
  struct Answer {
    std::vector<std::string> lines;
    bool isList = false;
    static Answer line(std::string text) { return {{std::move(text)}, false}; }
    static Answer list(std::vector<std::string> items) { return {std::move(items), true}; }
    static Answer error(const std::string& text) { return line("error: " + text); }
  };
  using Command = std::function<Answer(const std::vector<std::string>& args)>;

  /// `headless` is the virtual-clock backend when running headless (for `dt`), else null.
  Driver(GameLoop& loop, HeadlessBackend* headless);

  /// Adds or replaces a command; later subsystems register theirs here.
  void addCommand(const std::string& name, Command command);
  /// Runs one command line and returns its answer lines as written.
  std::vector<std::string> execute(const std::string& line);
  /// Reads commands until `quit` or the end of the input, writing every answer. Between
  /// commands no frame runs (the virtual clock waits for the script).
  void run(std::istream& in, std::ostream& out);
  /// The same for a real-time window: a reader thread collects the lines and the window
  /// keeps running frames while it waits for the next command.
  void runAlongside(std::istream& in, std::ostream& out);

  /// A path from a scene root ("Canvas/CanvasGame/TextTime") or the name of an active
  /// object anywhere; null when nothing matches.
  static GameObject* resolve(const std::string& name);
  /// Text with line breaks, tabs and backslashes escaped.
  static std::string escape(const std::string& text);

 private:
  void addBuiltins();
  void runFrames(int count);

  GameLoop& loop_;
  HeadlessBackend* headless_;
  std::map<std::string, Command> commands_;
  std::size_t logSeen_ = 0;
  std::size_t eventsSeen_ = 0;
};

}  // namespace engine

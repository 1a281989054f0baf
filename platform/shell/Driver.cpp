/*
 * Drives the game by text: a line comes in, its first word picks a command, and the answer goes
 * out as lines. Commands that feed input or load a scene queue the change and run a frame before
 * they answer, so the game has had a chance to react. `run` lets frames pass only when a command
 * asks for them; `runAlongside` keeps the game running between commands and reads on a second
 * thread, while commands still execute on the loop's own. Both go through `execute`, and both ask
 * the application to quit when they end.
 */
#include "platform/shell/Driver.h"

#include <cxxabi.h>
#include <signal.h>
#include <time.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <typeinfo>

#include "platform/base/Debug.h"
#include "platform/base/Outbox.h"
#include "platform/device/Application.h"
#include "platform/device/KeyValueStore.h"
#include "platform/engine/CanvasSpace.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/Backend.h"
#include "platform/render/HeadlessBackend.h"
#include "platform/shell/ClockCommands.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/FrameStats.h"
#include "platform/shell/GameLoop.h"
#include "platform/shell/GameServicesCommands.h"
#include "platform/shell/SdkCommands.h"
#include "platform/shell/WebCommands.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

using Answer = Driver::Answer;

/// How long the window waits for a command before it runs a frame without one.
constexpr std::chrono::milliseconds kCommandWait{1};

// Runs of whitespace count as one separator, so no word is ever empty, and a carriage return at
// the end of a line disappears. A blank line gives no words.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

/// Everything after the first `skip` words, as written (for values with spaces).
std::string restAfter(const std::string& line, std::size_t skip) {
  // Each round steps over blanks and then over one word. For "pref set KEY text a  b" and a skip
  // of 4, `pos` ends on the "a", and both spaces before the "b" are kept. Blanks at the end belong
  // to the value too.
  std::size_t pos = 0;
  for (std::size_t i = 0; i < skip; ++i) {
    pos = line.find_first_not_of(" \t", pos);
    if (pos == std::string::npos) return "";
    pos = line.find_first_of(" \t", pos);
    if (pos == std::string::npos) return "";
  }
  pos = line.find_first_not_of(" \t", pos);
  return pos == std::string::npos ? "" : line.substr(pos);
}

// Succeeds only when the whole text is one decimal number that fits; "12x", an empty text and an
// overflowing number all fail. A leading minus is accepted, so callers check the range themselves.
bool parseInt(const std::string& text, long long& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Exponents are accepted, so "1e3" is 1000. "1e999" overflows to infinity and is refused along
// with "inf" and "nan". `value` may be written even on failure; only the result tells whether it
// counts.
bool parseDouble(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value);
}

// %g keeps six significant digits and drops trailing zeros: 1.5 gives "1.5" and 1234567 gives
// "1.23457e+06". The buffer has room for the longest such text.
std::string format(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
  return buffer;
}

// The demangled name is allocated with malloc, hence the free in the deleter. If demangling fails
// the mangled name is used. Only a leading "engine::", eight characters, is cut off.
std::string typeName(const Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (name.rfind("engine::", 0) == 0) name = name.substr(8);
  return name;
}

// The order matters for an object with several labels: its own text comes first, then one that is
// showing, and a hidden one only when there is no other.
Text* labelOf(GameObject& object) {
  if (auto* own = object.GetComponent<Text>()) return own;
  if (auto* active = object.GetComponentInChildren<Text>(false)) return active;
  return object.GetComponentInChildren<Text>(true);
}

// Lists an object before its children, two spaces deeper a level, such as "  Play active
// [Image,Button]" at depth 1. Texts are escaped because a line break in one would split its entry
// and put the count that leads the list out of step.
void treeLines(GameObject& object, int depth, std::vector<std::string>& lines) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += object.name();
  line += object.activeInHierarchy() ? " active" : " inactive";
  std::string kinds;
  for (const auto& component : object.components()) kinds += (kinds.empty() ? "" : ",") + typeName(*component);
  if (!kinds.empty()) line += " [" + kinds + "]";
  if (auto* text = object.GetComponent<Text>()) line += " \"" + Driver::escape(text->text) + "\"";
  lines.push_back(line);
  for (std::size_t i = 0; i < object.childCount(); ++i) treeLines(object.child(i), depth + 1, lines);
}

/// Writes a command's answer lines and flushes them. A reader that has gone away makes the
/// write fail instead of ending the process: the pipe signal is held back in this thread
/// while writing and taken off again, so nothing process-wide (which programs the game
/// starts would inherit) changes.
bool writeAnswer(std::ostream& out, const std::vector<std::string>& lines) {
  sigset_t pipeSignal, before;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
  for (const auto& answer : lines) out << answer << '\n';
  // The flush pushes buffered text into the pipe, so it has to happen while the signal is held
  // back and before the stream's state is read.
  out.flush();
  const bool written = out.good();
  // A failed write may have left the signal pending. It must be taken before the old mask returns,
  // or unblocking it would deliver it and could end the process. The zero timeout makes the call
  // return at once when nothing is pending.
  if (!written) {
    const timespec now{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return written;
}

/// Logs why the game ends when the driver's reader has gone, and ends it.
void endForClosedOutput() {
  Debug::Log("The driver's output is closed: the game ends");
  Application::Quit();
}

}  // namespace

// The built-in commands go in first, so a later group that used one of their names would replace
// it. The registered lambdas capture `this`, so the driver has to stay where it is while its
// commands are in use. `headless` may be null, and then "dt" is refused.
Driver::Driver(GameLoop& loop, HeadlessBackend* headless) : loop_(loop), headless_(headless) {
  addBuiltins();
  addClockCommands(*this);
  addWebCommands(*this, loop_);
  GameServicesCommands::addTo(*this);
  addSdkCommands(*this);
}

// A name registered twice keeps the later command. `execute` handles "pref" before it looks in
// this map, so a command added under that name would not be reached.
void Driver::addCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

// Keeps a text on one answer line. The backslash is doubled so that a reader can undo the
// escaping: a real line break becomes \n, while a backslash followed by an "n" in the text becomes
// \\n.
std::string Driver::escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

// A name without a slash goes to the general search. "Canvas/Menu/Play" asks a root called
// "Canvas" for "Menu/Play", and "Canvas/" means the root itself. When several roots share the
// name, the next one is tried if the path is not found under the first.
GameObject* Driver::resolve(const std::string& name) {
  if (name.empty()) return nullptr;
  auto slash = name.find('/');
  if (slash == std::string::npos) return GameObject::Find(name);
  std::string rootName = name.substr(0, slash);
  std::string rest = name.substr(slash + 1);
  GameObject* found = nullptr;
  Engine::forEachLoadedRoot([&](GameObject& root) {
    if (found || root.name() != rootName) return;
    found = rest.empty() ? &root : root.FindChild(rest);
  });
  return found;
}

// A quit request ends the run early, so `count` is an upper limit; callers are not told how many
// frames ran.
void Driver::runFrames(int count) {
  for (int i = 0; i < count && !Application::isQuitRequested(); ++i) loop_.runFrame();
}

void Driver::addBuiltins() {
  // The shared first step of commands that take one object. The result is the failure to send
  // back; no result means that `object` has been set and is not null.
  auto target = [](const std::vector<std::string>& args, GameObject*& object) -> std::optional<Answer> {
    if (args.size() != 1) return Answer::error("bad argument: expected one object name");
    object = resolve(args[0]);
    if (!object) return Answer::error("not found " + args[0]);
    return std::nullopt;
  };
  auto ok = [] { return Answer::line("ok"); };

  addCommand("frames", [this, ok](const auto& args) {
    long long count = 0;
    // The upper bound also makes the cast to int below exact.
    if (args.size() != 1 || !parseInt(args[0], count) || count < 0 || count > 1000000) {
      return Answer::error("bad argument: frames takes a count");
    }
    runFrames(static_cast<int>(count));
    return ok();
  });
  addCommand("wait", [this, ok](const auto& args) {
    double seconds = 0;
    if (args.size() != 1 || !parseDouble(args[0], seconds) || seconds < 0 || seconds > 86400) {
      return Answer::error("bad argument: wait takes seconds");
    }
    // Frame times are sums of rounded fractions: ten frames of 0.1 can add up to
    // 0.9999999999999999. The small allowance keeps such a wait of 1 second from running an
    // eleventh frame.
    double until = Time::unscaledTime() + seconds - 1e-9;
    for (long long frames = 0; Time::unscaledTime() < until && !Application::isQuitRequested(); ++frames) {
      // Bounds the work of one command: at frames of 0.001 seconds, a wait of 86400 would take
      // 86.4 million of them.
      if (frames == kMaxWaitFrames) return Answer::error("wait stopped after " + std::to_string(frames) + " frames");
      const double before = Time::unscaledTime();
      loop_.runFrame();
      // If a frame leaves the clock where it was, the time waited for may never come, so the wait
      // ends with an error at once.
      if (Time::unscaledTime() <= before) return Answer::error("wait stopped: the clock does not advance");
    }
    return ok();
  });
  addCommand("dt", [this, ok](const auto& args) {
    double seconds = 0;
    if (args.size() != 1 || !parseDouble(args[0], seconds) || seconds < kMinFrameSeconds || seconds > 10) {
      return Answer::error("bad argument: dt takes a frame duration of 0.001 to 10 seconds");
    }
    if (!headless_) return Answer::error("dt needs --headless: the window runs in real time");
    headless_->setFrameSeconds(seconds);
    return ok();
  });
  // Builds both "click" and "press"; the outer call fixes which. A click needs a button, while a
  // press takes any active object, but a button that is not interactable refuses both. The input
  // is addressed to the object itself, not to a point on the screen, so what is drawn over it is
  // not considered here. A refusal runs no frame.
  auto pointer = [this, target, ok](bool click) {
    return [this, target, ok, click](const std::vector<std::string>& args) {
      GameObject* object = nullptr;
      if (auto failed = target(args, object)) return *failed;
      if (!object->activeInHierarchy()) return Answer::error("hidden " + args[0]);
      auto* button = object->GetComponent<Button>();
      if (click && !button) return Answer::error("not pressable " + args[0] + ": no button");
      if (button && !button->interactable) return Answer::error("not pressable " + args[0]);
      if (click) {
        Input::queueClick(*object);
      } else {
        Input::queuePress(*object);
      }
      runFrames(1);
      return ok();
    };
  };
  addCommand("click", pointer(true));
  addCommand("tap", [this, target, ok](const auto& args) {
    // A press and release at the object's centre, as the mouse gives them: whatever is
    // drawn on top there takes it.
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    // The rectangle is in canvas units and the pointer in pixels, so the centre is converted: x
    // 100 with width 40 gives canvas x 120. Unlike "click", nothing here asks whether the object
    // is active or has a button.
    Rect area = object->transform().worldRect();
    Vector2 pixel = CanvasSpace::canvasToScreen({area.x + area.width / 2, area.y + area.height / 2});
    // The pointer has to be at the point before it goes down there. All three events are queued
    // before the one frame is run.
    Input::queuePointerMove(pixel);
    Input::queuePointerDown(pixel);
    Input::queuePointerUp(pixel);
    runFrames(1);
    return ok();
  });
  addCommand("press", pointer(false));
  addCommand("back", [this, ok](const auto& args) {
    if (!args.empty()) return Answer::error("bad argument: back takes nothing");
    // The back key travels as "escape", so "key escape" has the same effect.
    Input::queueKeyDown("escape");
    runFrames(1);
    return ok();
  });
  addCommand("key", [this, ok](const auto& args) {
    if (args.size() != 1) return Answer::error("bad argument: key takes a key name");
    Input::queueKeyDown(args[0]);
    runFrames(1);
    return ok();
  });
  addCommand("text", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    Text* label = labelOf(*object);
    if (!label) return Answer::error("no label on " + args[0]);
    return Answer::line(escape(label->text));
  });
  addCommand("active", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    return Answer::line(object->activeInHierarchy() ? "true" : "false");
  });
  addCommand("interactable", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    auto* button = object->GetComponent<Button>();
    if (!button) return Answer::error("no button on " + args[0]);
    return Answer::line(button->interactable ? "true" : "false");
  });
  addCommand("image", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    auto* image = object->GetComponent<Image>();
    if (!image) return Answer::error("no image on " + args[0]);
    // A sprite with a texture is answered by its size, such as "texture 64x32"; one without is
    // answered by its name.
    if (const auto& texture = image->sprite.texture) {
      return Answer::line("texture " + std::to_string(texture->width()) + "x" + std::to_string(texture->height()));
    }
    return Answer::line(image->sprite.name);
  });
  addCommand("pos", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    Vector3 p = object->transform().position();
    return Answer::line(format(p.x) + " " + format(p.y) + " " + format(p.z));
  });
  addCommand("scale", [target](const auto& args) {
    GameObject* object = nullptr;
    if (auto failed = target(args, object)) return *failed;
    Vector3 s = object->transform().localScale;
    return Answer::line(format(s.x) + " " + format(s.y) + " " + format(s.z));
  });
  addCommand("tree", [](const auto& args) {
    std::vector<std::string> lines;
    if (args.size() > 1) return Answer::error("bad argument: tree takes at most one name");
    if (args.size() == 1) {
      GameObject* object = resolve(args[0]);
      if (!object) return Answer::error("not found " + args[0]);
      treeLines(*object, 0, lines);
    } else {
      // Without a name each loaded root starts a tree of its own at depth 0, so the lines with no
      // added indent are the roots.
      Engine::forEachLoadedRoot([&lines](GameObject& root) { treeLines(root, 0, lines); });
    }
    return Answer::list(std::move(lines));
  });
  addCommand("scene", [](const auto& args) {
    if (!args.empty()) return Answer::error("bad argument: scene takes nothing");
    return Answer::line(SceneManager::activeSceneName());
  });
  addCommand("load", [this, ok](const auto& args) {
    if (args.size() != 1) return Answer::error("bad argument: load takes a scene name");
    // An unknown name is refused before anything is queued, so the current scene stays and no
    // frame runs.
    if (!SceneManager::hasScene(args[0])) return Answer::error("no scene " + args[0]);
    SceneManager::LoadScene(args[0]);
    runFrames(1);
    return ok();
  });
  addCommand("log", [this](const auto& args) {
    if (!args.empty()) return Answer::error("bad argument: log takes nothing");
    const auto& entries = Debug::entries();
    std::vector<std::string> lines;
    // `logSeen_` is the number of entries already given out, so each call returns only the new
    // ones. The minimum covers a log that has become shorter: with 10 seen and 4 left, the loop
    // starts at 4 and returns nothing, and counting goes on from 4.
    for (std::size_t i = std::min(logSeen_, entries.size()); i < entries.size(); ++i) {
      lines.push_back(std::string(severityName(entries[i].severity)) + " " + escape(entries[i].text));
    }
    logSeen_ = entries.size();
    return Answer::list(std::move(lines));
  });
  addCommand("events", [this](const auto& args) {
    if (!args.empty()) return Answer::error("bad argument: events takes nothing");
    const auto& entries = Outbox::entries();
    std::vector<std::string> lines;
    // Works as in "log" but with a mark of its own, so reading one list takes nothing from the
    // other.
    for (std::size_t i = std::min(eventsSeen_, entries.size()); i < entries.size(); ++i) {
      lines.push_back(entries[i].toLine());
    }
    eventsSeen_ = entries.size();
    return Answer::list(std::move(lines));
  });
  addCommand("window", [this](const auto& args) {
    int width = 0, height = 0;
    if (args.size() != 1 || !CommandLine::parseSize(args[0], width, height)) {
      return Answer::error("bad argument: window takes a size such as 1280x720");
    }
    if (!loop_.backend().resize(width, height)) return Answer::error("cannot resize the window");
    // The frame comes before the size is read back, so the answer is what the screen reports
    // afterwards, which need not be the size asked for.
    runFrames(1);
    return Answer::line(std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()));
  });
  addCommand("orientation", [this, ok](const auto& args) {
    if (args.size() != 1 || (args[0] != "portrait" && args[0] != "landscape")) {
      return Answer::error("bad argument: orientation takes portrait or landscape");
    }
    Screen::setDeviceOrientation(args[0] == "portrait" ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft);
    runFrames(1);
    return ok();
  });
  addCommand("screenshot", [this, ok](const auto& args) {
    // Arguments are split at whitespace, so a path with a space counts as two and is refused.
    if (args.size() != 1) return Answer::error("bad argument: screenshot takes a file name");
    if (!loop_.backend().screenshot(args[0])) return Answer::error("cannot write " + args[0]);
    return ok();
  });
  addCommand("mark", [this, ok](const auto& args) {
    if (args.empty()) return Answer::error("bad argument: mark takes a text");
    FrameStats* stats = loop_.frameStats();
    if (!stats) return Answer::error("no frame statistics: start the game with --frame-stats FILE");
    std::string text;
    // The words are joined with single spaces, so longer gaps in the command are not kept.
    for (const std::string& word : args) text += (text.empty() ? "" : " ") + word;
    stats->mark(text);
    return ok();
  });
  addCommand("quit", [ok](const auto& args) {
    if (!args.empty()) return Answer::error("bad argument: quit takes nothing");
    // This only requests the end. The loops look at the request after an answer has been written,
    // so the "ok" still goes out.
    Application::Quit();
    return ok();
  });
}

// Takes bytes straight from the stream's buffer, so that a line over the limit is read to its end
// without being stored. What follows it is then read as a fresh line. A last line with no line
// break still counts; End means that nothing at all was left.
Driver::LineRead Driver::readLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  bool any = false;
  bool tooLong = false;
  while (true) {
    const int c = buffer ? buffer->sbumpc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      // Reading from the buffer directly does not touch the stream's state, so the end of the
      // input is recorded by hand.
      in.setstate(std::ios::eofbit);
      if (!any) return LineRead::End;
      break;
    }
    // Tells an empty line, which is returned as a Line, from the end of the input.
    any = true;
    if (c == '\n') break;
    if (line.size() < kMaxLineBytes) {
      line.push_back(static_cast<char>(c));
    } else {
      tooLong = true;
    }
  }
  if (tooLong) {
    line.clear();
    return LineRead::TooLong;
  }
  return LineRead::Line;
}

namespace {

std::string tooLongAnswer() {
  return "error: line too long: at most " + std::to_string(Driver::kMaxLineBytes) + " bytes a command";
}

}  // namespace

std::vector<std::string> Driver::execute(const std::string& line) {
  // Checked here as well as in `readLine`, for lines that come by another way, such as the
  // overlong filler that `runAlongside` queues.
  if (line.size() > kMaxLineBytes) return {tooLongAnswer()};
  std::vector<std::string> words = splitWords(line);
  // A blank line gets no answer at all, not even an empty one, so a script must not wait for it.
  if (words.empty()) return {};
  Answer answer;
  if (words[0] == "pref") {
    // "pref set KEY text VALUE" keeps the value's spaces, so it is parsed here.
    std::string verb = words.size() > 1 ? words[1] : "";
    if (verb == "get" && words.size() == 3) {
      const std::string& key = words[2];
      if (!KeyValueStore::HasKey(key)) {
        answer = Answer::line("absent");
      } else if (auto text = KeyValueStore::GetAsText(key)) {
        answer = Answer::line(escape(*text));
      } else {
        answer = Answer::line("absent");
      }
    } else if (verb == "del" && words.size() == 3) {
      KeyValueStore::DeleteKey(words[2]);
      // At least five words are needed, so a text value cannot be empty. The number types below
      // insist on exactly five.
      answer = Answer::line("ok");
    } else if (verb == "set" && words.size() >= 5) {
      const std::string& key = words[2];
      const std::string& type = words[3];
      std::string value = restAfter(line, 4);
      long long number = 0;
      double real = 0;
      // "ok" only once the value reads back: a script counts on what it was told is stored.
      const auto stored = [&key](bool readsBack) {
        return readsBack ? Answer::line("ok") : Answer::error("could not store " + key);
      };
      // The range is checked before the cast: 2147483648 fits `number` but not a 32-bit int, and
      // is refused instead of being stored as another value.
      if (type == "int" && words.size() == 5 && parseInt(value, number) && number >= INT32_MIN && number <= INT32_MAX) {
        KeyValueStore::SetInt(key, static_cast<int>(number));
        answer = stored(KeyValueStore::HasKey(key) && KeyValueStore::GetInt(key, 0) == number);
      } else if (type == "float" && words.size() == 5 && parseDouble(value, real)) {
        KeyValueStore::SetFloat(key, static_cast<float>(real));
        // Compared as floats, because the stored value has float precision: 0.1 as a float is not
        // equal to 0.1 as a double.
        answer = stored(KeyValueStore::HasKey(key) && KeyValueStore::GetFloat(key, 0) == static_cast<float>(real));
      } else if (type == "text") {
        KeyValueStore::SetString(key, value);
        answer = stored(KeyValueStore::HasKey(key) && KeyValueStore::GetString(key, "") == value);
      } else {
        answer = Answer::error("bad argument: pref set KEY int|float|text VALUE");
      }
    } else {
      answer = Answer::error("bad argument: pref get KEY | pref set KEY int|float|text VALUE | pref del KEY");
    }
  } else {
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) {
      answer = Answer::error("unknown command " + words[0]);
    } else {
      std::vector<std::string> args(words.begin() + 1, words.end());
      // An exception from a command becomes its error answer, so one failed command does not end
      // the session.
      try {
        answer = it->second(args);
      } catch (const std::exception& e) {
        answer = Answer::error(std::string("failed: ") + e.what());
      }
    }
  }
  // A list is led by its length so that the reader knows how many lines belong to it: three
  // entries make four lines, and an empty list is just "0". Other answers are sent as they are.
  if (!answer.isList) return answer.lines;
  std::vector<std::string> out;
  out.push_back(std::to_string(answer.lines.size()));
  out.insert(out.end(), answer.lines.begin(), answer.lines.end());
  return out;
}

// Each command is answered in full before the next line is read, and no frame runs while the input
// is silent, so a script decides exactly when game time moves.
void Driver::run(std::istream& in, std::ostream& out) {
  std::string line;
  while (!Application::isQuitRequested()) {
    const LineRead read = readLine(in, line);
    if (read == LineRead::End) break;
    const std::vector<std::string> answers = read == LineRead::TooLong ? std::vector<std::string>{tooLongAnswer()}
                                                                       : execute(line);
    if (!writeAnswer(out, answers)) {
      endForClosedOutput();
      break;
    }
  }
  // Reached at the end of the input too, so the rest of the program sees a quit request however
  // the loop ended.
  Application::Quit();
}

// `in` is used by a detached thread that may outlive this call, so the stream has to last as long
// as the process may read from it, as standard input does.
void Driver::runAlongside(std::istream& in, std::ostream& out) {
  // Shared by the reader and the game loop; `mutex` guards both the queue and `ended`.
  struct Lines {
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::string> queue;
    bool ended = false;
  };
  auto lines = std::make_shared<Lines>();
  // The reader may stay blocked on a line that never comes; it owns a share of the queue,
  // so it is left to finish on its own when the game ends.
  std::thread reader([lines, &in] {
    std::string line;
    // The read happens before the lock is taken, so a reader blocked on its input never holds up
    // the game loop.
    for (LineRead read; (read = readLine(in, line)) != LineRead::End;) {
      std::lock_guard<std::mutex> lock(lines->mutex);
      // A dropped long line is queued as one too long to run, so that it gets its error.
      lines->queue.push_back(read == LineRead::TooLong ? std::string(kMaxLineBytes + 1, ' ') : line);
      lines->arrived.notify_one();
    }
    std::lock_guard<std::mutex> lock(lines->mutex);
    lines->ended = true;
    lines->arrived.notify_one();
  });
  reader.detach();
  while (!Application::isQuitRequested()) {
    std::optional<std::string> next;
    bool ended = false;
    {
      std::unique_lock<std::mutex> lock(lines->mutex);
      // A moment's wait for a line already on its way (or for the end of the input) before
      // a frame is run without it; the frame's pacing takes the moment back.
      lines->arrived.wait_for(lock, kCommandWait, [&] { return !lines->queue.empty() || lines->ended; });
      if (!lines->queue.empty()) {
        next = std::move(lines->queue.front());
        lines->queue.pop_front();
      }
      // The end counts only once the queue is empty and no line was just taken, so commands that
      // arrived before the input closed are still run.
      ended = lines->ended && lines->queue.empty() && !next;
    }
    // The lock has been released by now, so the reader can go on queueing while a command runs.
    // Waiting commands run one after another, with no frames between them but those they run
    // themselves; a free-running frame comes only when none is waiting.
    if (next) {
      if (!writeAnswer(out, execute(*next))) {
        endForClosedOutput();
        break;
      }
    } else if (ended) {
      break;
    } else {
      loop_.runFrame();
    }
  }
  Application::Quit();
}

}  // namespace engine

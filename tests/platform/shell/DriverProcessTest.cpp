// The real program driven through its pipes, as a script or a test harness runs it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TestEnvironment.h"

namespace {

constexpr const char* kGame = KRASP_BINARY_DIR "/krasp";

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

/// `krasp --headless --drive` in a process of its own, its standard input and output on
/// pipes and its standard error in a file.
class GameProcess {
 public:
  GameProcess(const std::filesystem::path& dataDir, const std::filesystem::path& errors,
              const std::vector<std::string>& extra) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    std::vector<std::string> args = {kGame, "--headless", "--drive", "--mute", "--seed", "5", "--lang", "en",
                                     "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    pid_ = fork();
    if (pid_ == 0) {
      // As a shell starts a program: the pipe signal at its default.
      signal(SIGPIPE, SIG_DFL);
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      int error = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (error >= 0) dup2(error, STDERR_FILENO);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      std::vector<char*> argv;
      for (auto& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(kGame, argv.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    toGame_ = in[1];
    fromGame_ = out[0];
  }
  ~GameProcess() {
    closeInput();
    closeOutputReader();
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  bool started() const { return pid_ > 0; }
  void send(const std::string& line) {
    std::string text = line + "\n";
    ASSERT_EQ(write(toGame_, text.data(), text.size()), static_cast<ssize_t>(text.size())) << line;
  }
  /// One answer line; empty when the game has closed its output.
  std::string readLine() {
    std::string line;
    char c = 0;
    while (read(fromGame_, &c, 1) == 1) {
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }
  std::string ask(const std::string& command) {
    send(command);
    return readLine();
  }
  void closeOutputReader() {
    if (fromGame_ >= 0) close(fromGame_);
    fromGame_ = -1;
  }
  void closeInput() {
    if (toGame_ >= 0) close(toGame_);
    toGame_ = -1;
  }
  /// The wait status once the game has ended, or nothing after `seconds`.
  std::optional<int> waitExit(double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  int toGame_ = -1;
  int fromGame_ = -1;
  bool exited_ = false;
};

class DriverProcessTest : public KraspTest {
 protected:
  void SetUp() override {
    KraspTest::SetUp();
    // This test's own writes to a game that has ended fail rather than end the test.
    signal(SIGPIPE, SIG_IGN);
  }
  std::filesystem::path data() const { return dataDir() / "game"; }
  std::filesystem::path errors() const { return dataDir() / "stderr.txt"; }
  /// Plays the first bomb's question so that the game logs its right answer.
  static void drawAQuestion(GameProcess& game) {
    ASSERT_EQ(game.ask("click ButtonMode10"), "ok");
    ASSERT_EQ(game.ask("wait 0.1"), "ok");
  }
};

TEST_F(DriverProcessTest, TheDeveloperLogStaysOffTheTerminalAndGoesToItsFile) {
  // The right answer is a debug line, written with the debug switch on.
  {
    GameProcess game(data(), errors(), {"--debug"});
    ASSERT_TRUE(game.started());
    drawAQuestion(game);
    std::string count = game.ask("log");
    ASSERT_FALSE(count.empty());
    std::string logged;
    for (int i = 0; i < std::stoi(count); ++i) logged += game.readLine() + "\n";
    EXPECT_NE(logged.find("Correct : "), std::string::npos) << "the driver's log command reads the log as before";
    EXPECT_EQ(game.ask("quit"), "ok");
    auto status = game.waitExit(30);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  }
  EXPECT_EQ(readAll(errors()).find("Correct : "), std::string::npos) << "the terminal does not give the answer away";
  EXPECT_NE(readAll(data() / "krasp.log").find("[info] Correct : "), std::string::npos) << "the log file has it";

  GameProcess verbose(data(), errors(), {"--debug", "--verbose"});
  ASSERT_TRUE(verbose.started());
  drawAQuestion(verbose);
  EXPECT_EQ(verbose.ask("quit"), "ok");
  ASSERT_TRUE(verbose.waitExit(30));
  EXPECT_NE(readAll(errors()).find("[info] Correct : "), std::string::npos) << "--verbose shows it on the terminal";
}

TEST_F(DriverProcessTest, AClosedOutputEndsTheGameWithALogLineAndStatusZero) {
  GameProcess game(data(), errors(), {});
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.ask("scene"), "MainScene");
  game.closeOutputReader();
  // The reader is gone; the next answers have nowhere to go.
  game.send("scene\nscene\nscene");
  auto status = game.waitExit(30);
  ASSERT_TRUE(status) << "the game ended by itself, its input still open";
  EXPECT_FALSE(WIFSIGNALED(*status)) << "killed by signal " << (WIFSIGNALED(*status) ? WTERMSIG(*status) : 0);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_NE(readAll(data() / "krasp.log").find("The driver's output is closed"), std::string::npos);
}

}  // namespace

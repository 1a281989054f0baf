// The web facility's cost to a frame and the promotion picture's work, each beside a bare
// program doing the same with the libraries alone (the "Anchor" of the same name), so that the
// ratio says what our layer adds:
// - the per-frame poll with no transfer, and with 1 and 8 transfers waiting on a server that
//   never answers (connected, nothing to read): our WebTransfers::poll against a bare
//   curl_multi_perform + curl_multi_info_read on the same handles;
// - a downloaded 512 x 512 picture made into the stored record's field: decoded (PNG or
//   JPEG), encoded again as PNG and as Base64 text, against SDL_image and OpenSSL called
//   directly.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/engine/Texture2D.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebTransfers.h"
#include "promotion/DialogNotification.h"

namespace {

/// A listening socket on 127.0.0.1 that never accepts: connections complete in the kernel's
/// queue and then wait for a reply that never comes.
class SilentServer {
 public:
  SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 128);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    url_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/notification";
  }
  ~SilentServer() { close(fd_); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  const std::string& url() const { return url_; }

 private:
  int fd_ = -1;
  std::string url_;
};

/// Polls until the transfers have sent their requests and only wait (bounded).
void settleOurs(std::size_t expected) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until && engine::WebTransfers::running() == expected) {
    engine::WebTransfers::poll();
  }
}

void BM_WebPoll(benchmark::State& state) {
  engine::Debug::setEcho(false);
  engine::WebLimits limits;
  limits.total = std::chrono::minutes(10);
  engine::WebTransfers::setLimits(limits);
  SilentServer server;
  std::vector<engine::WebRequest> requests;
  for (int i = 0; i < state.range(0); ++i) {
    requests.push_back(engine::WebRequest::Get(server.url()));
    (void)requests.back().SendWebRequest();
  }
  settleOurs(requests.size());
  for (auto _ : state) engine::WebTransfers::poll();
  if (engine::WebTransfers::running() != requests.size()) state.SkipWithError("a transfer ended during the run");
  requests.clear();
}
BENCHMARK(BM_WebPoll)->Arg(0)->Arg(1)->Arg(8);

void BM_WebPoll_Anchor(benchmark::State& state) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  SilentServer server;
  CURLM* multi = curl_multi_init();
  std::vector<CURL*> easies;
  for (int i = 0; i < state.range(0); ++i) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, server.url().c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_multi_add_handle(multi, easy);
    easies.push_back(easy);
  }
  int running = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < until) curl_multi_perform(multi, &running);
  for (auto _ : state) {
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) benchmark::DoNotOptimize(message);
  }
  for (CURL* easy : easies) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
  curl_multi_cleanup(multi);
}
BENCHMARK(BM_WebPoll_Anchor)->Arg(0)->Arg(1)->Arg(8);

std::string readFile(const char* name) {
  std::ifstream in(std::string(KRASP_SOURCE_DIR "/tools/publisher/messages/images/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The two sample pictures of the publisher's service, both 512 x 512.
const std::string& samplePicture(int which) {
  static const std::string png = readFile("sudoku.png"), jpeg = readFile("wordrush.jpg");
  return which == 0 ? png : jpeg;
}

void BM_PictureToRecord(benchmark::State& state) {
  const std::string& file = samplePicture(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "png" : "jpeg");
  for (auto _ : state) {
    engine::Texture2D texture(1, 1);
    if (!texture.LoadImage(file)) state.SkipWithError("the picture did not decode");
    std::optional<std::string> field = DialogNotification::ImageToBase64(texture);
    benchmark::DoNotOptimize(field);
  }
}
BENCHMARK(BM_PictureToRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PictureToRecord_Anchor(benchmark::State& state) {
  const std::string& file = samplePicture(static_cast<int>(state.range(0)));
  state.SetLabel(state.range(0) == 0 ? "png" : "jpeg");
  std::vector<unsigned char> buffer(8 * 1024 * 1024);
  std::vector<unsigned char> text(buffer.size() * 4 / 3 + 4);
  for (auto _ : state) {
    SDL_RWops* in = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_Surface* decoded = IMG_Load_RW(in, 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(rgba, out, 0);
    const int size = static_cast<int>(SDL_RWtell(out));
    SDL_RWclose(out);
    benchmark::DoNotOptimize(EVP_EncodeBlock(text.data(), buffer.data(), size));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(decoded);
  }
}
BENCHMARK(BM_PictureToRecord_Anchor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

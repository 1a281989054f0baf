/*
 * Hands pictures to one background thread, which loads them one at a time in the order asked, with
 * a cache on the job's folder. Callers and thread meet only in a mutex-guarded queue, where a
 * picture's path and size move from asked to also finished, and neither set ever shrinks.
 */
#include "platform/render/RasterWorker.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/render/RasterCache.h"

namespace engine {
namespace {

struct Job {
  std::filesystem::path picture;
  PictureLoader::Size natural;
  int width = 0;
  int height = 0;
  std::filesystem::path folder;
};

// Natural size and folder are left out, so a second request differing only in those counts as a
// repeat.
std::string keyOf(const std::filesystem::path& picture, int width, int height) {
  return picture.string() + "\n" + std::to_string(width) + "x" + std::to_string(height);
}

/// Shared with the thread, which holds it until the process ends.
struct Queue {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Job> jobs;
  std::set<std::string> asked;
  std::set<std::string> finished;
  bool running = false;
};

std::shared_ptr<Queue>& queue() {
  static auto shared = std::make_shared<Queue>();
  return shared;
}

void work(std::shared_ptr<Queue> q) {
  while (true) {
    Job job;
    {
      std::unique_lock lock(q->mutex);
      // The condition is checked before sleeping, so a job queued before the thread gets here is
      // not missed.
      q->wake.wait(lock, [&] { return !q->jobs.empty(); });
      job = std::move(q->jobs.front());
      q->jobs.pop_front();
    }
    // The lock is released by now, so callers never wait for a picture to be rasterised.
    const RasterCache cache(job.folder);
    PictureLoader::load(job.picture, job.natural, job.width, job.height, cache);
    std::lock_guard lock(q->mutex);
    // Marked whatever the load returned, so a failed picture is not waited for forever.
    q->finished.insert(keyOf(job.picture, job.width, job.height));
  }
}

}  // namespace

void RasterWorker::request(const std::filesystem::path& picture, PictureLoader::Size natural, int width, int height,
                           const std::filesystem::path& folder) {
  const std::shared_ptr<Queue>& q = queue();
  std::lock_guard lock(q->mutex);
  if (!q->asked.insert(keyOf(picture, width, height)).second) return;
  q->jobs.push_back({picture, natural, width, height, folder});
  if (!q->running) {
    q->running = true;
    std::thread(work, q).detach();
  }
  q->wake.notify_one();
}

bool RasterWorker::done(const std::filesystem::path& picture, int width, int height) {
  const std::shared_ptr<Queue>& q = queue();
  std::lock_guard lock(q->mutex);
  return q->finished.count(keyOf(picture, width, height)) > 0;
}

std::size_t RasterWorker::waiting() {
  const std::shared_ptr<Queue>& q = queue();
  std::lock_guard lock(q->mutex);
  // Includes the job in progress: 3 asked and 1 finished gives 2. Finished keys were all asked
  // first, so this cannot wrap below zero.
  return q->asked.size() - q->finished.size();
}

}  // namespace engine

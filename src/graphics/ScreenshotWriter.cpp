/*
 * Saves window pixels as image files, on the caller's thread or on a worker started by the first
 * background save. Names wait in pending until written; save queues a Job and wakes the worker,
 * which writes jobs in order outside the lock and then frees the name. One mutex guards the queue,
 * pending, busy and stopping; one condition variable signals each change to finish, the worker and
 * the destructor.
 */
#include "graphics/ScreenshotWriter.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include <SFML/Graphics/Image.hpp>

#include <orvane/core/LogManager.h>

namespace ov {

namespace {

bool fileExists(const std::string &name) {
  struct stat status;
  // Any stat failure, not only a missing file, counts as the name being free.
  return stat(name.c_str(), &status) == 0;
}

}  // namespace

ScreenshotWriter::ScreenshotWriter() : background(true), busy(false), stopping(false) {}

ScreenshotWriter::~ScreenshotWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  changed.notify_all();
  if (worker.joinable())
    worker.join();  // Whatever was queued is written first.
}

ScreenshotWriter &ScreenshotWriter::getInstance() {
  static ScreenshotWriter writer;
  return writer;
}

void ScreenshotWriter::setBackground(bool new_background) { background = new_background; }

std::string ScreenshotWriter::nextName() {
  std::time_t now = std::time(nullptr);
  std::tm local;
  char stamp[32] = "unknown-time";
  // When localtime_r fails the stamp stays "unknown-time".
  if (localtime_r(&now, &local))
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
  std::lock_guard<std::mutex> lock(mutex);
  std::string name = std::string("screenshot-") + stamp + ".png";
  // A second shot in the same second, with the first on disk or pending, becomes
  // screenshot-<stamp>-2.png, then -3.
  for (int i = 2; fileExists(name) || pending.count(name); i++)
    name = std::string("screenshot-") + stamp + "-" + std::to_string(i) + ".png";
  // Reserved at once, so a second call before the save still sees the name taken.
  pending.insert(name);
  return name;
}

int ScreenshotWriter::write(const Job &job) {
  LogManager &log = LogManager::getInstance();
  x11::WindowPixels pixels;
  if (!pixels.grab(job.window, job.width, job.height)) {
    log.writeLog("DisplayManager::saveScreenshot(): Error! Unable to read the window.");
    return -1;
  }
  sf::Image image;
  if (!pixels.toImage(image) || !image.saveToFile(job.file_name)) {
    log.writeLog("DisplayManager::saveScreenshot(): Error! Unable to save '%s'.",
                 job.file_name.c_str());
    return -1;
  }
  log.writeLog("DisplayManager::saveScreenshot(): Saved screenshot '%s'.", job.file_name.c_str());
  return 0;
}

int ScreenshotWriter::save(unsigned long window, unsigned int width, unsigned int height,
                           const std::string &file_name) {
  Job job{window, width, height, file_name};
  if (!background) {
    int result = write(job);
    std::lock_guard<std::mutex> lock(mutex);
    pending.erase(file_name);
    return result;
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    pending.insert(file_name);
    jobs.push_back(std::move(job));
    if (!worker.joinable())
      worker = std::thread(&ScreenshotWriter::work, this);
  }
  changed.notify_all();
  return 0;
}

void ScreenshotWriter::work() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    changed.wait(lock, [this] { return stopping || !jobs.empty(); });
    if (jobs.empty())
      return;  // Stopping, with nothing left to write.
    Job job = std::move(jobs.front());
    jobs.pop_front();
    // Set before unlocking so finish keeps waiting while the queue is empty but this job is still
    // being written.
    busy = true;
    lock.unlock();
    write(job);
    lock.lock();
    busy = false;
    pending.erase(job.file_name);
    changed.notify_all();
  }
}

void ScreenshotWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex);
  changed.wait(lock, [this] { return jobs.empty() && !busy; });
}

}  // namespace ov

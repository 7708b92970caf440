#ifndef OV_HELPER_THREAD_H
#define OV_HELPER_THREAD_H

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace ov {

// A second thread that takes a share of a piece of work: the caller hands it
// a job, works through the same queue itself, then calls finish(). A job the
// helper has not begun by then (the system gave it no core in time) is
// dropped, so that a busy machine costs a handover and no wait: jobs must
// take work the caller would otherwise do itself. Everything a job wrote is
// seen by the caller once finish() returns.
class HelperThread {
 public:
  HelperThread();
  ~HelperThread();
  HelperThread(const HelperThread &) = delete;
  HelperThread &operator=(const HelperThread &) = delete;

  // False when the system gave no thread: then start() runs nothing.
  bool running() const;
  // Hands job to the helper. Call finish() before the next start().
  void start(std::function<void()> job);
  // Returns once the helper has begun the job handed over last (for tests:
  // the helper then surely takes a share).
  void awaitBegun();
  // Returns once the job handed over last has ended, or was dropped unbegun.
  void finish();

 private:
  void work();

  std::mutex mutex;
  std::condition_variable changed;
  std::function<void()> job;
  bool posted;   // A job waits for the helper.
  bool working;  // The helper runs one.
  bool stopping;
  std::thread thread;
};

}  // namespace ov

#endif

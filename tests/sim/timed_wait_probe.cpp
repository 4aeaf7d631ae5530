// A program that waits a tenth of a second on a condition variable, as the
// simulators' market walk waits between its steps, and says so: run under
// the run script's clock, it shows whether timed waits still end there.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>

int main() {
  std::mutex mutex;
  std::condition_variable woken;
  std::unique_lock<std::mutex> lock(mutex);
  woken.wait_for(lock, std::chrono::milliseconds(100));
  std::puts("waited");
  return 0;
}

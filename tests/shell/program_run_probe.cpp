// program_run_probe [--failing-stage]
// One run of the real program, offscreen, against simulators started in
// process, up to its main frame, then an ordinary exit: the smallest run of
// the support the screenshot tool, the chart flood, the whole-program test
// and the program benchmark share. With --failing-stage the quote server
// named in the settings listens nowhere, so the run ends at a stage not
// reached. Prints its run folder; exits 0 when the frame was shown, 1 when
// a stage failed. The exit test runs it in a folder of its own.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/socket.h"
#include "platform/testing/app.h"
#include "tools/screenshot/program_run.h"

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  const bool failing = argc > 1 && std::strcmp(argv[1], "--failing-stage") == 0;
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  platform::testing::EnsureApplication();
  SProgramRunOptions options;
  options.frameOnly = true;
  options.tradePanels = false;
  if (failing) {
    // Port 1 takes no connection on a test machine: the quote login fails
    // and the main frame is never shown.
    options.quote = "127.0.0.1:1";
    options.stageTimeoutMs = 5000;
  }
  const SProgramRunResult result = RunProgramOnce(options);
  std::printf("run folder: %s\n", result.runFolder.c_str());
  if (!result.ok) std::printf("stage not reached: %s\n", result.failedStage.c_str());
  std::fflush(stdout);
  return result.ok ? 0 : 1;
}

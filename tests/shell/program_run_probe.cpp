// program_run_probe [--failing-stage] [--user-folder DIR] [--answer ok|cancel]...
// One run of the real program, offscreen, against simulators started in
// process, up to its main frame, then an ordinary exit: the smallest run of
// the support the screenshot tool, the chart flood, the whole-program test
// and the program benchmark share. With --failing-stage the quote server
// named in the settings listens nowhere, so the run ends at a stage not
// reached; with --user-folder the run uses that user folder (the
// whole-program test starts a second program on its own one); each
// --answer answers the next box shown (the others take their first
// button). Prints its run folder and each message box shown ("box: " and
// the text); exits 0 when the frame was shown, 1 when a stage failed. The
// exit test runs it in a folder of its own.
#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/socket.h"
#include "platform/types.h"
#include "platform/testing/app.h"
#include "tools/screenshot/program_run.h"

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipe();
  bool failing = false;
  SProgramRunOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--failing-stage") == 0) {
      failing = true;
    } else if (std::strcmp(argv[i], "--user-folder") == 0 && i + 1 < argc) {
      options.appDataDir = argv[++i];
    } else if (std::strcmp(argv[i], "--answer") == 0 && i + 1 < argc &&
               (std::strcmp(argv[i + 1], "ok") == 0 || std::strcmp(argv[i + 1], "cancel") == 0)) {
      options.boxAnswers.push_back(std::strcmp(argv[++i], "ok") == 0 ? IDOK : IDCANCEL);
    } else {
      std::fprintf(stderr,
                   "usage: program_run_probe [--failing-stage] [--user-folder DIR] "
                   "[--answer ok|cancel]...\n");
      return 2;
    }
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  platform::testing::EnsureApplication();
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
  for (const std::string& box : result.boxes) std::printf("box: %s\n", box.c_str());
  if (!result.ok) std::printf("stage not reached: %s\n", result.failedStage.c_str());
  std::fflush(stdout);
  return result.ok ? 0 : 1;
}

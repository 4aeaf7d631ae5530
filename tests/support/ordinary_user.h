// Some checks are only true of an ordinary user: root writes a read-only
// file and reads any folder, and test machines often run the suite as root.
// A test that must show what a user sees starts with
//   if (test_support::RerunAsOrdinaryUser()) return;
// As root, that runs the same test alone in a new process of this program
// as the user "nobody" (uid and gid 65534, no supplementary groups, no
// capabilities left) and fails the test when that run fails; as any other
// user it returns false and the test goes on in this process.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace test_support {

inline constexpr uid_t kNobody = 65534;

inline bool RerunAsOrdinaryUser() {
  if (geteuid() != 0) return false;
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    ADD_FAILURE() << "cannot name this test program";
    return true;
  }
  self[n] = '\0';
  const std::string id = std::to_string(kNobody);
  const std::string reuid = "--reuid=" + id, regid = "--regid=" + id;
  const pid_t pid = fork();
  if (pid == 0) {
    execlp("setpriv", "setpriv", reuid.c_str(), regid.c_str(), "--clear-groups", "--", self,
           filter.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) {
    ADD_FAILURE() << "cannot start the run as an ordinary user";
    return true;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the run as uid " << kNobody << " failed (status " << status << ")";
  return true;
}

}  // namespace test_support

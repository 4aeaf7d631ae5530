// One program at a time on a user folder. Each run loads the favourites at
// start and writes the whole list back at exit, so two runs on one folder
// would each drop what the other added. The first run holds a lock file in
// the folder ("zeb.lock", QLockFile) for as long as it runs; a lock left by
// a process that no longer runs (killed, or the machine went down) is taken
// over. A second start finds the lock held, says so, and asks the running
// program to come forward by dropping a request file ("zeb.raise") into the
// folder, which the holder watches.
#pragma once
#include <functional>
#include <memory>
#include <string>

class QFileSystemWatcher;
class QLockFile;

class CUserFolderLock {
 public:
  enum class ETake {
    kOwned,   // this run holds the folder
    kHeld,    // another running program holds it
    kNoLock,  // no lock file can be made (a folder that cannot be written):
              // the run goes on, its saves fail and are said
  };

  CUserFolderLock();
  ~CUserFolderLock();
  CUserFolderLock(const CUserFolderLock&) = delete;
  CUserFolderLock& operator=(const CUserFolderLock&) = delete;

  // folder ends in "/"; made when missing.
  ETake Take(const std::string& folder);
  // While owned: calls bringForward on the UI thread whenever a second
  // start asks for the running program.
  void OnRaiseRequest(std::function<void()> bringForward);
  // A second start: asks the holder of folder to come forward.
  static void RequestRaise(const std::string& folder);
  // Ends the hold (also at destruction).
  void Release();

 private:
  void TakeRaiseRequest();

  std::string m_strFolder;
  std::unique_ptr<QLockFile> m_lock;
  std::unique_ptr<QFileSystemWatcher> m_watcher;
  std::function<void()> m_bringForward;
};

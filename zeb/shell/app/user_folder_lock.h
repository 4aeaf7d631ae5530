// One program at a time on a user folder. Each run loads the favourites at
// start and writes the whole list back at exit, so two runs on one folder
// would each drop what the other added. The first run holds a lock file in
// the folder ("zeb.lock") for as long as it runs: the system's lock on the
// open file, which ends with the process however it ends, and a record in
// it saying who holds it (folder_holder.h).
//
// A user is never locked out: whatever stands under that name without a
// live program holding it (an empty file, other bytes, a folder, a link, a
// pipe, a killed program's record, one made by another user) is taken
// over, and is never read past a record's size nor waited on. A lock
// another machine wrote (a home shared by two machines, a container whose
// id changed) cannot be judged from here: the start asks the user. Starts
// at the same moment take turns at the lock file, so exactly one of them
// owns the folder.
//
// A second start finds the lock held, says so, and asks the running
// program to come forward by making a request file ("zeb.raise") in the
// folder, which the holder watches and answers about once a second.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "zeb/shell/app/folder_holder.h"

class QFileSystemWatcher;
class QTimer;

class CUserFolderLock {
 public:
  enum class ETake {
    kOwned,         // this run holds the folder
    kHeld,          // another running program holds it
    kOtherMachine,  // the lock names a program of another machine: the
                    // user decides (TakeOver, or Release)
    kNoLock,        // no lock file can be made (a folder that cannot be
                    // written): the run goes on, its saves fail and are said
  };

  // The least time between two requests answered.
  static constexpr std::chrono::milliseconds kRaiseInterval{1000};

  CUserFolderLock();
  ~CUserFolderLock();
  CUserFolderLock(const CUserFolderLock&) = delete;
  CUserFolderLock& operator=(const CUserFolderLock&) = delete;

  // folder ends in "/"; made when missing.
  ETake Take(const std::string& folder);
  // After kOtherMachine, the user's choice to take the folder over from
  // the program the lock names: kOwned, or kHeld when a program of this
  // machine took it meanwhile.
  ETake TakeOver();
  // After kHeld or kOtherMachine: whom the lock names.
  const SFolderHolder& Holder() const { return m_holder; }
  static std::string LockPath(const std::string& folder);

  // While owned: calls bringForward on the UI thread when a second start
  // asks for the running program, at most once per kRaiseInterval (a
  // request made meanwhile is answered when the interval ends).
  void OnRaiseRequest(std::function<void()> bringForward);
  // A second start: asks the holder of folder to come forward.
  static void RequestRaise(const std::string& folder);
  // Ends the hold (also at destruction).
  void Release();

 private:
  ETake TakeFolder(const std::string& folder, bool overOtherMachine);
  void CloseLock();
  void TakeRaiseRequest();
  void AnswerRaiseRequest();

  std::string m_strFolder;
  int m_fd = -1;  // the open lock file, locked; owned or being asked about
  bool m_bOwned = false;
  SFolderHolder m_holder;
  std::unique_ptr<QFileSystemWatcher> m_watcher;
  std::unique_ptr<QTimer> m_raiseTimer;
  std::chrono::steady_clock::time_point m_lastRaise{};
  std::function<void()> m_bringForward;
};

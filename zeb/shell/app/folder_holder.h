// Who holds a user folder, as its lock file ("zeb.lock") says: the process
// id, the host name and the machine id of the program that took it, one
// "key=value" line each. Anything else under that name (an empty file a
// power cut left, another program's bytes) names nobody. The record only
// tells the user who holds the folder; whether a holder still runs is the
// lock's to tell (user_folder_lock.h).
#pragma once
#include <string>

struct SFolderHolder {
  long pid = 0;  // 0: the lock names nobody
  std::string host;
  std::string machine;  // empty where the system keeps no machine id

  bool NamesSomeone() const { return pid > 0; }
  // Written on another machine (another host name, or another machine id
  // where both have one): whether its program still runs cannot be told
  // from here.
  bool IsOfAnotherMachine(const SFolderHolder& here) const;
  // The record as the lock file holds it.
  std::string Record() const;

  // The holder a lock file's bytes name.
  static SFolderHolder Parse(const std::string& bytes);
  // This process on this machine.
  static SFolderHolder ThisProcess();
};

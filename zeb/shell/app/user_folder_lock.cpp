// The user folder's lock and the second start's request to come forward:
// QLockFile for the hold (a dead holder's lock taken over, a live one's
// never), a request file and a folder watcher for the call, so nothing but
// what Qt Core and the file system give is needed.
#include "zeb/shell/app/user_folder_lock.h"

#include <QFileSystemWatcher>
#include <QLockFile>
#include <QString>
#include <unistd.h>

#include "platform/paths.h"

namespace {

constexpr const char kLockName[] = "zeb.lock";
constexpr const char kRaiseName[] = "zeb.raise";

QString Native(const std::string& path) { return QString::fromStdString(path); }

}  // namespace

CUserFolderLock::CUserFolderLock() = default;

CUserFolderLock::~CUserFolderLock() { Release(); }

CUserFolderLock::ETake CUserFolderLock::Take(const std::string& folder) {
  Release();
  if (!platform::MakeDirs(folder)) return ETake::kNoLock;
  auto lock = std::make_unique<QLockFile>(Native(folder + kLockName));
  // Only a holder that no longer runs gives up the folder, never one that
  // has merely run long.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) {
    return lock->error() == QLockFile::LockFailedError ? ETake::kHeld : ETake::kNoLock;
  }
  m_strFolder = folder;
  m_lock = std::move(lock);
  // A request left from before this run is nobody's now.
  unlink((folder + kRaiseName).c_str());
  return ETake::kOwned;
}

void CUserFolderLock::OnRaiseRequest(std::function<void()> bringForward) {
  if (!m_lock) return;
  m_bringForward = std::move(bringForward);
  m_watcher = std::make_unique<QFileSystemWatcher>(QStringList{Native(m_strFolder)});
  QObject::connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged,
                   [this](const QString&) { TakeRaiseRequest(); });
}

void CUserFolderLock::TakeRaiseRequest() {
  // The request is taken once: removing it is what answers it.
  if (unlink((m_strFolder + kRaiseName).c_str()) != 0) return;
  if (m_bringForward) m_bringForward();
}

void CUserFolderLock::RequestRaise(const std::string& folder) {
  platform::WriteFileAtomic(folder + kRaiseName, std::to_string(getpid()) + "\n");
}

void CUserFolderLock::Release() {
  m_watcher.reset();
  m_bringForward = nullptr;
  if (m_lock) m_lock->unlock();
  m_lock.reset();
  m_strFolder.clear();
}

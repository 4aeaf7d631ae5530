#include "zeb/shell/app/zeb_app.h"

#include <QApplication>

#include "link/client_data_source.h"
#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/qt_texts.h"
#include "platform/window.h"
#include "zeb/scheme/sys_style.h"
#include "zeb/core/app/crash_handler.h"
#include "zeb/shell/app/shell_windows.h"
#include "zeb/shell/app/stage_dlg.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/shell/login/login_dlg.h"
#include "zeb/messages.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/public_store.h"
#include "zeb/core/update/update_check.h"

namespace {
CZEBApp* g_pApp = nullptr;

// "zeb.ini" is there but cannot be read (a folder in its place, no right to
// read it, far too large). It holds the trading library's settings too,
// which would fail on it in words of its own: the library is not loaded,
// and the store says the file once (CPublic::LoadConfig).
bool SettingsUnreadable(const std::string& path) {
  std::string data;
  const platform::FileRead read = platform::ReadWholeFile(path, data);
  return read == platform::FileRead::kUnreadable || read == platform::FileRead::kTooLarge;
}

// The lock file and its holder, as the second start's box names them.
std::string LockLine(const std::string& folder, const SFolderHolder& holder,
                     const SFolderHolder& here) {
  std::string line = std::string(GBK("锁文件：")) +
                     platform::Utf8ToGbk(CUserFolderLock::LockPath(folder)) + GBK("（");
  if (!holder.NamesSomeone()) return line + GBK("另一个程序）");
  if (holder.IsOfAnotherMachine(here)) {
    line += std::string(GBK("计算机 ")) + platform::Utf8ToGbk(holder.host);
    if (holder.host == here.host)
      line += std::string(GBK("，机器标识 ")) + platform::Utf8ToGbk(holder.machine);
    line += GBK(" 上的");
  }
  return line + GBK("进程 ") + std::to_string(holder.pid) + GBK("）");
}

std::string HeldText(const std::string& folder, const SFolderHolder& holder) {
  return std::string(GBK("程序已在此用户文件夹上运行：")) + "\n" + platform::Utf8ToGbk(folder) +
         "\n" + LockLine(folder, holder, SFolderHolder::ThisProcess()) + "\n" +
         GBK("两个程序同时使用一个用户文件夹会互相丢失自选藏品，请使用已经打开的窗口。");
}

std::string OtherMachineText(const std::string& folder, const SFolderHolder& holder) {
  return std::string(GBK("此用户文件夹由另一台计算机上的程序使用：")) + "\n" +
         platform::Utf8ToGbk(folder) + "\n" +
         LockLine(folder, holder, SFolderHolder::ThisProcess()) + "\n" +
         GBK("本机无法查知那个程序是否仍在运行。两个程序同时使用一个用户文件夹会互相丢失自选"
             "藏品。\n那个程序已不再运行时，按“确定”由本程序接管此用户文件夹；按“取消”退出。");
}

}  // namespace

CZEBApp::CZEBApp(const SZebAppOptions& options) : m_options(options) {
  g_pApp = this;
  // The user folder first: a second program on it loads nothing.
  m_eUserFolder = m_folderLock.Take(platform::GetAppDataDir());
  m_bSettingsUnreadable = SettingsUnreadable(CPublic::GetInstance()->ConfigPath());
  // A folder another machine's program may hold waits for the user's word.
  if (m_eUserFolder != CUserFolderLock::ETake::kHeld &&
      m_eUserFolder != CUserFolderLock::ETake::kOtherMachine)
    LoadTradeLibrary();
}

void CZEBApp::LoadTradeLibrary() {
  if (m_options.skipTradeLibrary || m_bSettingsUnreadable || m_trade.IsLoaded()) return;
  m_trade.Load(m_options.tradeLibraryFolder.empty() ? platform::GetProgramDir()
                                                    : m_options.tradeLibraryFolder);
}

CZEBApp::~CZEBApp() {
  if (!m_bExited) ExitInstance();
  if (g_pApp == this) g_pApp = nullptr;
  // The trading library goes last, after everything that may call it.
}

CZEBApp* CZEBApp::Current() { return g_pApp; }

BOOL CZEBApp::InitInstance() {
  InstallCrashHandler();
  // Qt's own texts (box buttons, edit menus) in the program's language.
  platform::InstallQtChineseTexts();
  InstallShellWindows();
  if (!HoldsUserFolder()) return FALSE;
  CPublic* store = CPublic::GetInstance();
  store->LoadConfig();
  CheckForUpdate();

  m_pStageDlg = std::make_unique<CAboutDlg>();
  m_pStageDlg->Create(nullptr);
  m_pStageDlg->ShowWindow(SW_HIDE);
  m_pLink = std::make_unique<CClientDataSource>();

  CLoginDlg login(m_pStageDlg->GetSafeHwnd(), WM_LOGIN_STAGE);
  m_pLoginDlg = &login;
  m_nLoginResult = int(login.DoModal());
  m_pLoginDlg = nullptr;
  // Only a login that ended with the main frame up lets the loop run.
  return m_nLoginResult == IDOK && m_pFrame && m_pFrame->IsCreated();
}

bool CZEBApp::HoldsUserFolder() {
  const std::string folder = platform::GetAppDataDir();
  if (m_eUserFolder == CUserFolderLock::ETake::kOtherMachine) {
    if (AfxMessageBox(OtherMachineText(folder, m_folderLock.Holder()).c_str(),
                      MB_OKCANCEL | MB_ICONQUESTION) != IDOK) {
      // Left to the program the lock names, as it stood.
      m_folderLock.Release();
      return false;
    }
    m_eUserFolder = m_folderLock.TakeOver();
    if (m_eUserFolder != CUserFolderLock::ETake::kHeld) LoadTradeLibrary();
  }
  switch (m_eUserFolder) {
    case CUserFolderLock::ETake::kOwned:
      m_folderLock.OnRaiseRequest([this] { BringForward(); });
      return true;
    case CUserFolderLock::ETake::kNoLock: return true;
    case CUserFolderLock::ETake::kHeld:
    case CUserFolderLock::ETake::kOtherMachine: break;
  }
  AfxMessageBox(HeldText(folder, m_folderLock.Holder()).c_str(), MB_OK | MB_ICONINFORMATION);
  CUserFolderLock::RequestRaise(folder);
  return false;
}

void CZEBApp::BringForward() {
  if (m_pFrame && m_pFrame->IsCreated()) {
    m_pFrame->BringForward();
  } else if (m_pLoginDlg) {
    m_pLoginDlg->raise();
    m_pLoginDlg->activateWindow();
  }
}

int CZEBApp::Run() { return QApplication::exec(); }

int CZEBApp::ExitInstance() {
  if (m_bExited) return 0;
  m_bExited = true;
  // A frame the user never saw (a login given up after it was made) closes
  // without the question.
  if (m_pFrame && m_pFrame->IsCreated()) m_pFrame->CloseWithoutAsking();
  m_pFrame.reset();
  // No trade connection may outlive the program's use of the library: its
  // thread would still run while the library is unloaded.
  TradeUnLink();
  CPublic::ReleaseInstance();
  if (m_pStageDlg) {
    m_pStageDlg->DestroyWindow();
    m_pStageDlg.reset();
  }
  m_pLink.reset();
  // Every file of the user folder is written: another run may have it.
  m_folderLock.Release();
  return 0;
}

void CZEBApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

void CZEBApp::CreateMainFrame() {
  CSysStyle::GetInstance()->LoadScheme();
  if (!m_pFrame || !m_pFrame->IsCreated()) {
    m_pFrame.reset();
    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame()) return;
    m_pFrame = std::move(frame);
  }
  SetMainWnd(m_pFrame.get());
  m_pFrame->ShowWindow(SW_HIDE);
  if (m_pLink) m_pLink->ChangeReceieveWnd(m_pFrame->GetSafeHwnd(), WM_QUOTE_PACKET);
  m_pFrame->SetLink(m_pLink.get());
}

void CZEBApp::ShowMainFrame(int how) {
  if (!m_pFrame || !m_pFrame->IsCreated()) return;
  if (how == 2) {
    m_pFrame->PostMessage(WM_CLOSE);
    return;
  }
  if (how != 1) return;
  m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
  m_pFrame->UpdateWindow();
  m_frameShownAt = std::chrono::steady_clock::now();
  CCmdDispatcher::GetInstance()->ShowAllMarkets();
  // The keys go to the quote list the user sees (not to a field of the
  // trading window), also once the notice that may follow is closed.
  if (CWnd* list = m_pFrame->Splitter().GetPane(0, 0)) list->SetFocus();
  m_pFrame->RecalcLayout();
  m_pFrame->LaunchUpdater(1);
}

void CZEBApp::SetQuoteServer(HWND progressWnd, DWORD msg, const std::string& account1,
                             const std::string& account2, const std::string& host, int port) {
  if (!m_pLink) return;
  m_pLink->SetIPPortInfo(host, port, account1, account2);
  m_pLink->SetOnLine(progressWnd, msg);
}

void CZEBApp::SetQuoteHosts(HWND progressWnd, DWORD msg, const std::string& account1,
                            const std::string& account2, const std::string hosts[5],
                            const int ports[5]) {
  if (!m_pLink) return;
  m_pLink->SetHostsInfo(account1, account2, hosts[0], ports[0], hosts[1], ports[1], hosts[2],
                        ports[2], hosts[3], ports[3], hosts[4], ports[4]);
  m_pLink->SetOnLine(progressWnd, msg);
}

void CZEBApp::TradeUnLink() {
  if (m_trade.Entries().UnLink) m_trade.Entries().UnLink();
}

void CZEBApp::QuoteUnLink() {
  if (m_pLink) m_pLink->UnLink();
}

int RunZebProgram(int argc, char** argv) {
  // The trading library's custody pages run in Qt WebEngine, which shares
  // its graphics contexts with the application's: set before the
  // application object is made.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication qtApp(argc, argv);
  // The program ends when its main frame is destroyed, not when its last
  // window hides (the login dialog hides before it ends).
  qtApp.setQuitOnLastWindowClosed(false);
  int code = 0;
  {
    CZEBApp app;
    if (app.InitInstance()) app.Run();
    code = app.ExitInstance();
  }
  platform::BeginShutdown();
  return code;
}

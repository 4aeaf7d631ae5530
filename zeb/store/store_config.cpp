// The store's settings in "zeb.ini": [UPDATE], [SYSTEM] and [QUOTE] read
// once at start-up, SHOWTOOLBAR written back at exit by a run that read
// them. A damaged file, or one that is there but cannot be read, is said
// once at start-up, and the program goes on with the defaults; neither is
// ever written. A save that fails is said.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/gbk.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "settings/config_file.h"
#include "settings/file_report.h"
#include "zeb/store/public_store.h"

namespace {

constexpr int kDefaultUpdatePort = 80;
constexpr int kDefaultUpdateTimeout = 20000;

void ReportConfigError() { AfxMessageBox(GBK("读取通信配置文件出错!"), MB_OK); }

// A damaged "zeb.ini" gives no setting at all: the user is told which
// defaults stand in (here and in the login dialog, which starts after this
// read) and that the file is kept as it is.
void ReportConfigDamaged(const std::string& path) {
  settings::ReportDamaged(
      path, GBK("改用默认设置：无升级服务器，不询问均衡服务器，不显示工具栏，行情每3秒刷新；"
                "登录时帐户和服务器地址为空。此文件保留不动，不会被改写。"));
}

// One that cannot be read gives none either, nor the trading library's
// settings, which it holds too: the program starts without that library
// (CZEBApp), so only quotes can be logged in to.
void ReportConfigUnreadable(const std::string& path) {
  settings::ReportUnreadable(
      path, (std::string(settings::WhyUnreadable(path)) + "\n" +
             GBK("改用默认设置：无升级服务器，不询问均衡服务器，不显示工具栏，行情每3秒刷新；"
                 "登录时帐户和服务器地址为空，不加载交易库，只能登录行情。"
                 "此文件保留不动，不会被改写。"))
                .c_str());
}

// Decimal text as atoi reads it, but a number beyond the int range gives 0
// instead of undefined behaviour.
int TextToInt(const std::string& text) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  if (errno == ERANGE || v > INT_MAX || v < INT_MIN) return 0;
  return static_cast<int>(v);
}

}  // namespace

std::string CPublic::ConfigPath() const { return m_strAppDir + "zeb.ini"; }

void CPublic::LoadConfig() {
  m_bConfigRead = true;
  // Read once, at the start: what an exit's save killed halfway left goes.
  platform::RemoveStaleTempFiles(ConfigPath());
  CConfigFile file(ConfigPath().c_str(), 0);
  m_bConfigUnreadable = file.IsUnreadable();
  if (m_bConfigUnreadable) {
    ReportConfigUnreadable(ConfigPath());
    return;
  }
  if (!file.IsLoaded()) {
    ReportConfigError();
    return;
  }
  // Read on: every key is missing, so each setting takes its default.
  if (file.IsDamaged()) ReportConfigDamaged(ConfigPath());
  file.GetString("UPDATE", "UPDATESERVER", m_strUpdateServer);
  file.GetString("UPDATE", "UPDATETAG", m_strUpdateTag);
  // A port the socket layer cannot take keeps the web default.
  m_nUpdatePort = kDefaultUpdatePort;
  file.GetIntInRange("UPDATE", "UPDATEPORT", &m_nUpdatePort, 1, 65535);
  m_nUpdateTimeout = kDefaultUpdateTimeout;
  file.GetIntInRange("UPDATE", "UPDATETMOUT", &m_nUpdateTimeout, 1, INT_MAX);

  file.GetString("SYSTEM", "SYSTEMTITLE", m_strSystemTitle);
  int flag = 0;
  file.GetInt("SYSTEM", "NEEDBALANCE", &flag);
  m_bNeedBalance = flag == 1;
  flag = 0;
  file.GetInt("SYSTEM", "SHOWTOOLBAR", &flag);
  m_bShowToolbar = flag != 0;
  file.GetString("SYSTEM", "PRODUCTINFOURL", m_strProductInfoUrl);

  std::string interval;
  file.GetString("QUOTE", "QuoteUpdateIntervalTime", interval);
  m_nQuoteUpdateInterval = TextToInt(interval);
}

void CPublic::SaveConfig() {
  // A run that ended before it read the settings (another run holds the
  // user folder) has nothing to write back; a file that could not be read
  // was said at the start, and is not written.
  if (!m_bConfigRead || m_bConfigUnreadable) return;
  CConfigFile file(ConfigPath().c_str(), 0);
  if (!file.IsLoaded()) {
    ReportConfigError();
    return;
  }
  file.SetString("SYSTEM", "SHOWTOOLBAR", m_bShowToolbar ? "1" : "0", 0);
  settings::SaveOrReport(file);
}

void CPublic::GetUpdateServer(std::string& server, short* port, std::string& tag,
                              int* timeout) const {
  if (m_strUpdateServer.empty()) return;
  server = m_strUpdateServer;
  if (port != nullptr) *port = static_cast<short>(m_nUpdatePort);
  tag = m_strUpdateTag;
  if (timeout != nullptr) *timeout = m_nUpdateTimeout;
}

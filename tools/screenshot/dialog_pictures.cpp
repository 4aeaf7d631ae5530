// Pictures of the shell's dialogs (dialog_pictures.h).
#include "tools/screenshot/dialog_pictures.h"

#include <ctime>
#include <map>

#include "platform/gbk.h"
#include "platform/testing/modal_script.h"
#include "platform/window.h"
#include "sim/quote-server/info_items.h"
#include "zeb/core/app/shell_plugins.h"
#include "zeb/core/dialogs/info_text.h"
#include "zeb/shell/dialogs/mine_info_dlg.h"
#include "zeb/shell/dialogs/sys_proty_dlg.h"
#include "zeb/shell/frame/main_frame.h"
#include "zeb/core/router/cmd_dispatcher.h"
#include "zeb/store/public_store.h"

namespace {

// These are the command ids that ExecuteCommand takes to open the user-details and settings
// dialogs.
constexpr int kUserInfoCommand = 0x5200, kSettingsCommand = 0x6907;

// What the K-line chart object does with the information replies while it
// is the active view: hands each 0x1100 packet to its window, noting
// whether one carried a text (it starts at offset 12; a date the simulator
// has no entry for gets an empty one).
class InfoReplyTap : public CRoutedView {
 public:
  explicit InfoReplyTap(CMineInfoDlg& window) : m_window(window) {}
  int GetViewPage() const override { return kPageChart; }
  // The check length > kTextAt makes sure the byte at offset 12 exists. The flag stays set once
  // any reply carried text, and each reply still goes to the window, whose result is returned.
  int OnData(const void* body, int length) override {
    if (length > kTextAt && static_cast<const char*>(body)[kTextAt] != 0) m_text = true;
    return m_window.OnInfoData(body, length);
  }
  void OnDraw(CDC*) override {}
  bool TextReceived() const { return m_text; }

 private:
  static constexpr int kTextAt = 12;
  CMineInfoDlg& m_window;
  bool m_text = false;
};

// Markets with no items are skipped. The result is the first item of the first market whose first
// item is not an index; with none, it is null and the information picture is skipped.
const SStockInfo* FirstItem() {
  for (const CMarketInfo& m : CPublic::GetInstance()->GetMarkets()) {
    if (m.stocks.empty()) continue;
    const SCodeInfo key = m.stocks.front().GetKey();
    if (!CPublic::IsIndexMarket(&key)) return &m.stocks.front();
  }
  return nullptr;
}

}  // namespace

int PictureDialogs(CMainFrame& frame, const KeepPicture& keep, int timeoutMs, int32_t marketDate,
                   bool* itemInfoText) {
  int taken = 0;
  auto picture = [&](const char* name) {
    // The name is captured by value; keep and taken are captured by reference, which holds because
    // the callback runs inside the modal loop while PictureDialogs is still on the stack.
    return [&keep, &taken, name](CDialog& dialog) {
      platform::PumpMessages(50);  // the HTML and the layout settle
      keep(name, dialog.GetWidget());
      ++taken;
      // Ending the dialog returns control from the modal call, so the scripted block can close.
      dialog.EndDialog(IDCANCEL);
    };
  };
  {
    platform::testing::ScopedModalScript script{picture("15-notice.png")};
    const std::string notice =
        GBK("<h3>系统通知</h3><p>本周六 9:00-12:00 系统维护，期间暂停行情与交易服务。</p>"
            "<p>维护完成后请重新登录。</p>");
    // With no notice slot set, no dialog opens and that picture is not taken.
    if (ShellPlugins().noticeDialog) ShellPlugins().noticeDialog(0, notice);
  }
  {
    platform::testing::ScopedModalScript script{picture("15-user-info.png")};
    CCmdDispatcher::GetInstance()->ExecuteCommand(kUserInfoCommand);
  }
  if (const SStockInfo* item = FirstItem()) {
    CMineInfoDlg window(kInfoPageKLine);
    window.Create(&frame);
    CCmdDispatcher* router = CCmdDispatcher::GetInstance();
    IRoutedView* shown = router->GetActiveView();
    InfoReplyTap tap(window);
    // The tap stands in for the active view so the information replies reach it. The old view is
    // put back before the block ends, because the tap is a local the router must not keep.
    router->SetActiveView(&tap);
    std::map<int, std::string> titles;
    int last = 0;
    // Titles are keyed by date; last ends as the date of the final entry in the simulator's order,
    // or 0 when there are none.
    for (const sim::InfoItem& e :
         sim::InfoItemsOf(item->market, sim::DayClock(uint32_t(marketDate)))) {
      titles[e.date] = e.title;
      last = e.date;
    }
    window.ShowItems(item, titles, last);
    // The wait ends on the first HTML text or on the timeout; the text flag is read either way.
    platform::PumpUntil([&] { return !window.Html().GetHtmlText().empty(); }, timeoutMs);
    *itemInfoText = tap.TextReceived();
    platform::PumpMessages(50);
    keep("15-item-info.png", window.GetWidget());
    ++taken;
    router->SetActiveView(shown);
    window.DestroyWindow();
  }
  {
    platform::testing::ScopedModalScript script{[&](CDialog& dialog) {
      // This callback expects the settings dialog and takes two pictures of it, one for each page.
      auto& settings = dynamic_cast<CSysProtyDlg&>(dialog);
      platform::PumpMessages(50);
      keep("15-settings-look.png", dialog.GetWidget());
      settings.Sheet().SetActivePage(kSettingsPageParams);
      platform::PumpMessages(50);
      keep("15-settings-params.png", dialog.GetWidget());
      taken += 2;
      dialog.EndDialog(IDCANCEL);
    }};
    CCmdDispatcher::GetInstance()->ExecuteCommand(kSettingsCommand);
  }
  return taken;
}

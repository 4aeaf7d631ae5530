/*
 * Builds the order entry panel from the kWtqrItems table and passes the user's edits and clicks,
 * and the host's messages, to COrderEntryModel. After each one it copies the model's view back
 * into the controls through ShowView. While ShowView writes, writing_ is raised, so the EN_CHANGE
 * notifications caused by its own writes return at once in OnCommand and never reach the model as
 * typing. ShowView also starts the quote timer when the model gains an item and kills it when the
 * item goes; OnTimer then asks the model to refresh the quote. OnSize lays out the left column row
 * by row and adds the funds row only when the side's texts show funds.
 */
#include "trade/ui/windows/wtqr_dlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/gbk.h"
#include "trade/host/trade_reply_messages.h"
#include "trade/ui/windows/color_list_ctrl.h"

namespace {

using W = CWtqrDlg;

// Controls with their texts; OnSize places them (the rows of the buy and
// the sell side differ), so the table's rectangles are only sizes.
const platform::DialogItem kWtqrItems[] = {
    {platform::kStatic, W::kCodeLabelId, GBK("藏品代码："), 0, 0, 60, 20},
    {platform::kEdit, W::kCodeId, nullptr, 0, 0, 120, 20, ES_NUMBER | ES_AUTOHSCROLL},
    {platform::kStatic, W::kNameLabelId, GBK("藏品名称："), 0, 0, 60, 20},
    {platform::kStatic, W::kNameId, "", 0, 0, 120, 20},
    {platform::kStatic, W::kKindLabelId, GBK("报价方式："), 0, 0, 60, 20},
    {platform::kComboBox, W::kKindId, nullptr, 0, 0, 120, 120, CBS_DROPDOWNLIST},
    {platform::kStatic, W::kPriceLabelId, "", 0, 0, 60, 20},
    {platform::kEdit, W::kPriceId, nullptr, 0, 0, 102, 20, ES_AUTOHSCROLL},
    {platform::kStatic, W::kYuanId, GBK("元"), 0, 0, 20, 20},
    {platform::kStatic, W::kFundsLabelId, GBK("可用资金："), 0, 0, 60, 20},
    {platform::kStatic, W::kFundsId, "", 0, 0, 120, 20},
    {platform::kStatic, W::kMaximumLabelId, "", 0, 0, 60, 20},
    {platform::kStatic, W::kMaximumId, "", 0, 0, 60, 20},
    {platform::kButton, W::kAllId, GBK("全部"), 0, 0, 40, 20},
    {platform::kStatic, W::kUnitId, GBK("份"), 0, 0, 20, 20},
    {platform::kRadio, W::kHalfId, "1/2", 0, 0, 48, 20, WS_GROUP},
    {platform::kRadio, W::kHalfId + 1, "1/3", 0, 0, 48, 20},
    {platform::kRadio, W::kHalfId + 2, "1/4", 0, 0, 48, 20},
    {platform::kRadio, W::kFifthId, "1/5", 0, 0, 48, 20},
    {platform::kStatic, W::kQuantityLabelId, "", 0, 0, 60, 20},
    {platform::kEdit, W::kQuantityId, nullptr, 0, 0, 100, 20, ES_NUMBER | ES_AUTOHSCROLL},
    {platform::kStatic, W::kUnit2Id, GBK("份"), 0, 0, 20, 20},
    {platform::kButton, W::kOrderId, "", 0, 0, 80, 25},
    {platform::kStatic, W::kHoldingsLabelId, "", 0, 0, 100, 20},
};

// Item codes are capped at six characters in OnInitDialog, and the edit's ES_NUMBER style admits
// only digits.
constexpr int kCodeDigits = 6;
// OnCtlColor uses these colours to give edits and list boxes blue text on white; the constructor's
// brush is made from the white.
constexpr COLORREF kWtqrEntryText = RGB(0, 0, 255);
constexpr COLORREF kEntryBack = RGB(255, 255, 255);

}  // namespace

// The side passed here stays in the model for the panel's life and decides the captions and
// whether the funds row exists.
CWtqrDlg::CWtqrDlg(const STradeWindowEnv& env, int function, int side)
    : CTradePanel(TradeChildTemplate(800, 400, kWtqrItems), env, function),
      model_(side, *env.session, *env.host),
      holdings_(std::make_unique<CMyColorListCtrl>()) {
  // The brush is a member because OnCtlColor returns it to be painted with, so it must outlive
  // each call.
  white_.CreateSolidBrush(kEntryBack);
  // Both strips show the same quote in different modes; ShowView compares their texts through
  // QuoteStripText with these modes.
  levels_.m_mode = kStripFiveLevels;
  summary_.m_mode = kStripSummary;
}

CWtqrDlg::~CWtqrDlg() = default;

BOOL CWtqrDlg::OnInitDialog() {
  CTradePanel::OnInitDialog();
  // On a side whose texts hide funds, both the funds label and its value are hidden, and OnSize
  // leaves their row out.
  const SOrderSideTexts side = OrderSideTexts(model_.Side());
  SetDlgItemText(kPriceLabelId, side.priceLabel);
  SetDlgItemText(kQuantityLabelId, side.quantityLabel);
  SetDlgItemText(kMaximumLabelId, side.maximumLabel);
  SetDlgItemText(kOrderId, side.orderButton);
  GetDlgItem(kFundsLabelId)->ShowWindow(side.showsFunds ? SW_SHOW : SW_HIDE);
  GetDlgItem(kFundsId)->ShowWindow(side.showsFunds ? SW_SHOW : SW_HIDE);
  SetDlgItemText(kHoldingsLabelId, GBK("当前持仓"));
  GetDlgItemT<QLineEdit>(kCodeId)->setMaxLength(kCodeDigits);
  // The kind list offers 限价委托 alone.
  auto* kinds = GetDlgItemT<QComboBox>(kKindId);
  kinds->addItem(platform::GbkToQString(OrderKindName(0)));
  kinds->setCurrentIndex(0);
  // Passing 0 as the id to check leaves all four fraction radios unchecked at the start.
  CheckRadioButton(kHalfId, kFifthId, 0);

  // The strips and the list can be created only after the base dialog exists; until then, OnSize
  // skips them because IsCreated is false.
  levels_.Create(this, CRect(200, 5, 400, 185), kLevelsId, WS_CHILD | WS_VISIBLE);
  summary_.Create(this, CRect(200, 185, 400, 225), kSummaryId, WS_CHILD | WS_VISIBLE);
  holdings_->Create(this, CRect(410, 25, 610, 225), kHoldingsId,
                    WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS);
  holdings_->SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  holdings_->SetColumns(model_.Holdings().columns);
  ShowView();
  model_.OnInit();
  return TRUE;
}

void CWtqrDlg::OnTimer(UINT_PTR id) {
  if (id == kQuoteTimerId) model_.RefreshQuote();
}

std::string CWtqrDlg::ItemText(int id) const {
  std::string text;
  GetDlgItemText(id, text);
  return text;
}

// Writes only when the control shows something else, so an edit that already holds the view's text
// is not rewritten.
void CWtqrDlg::SetTextQuietly(int id, const std::string& text) {
  if (ItemText(id) != text) SetDlgItemText(id, text.c_str());
}

void CWtqrDlg::ShowView() {
  // Nothing to ask for without an item: no timer wakes the program then.
  if (model_.HasQuoteItem() != quoteTimer_) {
    quoteTimer_ = model_.HasQuoteItem();
    if (quoteTimer_) SetTimer(kQuoteTimerId, COrderEntryModel::kQuoteRefreshMs);
    else KillTimer(kQuoteTimerId);
  }
  // writing_ is a counter: OnCommand ignores EN_CHANGE while it is above zero, and that covers the
  // notifications these writes raise.
  ++writing_;
  const SOrderEntryView& v = model_.View();
  SetTextQuietly(kCodeId, v.code);
  SetTextQuietly(kNameId, v.name);
  SetTextQuietly(kPriceLabelId, v.priceLabel);
  SetTextQuietly(kPriceId, v.price);
  GetDlgItem(kPriceId)->EnableWindow(v.priceEnabled);
  SetTextQuietly(kFundsId, v.fundsText);
  SetTextQuietly(kMaximumId, v.maximumText);
  SetTextQuietly(kQuantityId, v.quantity);
  // checkedFraction is the denominator: 2 checks kHalfId, 3 kHalfId + 1, 4 kHalfId + 2 and 5
  // kFifthId. Any value below 2 passes 0 and unchecks all four radios.
  CheckRadioButton(kHalfId, kFifthId, v.checkedFraction >= 2 ? kHalfId + v.checkedFraction - 2 : 0);
  // A strip is rewritten only when the view's text, rendered by QuoteStripText in that strip's
  // mode, differs from what the strip shows now.
  if (levels_.IsCreated() && levels_.GetText() != QuoteStripText(v.levelsText, levels_.m_mode))
    levels_.SetText(v.levelsText);
  if (summary_.IsCreated() && summary_.GetText() != QuoteStripText(v.summaryText, summary_.m_mode))
    summary_.SetText(v.summaryText);
  --writing_;
}

// Holdings refill only the list; they do not pass through ShowView.
void CWtqrDlg::FillHoldings() { holdings_->SetRows(model_.Holdings().rows, model_.Holdings().cut); }

BOOL CWtqrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  // An EN_CHANGE from any edit, even one the model is not told about, shows the view again, unless
  // ShowView itself caused it.
  if (code == EN_CHANGE) {
    if (writing_) return TRUE;
    if (id == kCodeId) model_.OnCodeChanged(ItemText(kCodeId));
    else if (id == kPriceId) model_.OnPriceChanged(ItemText(kPriceId));
    else if (id == kQuantityId) model_.OnQuantityChanged(ItemText(kQuantityId));
    ShowView();
    return TRUE;
  }
  if (id == kKindId && code == CBN_SELCHANGE) {
    // The model gets the quantity as it stands before the kind change is applied.
    model_.OnQuantityChanged(ItemText(kQuantityId));
    model_.OnKindChanged(GetDlgItemT<QComboBox>(kKindId)->currentIndex());
    ShowView();
    return TRUE;
  }
  if (id == kHoldingsId && code == NM_DBLCLK) {
    // The selection mark is a displayed row; SourceRow maps it to the model's row. Only when the
    // model takes that row does the view update and focus move to the price edit.
    if (model_.OnTakeHolding(holdings_->SourceRow(holdings_->GetSelectionMark()))) {
      ShowView();
      GotoDlgCtrl(GetDlgItem(kPriceId));
    }
    return TRUE;
  }
  // Anything but a button click goes to the base panel, as do clicks on buttons this panel does
  // not handle, below.
  if (code != BN_CLICKED) return CTradePanel::OnCommand(wParam, lParam);
  if (id == kOrderId) {
    model_.OnOrderButton();
  } else if (id == kAllId) {
    model_.OnAllButton();
  } else if (id >= kHalfId && id <= kFifthId) {
    // The radio's offset from kHalfId plus 2 is the denominator: kHalfId + 1 gives 3, that is 1/3.
    model_.OnFractionButton(id - kHalfId + 2);
  } else {
    return CTradePanel::OnCommand(wParam, lParam);
  }
  ShowView();
  return TRUE;
}

void CWtqrDlg::OnPanelMessage(UINT message) {
  if (message == WM_TRADE_HOLDINGS) {
    model_.OnHoldings();
    FillHoldings();
  } else if (message == WM_TRADE_MAX_QTY) {
    // A new maximum quantity shows the view and invalidates the whole panel, so it is painted
    // again.
    model_.OnLimits();
    ShowView();
    Invalidate();
  }
}

LRESULT CWtqrDlg::OnTradeQuote(WPARAM kind, LPARAM data) {
  // Kind 1 carries the item's name as a char pointer and kind 3 a quote packet. Other kinds return
  // 0 without touching the view. A null packet still shows the view and returns 1.
  if (kind == 1) {
    model_.OnName(reinterpret_cast<const char*>(data));
  } else if (kind == 3) {
    const auto* packet = reinterpret_cast<const STradeQuotePacket*>(data);
    if (packet) model_.OnQuotePacket(packet->data, packet->length);
  } else {
    return 0;
  }
  ShowView();
  return 1;
}

void CWtqrDlg::OnSize(UINT type, int cx, int cy) {
  CTradePanel::OnSize(type, cx, cy);
  auto place = [this](int id, int x, int y, int w, int h) {
    if (CWnd* c = GetDlgItem(id)) c->MoveWindow(x, y, w, h);
  };
  // Rows 24 pixels apart: labels at row + 8, inputs at row + 5. The funds
  // row exists on the buy side only.
  place(kCodeLabelId, 8, 8, 60, 20);
  place(kCodeId, 70, 5, 120, 20);
  place(kNameLabelId, 8, 32, 60, 20);
  place(kNameId, 70, 29, 120, 20);
  place(kKindLabelId, 8, 56, 60, 20);
  place(kKindId, 70, 53, 120, 120);
  place(kPriceLabelId, 8, 80, 60, 20);
  place(kPriceId, 70, 77, 102, 20);
  place(kYuanId, 176, 81, 20, 20);
  // y is the top of the next row. On the buy side the funds row takes y 96, so the maximum row's
  // label lands at 128; on the sell side it lands at 104.
  int y = 96;
  if (OrderSideTexts(model_.Side()).showsFunds) {
    place(kFundsLabelId, 8, 104, 60, 20);
    place(kFundsId, 70, 101, 120, 20);
    y += 24;
  }
  place(kMaximumLabelId, 8, y + 8, 60, 20);
  place(kMaximumId, 70, y + 5, 60, 20);
  place(kAllId, 132, y + 5, 40, 20);
  place(kUnitId, 176, y + 9, 20, 20);
  y += 24;
  // The four radios sit 48 pixels apart from x 8; this relies on their ids running consecutively
  // from kHalfId.
  for (int i = 0; i < 4; ++i) place(kHalfId + i, 8 + 48 * i, y + 5, 48, 20);
  y += 24;
  place(kQuantityLabelId, 8, y + 8, 60, 20);
  place(kQuantityId, 70, y + 5, 100, 20);
  place(kUnit2Id, 174, y + 9, 20, 20);
  y += 24;
  place(kOrderId, 110, y + 5, 80, 25);
  if (levels_.IsCreated()) levels_.MoveWindow(200, 5, 200, 180);
  if (summary_.IsCreated()) summary_.MoveWindow(200, 185, 200, 40);
  place(kHoldingsLabelId, 410, 5, 100, 20);
  // Only the list follows the window's size, stopping 5 pixels short of the right and bottom
  // edges: an 800 by 400 panel gives it 385 by 370.
  if (holdings_->IsCreated()) holdings_->MoveWindow(410, 25, cx - 415, cy - 30);
}

HBRUSH CWtqrDlg::OnCtlColor(CDC* dc, CWnd* child, UINT kind) {
  // Edits and list boxes, such as a combo box's drop-down list, get blue text on the white brush;
  // other controls keep the base panel's colours.
  if (kind == CTLCOLOR_EDIT || kind == CTLCOLOR_LISTBOX) {
    dc->SetTextColor(kWtqrEntryText);
    dc->SetBkColor(kEntryBack);
    return &white_;
  }
  return CTradePanel::OnCtlColor(dc, child, kind);
}

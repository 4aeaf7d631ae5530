// Shared fixture of the chart tests: the table fixture's program folder,
// scheme, store and recording main window, plus a formula folder holding
// the standard indicators (from the shipped list) and the tests' own
// formulas, loaded through the Formula library as the program loads it,
// an INDEX.DEX, and builders of the K-line reply bodies.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "formula/face/FormulaFaceAccess.h"
#include "platform/virtual_keys.h"
#include "tables/quote_packet_bytes.h"
#include "tables/tables_test_support.h"
#include "zeb/charts/indicators/standard_indicators.h"
#include "zeb/tables/packets/kline_packets.h"

namespace charts_test {

constexpr uint16_t kMarket = 0x1012;
constexpr int32_t kCode = 602001;

// Formulas of the tests only: fixed grid levels and large values.
inline const char* TestFormulas() {
  return "[GRID2080]\nname=grid\ngrid=20,80\nparams=\nbody=A:CLOSE;\n"
         "[BIGV]\nname=big\ngrid=\nparams=\nbody=A:CLOSE;\nbody=B:OPEN;\n";
}

inline std::string StandardList() {
  const char* src = std::getenv("ZEB_SOURCE_DIR");
  const std::string path =
      std::string(src ? src : ".") + "/zeb/charts/indicators/standard_indicators.txt";
  std::ifstream in(path);
  // Without them the panes VOL, MACD and KDJ have no picture to test.
  EXPECT_TRUE(in.good()) << "no standard indicators at " << path
                         << " (ctest sets ZEB_SOURCE_DIR to the source tree)";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// One bar in thousandths, as it travels.
inline SHistoryRecord Rec(uint32_t date, uint32_t open, uint32_t high, uint32_t low, uint32_t close,
                          uint32_t volume = 1000, int32_t amount = 0) {
  return SHistoryRecord{date, open, high, low, close, volume, amount};
}

inline std::string HistoryBody(uint16_t type, const std::vector<SHistoryRecord>& records,
                               uint16_t market = kMarket, int32_t code = kCode, uint16_t tag = 1) {
  tables_test::PacketBytes b;
  b.U16(0, type).U16(2, tag).U16(4, 1).U16(10, market).U32(12, static_cast<uint32_t>(code));
  b.U16(16, static_cast<uint16_t>(records.size())).Size(kHistoryRecordsAt);
  for (size_t i = 0; i < records.size(); ++i) {
    const size_t at = kHistoryRecordsAt + i * kHistoryRecordSize;
    const SHistoryRecord& r = records[i];
    b.U32(at, r.date).U32(at + 4, r.open).U32(at + 8, r.high).U32(at + 12, r.low);
    b.U32(at + 16, r.close).U32(at + 20, r.volume).I32(at + 24, r.amount);
  }
  return b.Bytes();
}

// A push of records (item, minute of the day, last price, level count);
// the u16 at +9 counts them, as the server sends.
struct PushRecord {
  SCodeInfo code;
  int minute;
  uint32_t last;
  uint8_t levels = 0;
  uint32_t dayVolume = 1000;
};
inline std::string Push(const std::vector<PushRecord>& records, uint16_t type = 0x0B00) {
  tables_test::PacketBytes b;
  b.U16(0, type).U16(2, 1).U8(4, 1).U16(9, uint16_t(records.size()));
  size_t at = 15 + 16;
  b.Size(at);
  for (const PushRecord& r : records) {
    b.U32(at, (uint32_t(r.code.market - 0x1000) << 24) | uint32_t(r.code.code))
        .U16(at + 4, uint16_t(r.minute));
    b.U32(at + 6, r.last).U32(at + 10, r.last).U32(at + 14, r.last).U32(at + 18, r.last);
    b.U32(at + 26, r.dayVolume).U32(at + 30, 5).U32(at + 34, 0).U8(at + 46, r.levels);
    at += 51 + 8u * r.levels;
    b.Size(at);
  }
  return b.Bytes();
}

// n daily bars, 28 a month from January 2020 on, closes wandering upward.
inline uint32_t DayOf(int i) {
  const int month = i / 28;
  return static_cast<uint32_t>((2020 + month / 12) * 10000 + (month % 12 + 1) * 100 + i % 28 + 1);
}
inline std::vector<SHistoryRecord> DailyBars(int n, int from = 0) {
  std::vector<SHistoryRecord> out;
  for (int i = from; i < from + n; ++i) {
    const uint32_t c = 10000 + 50 * static_cast<uint32_t>(i % 40) + 10 * static_cast<uint32_t>(i);
    out.push_back(
        Rec(DayOf(i), c - 100, c + 200, c - 300, c, 1000 + 10 * static_cast<uint32_t>(i)));
  }
  return out;
}

// An owner whose keyboard holds the Control key while control is set.
struct ControlOwner : tables_test::RecordingOwner {
  bool control = false;
  bool IsKeyDown(UINT vk) const override { return control && vk == VK_CONTROL; }
};

class ChartsTest : public tables_test::TablesTest {
 protected:
  ChartsTest() {
    std::string dat, error;
    const bool built = BuildIndicatorStore(StandardList() + TestFormulas(), &dat, &error);
    EXPECT_TRUE(built) << error;
    folders.Write("formula/ZBFormu.dat", dat);
    WritePaneFile("4", "KLINE,VOL,MACD,KDJ,");
    CFormulaFace::InitDefineTech();
    sim::MarketTableBlock block{kMarket, {tables_test::Item(kCode, "test item", 10000)}};
    LoadMarket({block});
    const SCodeInfo key{kMarket, kCode};
    item = store.FindStock(&key);
  }
  ~ChartsTest() override { CFormulaFace().ResetIt(); }

  // The charts reach the formula library as the shell hands it to them.
  CFormulaFaceAccess formulaAccess;
  CScopedFormulaAccess installedFormula{&formulaAccess};

  void WritePaneFile(const std::string& count, const std::string& names) {
    std::string text;
    if (!count.empty()) text += std::string("[") + GBK("指标个数") + "]\r\n001=" + count + "\r\n";
    if (!names.empty()) text += std::string("[") + GBK("指标类型") + "]\r\n001=" + names + "\r\n";
    folders.Write("INDEX/INDEX.DEX", text);
  }

  SStockInfo* item = nullptr;
};

}  // namespace charts_test

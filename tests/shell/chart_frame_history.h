// The day bars the chart-frame tests open their item on: a gentle wave,
// as the history reply (0x0500 + 61) of the frame's one item carries it.
#pragma once
#include <cstdint>
#include <string>

#include "tables/chart_packet_bytes.h"
#include "tools/screenshot/chart_frame_run.h"

namespace shell_test {

// A history reply of `bars` day bars, closes waving between 10.00 and
// 10.72, dates running through the months of 2025.
inline std::string GentleWaveHistory(int bars) {
  tables_test::PacketBytes b;
  b.U16(0, 0x0500 + 61).U16(2, 1).U16(4, 1).U16(10, CChartFrameRun::kMarket);
  b.U32(12, uint32_t(CChartFrameRun::kCode)).U16(16, uint16_t(bars));
  for (int i = 0; i < bars; ++i) {
    const size_t at = 22 + 28 * size_t(i);
    const uint32_t close = 10000 + 30 * uint32_t(i % 25);
    const uint32_t date = 20250000 + 100 * uint32_t(1 + i / 20 % 12) + uint32_t(1 + i % 20);
    b.U32(at, date).U32(at + 4, close - 40).U32(at + 8, close + 90).U32(at + 12, close - 80);
    b.U32(at + 16, close).U32(at + 20, 1000).U32(at + 24, 100000);
  }
  return b.Bytes();
}

}  // namespace shell_test

// Formula, volume and overlaid-close pictures.
#include "zeb/charts/pictures/formula_pics.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "zeb/scheme/sys_style.h"

namespace {

// The library wants a data callback before it calculates; it never calls it.
long NoDataIO(SCodeInfo, DATA_TYPE, void*, short) { return 0; }

// Each byte goes through unsigned char before toupper, so bytes above 127 are valid arguments; the
// string is changed in place on a copy and returned.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Joins the library's output variable words with commas, a null word counting as empty, then
// upper-cases the whole: outputs "ma5" and "ma10" give "MA5,MA10".
std::string OutputNames(CFormulaAccess& face, int count) {
  std::string names;
  for (int i = 0; i < count; ++i) {
    if (i) names += ",";
    const char* word = face.GetOutVarWord(i);
    names += word ? word : "";
  }
  return Upper(names);
}

// The largest valid value of a series, 0 when none passes 0. Its own
// function: the running value stays in a register, where inside the loop
// over the library's outputs (a call each) it went through memory on every
// bar.
float Largest(const float* series, int count) {
  float largest = 0.0f;
  // A null series or one with no value above 0 leaves 0.
  for (int i = 0; series && i < count; ++i)
    if (!IsInvalidValue(series[i]) && series[i] > largest) largest = series[i];
  return largest;
}

int StyleOf(int property) {
  switch (property) {
    case 288: return kStyleColorSticks;
    case 289: return kStyleSticks;
    case 290: return kStyleHidden;
    // Any property number not listed, including unknown ones, draws as a line.
    default: return kStyleLine;
  }
}

}  // namespace

CTechAnalysisSelf::CTechAnalysisSelf(const std::string& name) : m_strName(name) {
  // Select runs once at construction; m_bSelected records whether the library knew the formula,
  // and SelectIndicator retries only when it did not.
  m_bSelected = Select();
  SetFormulaName(name);
}

bool CTechAnalysisSelf::Select() {
  CFormulaAccess& face = FormulaAccess();
  face.RegisterDataIO(&NoDataIO);
  // Calculates with no bars only to learn the output and parameter counts; on failure nothing is
  // changed.
  if (!face.Calc(0, m_strName.c_str(), nullptr, 0)) return false;
  const int outputs = face.GetOutVarSize();
  const std::string names = OutputNames(face, outputs);
  const int params = face.GetRegParSize();
  // SetOutputInfo comes before the loop below, which writes m_params by index.
  SetOutputInfo(names, params, outputs);
  for (int i = 0; i < params; ++i)
    m_params[static_cast<size_t>(i)] = static_cast<int>(face.GetRegParFloat(i));
  return true;
}

bool CTechAnalysisSelf::SelectIndicator() {
  // True only when this call newly selects the formula; an already selected one returns false
  // without recalculating.
  if (m_bSelected || !Select()) return false;
  m_bSelected = true;
  BuildTitle();
  return true;
}

void CTechAnalysisSelf::Compute() {
  if (m_pBars == nullptr || m_nBarCount <= 0) return;
  // Only the newest kMaxCalcBars bars go to the library: with 200 bars more than that, skip is
  // 200, out[0..199] become kNoValue and series[i] lands in out[200 + i].
  const int skip = std::max(0, m_nBarCount - kMaxCalcBars);
  const int count = m_nBarCount - skip;
  CFormulaAccess& face = FormulaAccess();
  if (!face.Calc(0, m_strName.c_str(), m_pBars + skip, static_cast<short>(count))) return;
  const int outputs = face.GetOutVarSize();
  const int params = face.GetRegParSize();
  // Arrays grow only when the library reports more outputs or parameters than are held; otherwise
  // just the counts shrink and the storage stays.
  if (m_nOutputs < outputs || m_nParams < params) {
    AllocParams(params, outputs);
  } else {
    m_nOutputs = outputs;
    m_nParams = params;
  }
  // The values go to the arrays the computation before last filled, kept
  // for it: a tick allocates and clears nothing.
  const size_t bars = static_cast<size_t>(m_nBarCount);
  m_spareValues.resize(static_cast<size_t>(outputs));
  float largest = 0.0f;
  for (int j = 0; j < outputs; ++j)
    largest = std::max(largest, Largest(face.OutputSeries(j), count));
  // One divisor for every output, so lines sharing the pane keep their ratios; valid values are
  // divided, invalid ones become kNoValue.
  const float divisor = largest > kDivisorLimit ? 10000.0f : 1.0f;
  for (int j = 0; j < outputs; ++j) {
    const float* series = face.OutputSeries(j);
    std::vector<float>& out = m_spareValues[static_cast<size_t>(j)];
    out.resize(bars);
    std::fill(out.begin(), out.begin() + skip, kNoValue);
    for (int i = 0; i < count; ++i)
      out[static_cast<size_t>(skip + i)] =
          !series || IsInvalidValue(series[i]) ? kNoValue : series[i] / divisor;
    m_styles[static_cast<size_t>(j)] = StyleOf(face.GetOutVarProperty(j));
  }
  for (int i = 0; i < params; ++i)
    m_params[static_cast<size_t>(i)] = static_cast<int>(face.GetRegParFloat(i));
  m_strOutputNames = OutputNames(face, outputs);
  // After the swap m_spareValues holds the previous computation's values, which
  // EarlierOutputsMoved receives and which the next Compute refills.
  m_outValues.swap(m_spareValues);
  m_bEarlierMoved = EarlierOutputsMoved(m_spareValues);
  // The earlier bars' rows stand while their values do (a new newest bar
  // value); a full preparation places them all again anyway.
  const bool rowsFit =
      m_outRows.size() == m_outValues.size() &&
      std::all_of(m_outRows.begin(), m_outRows.end(),
                  [&](const std::vector<int>& rows) { return rows.size() == bars; });
  // Rows are reallocated at zero when any output's row count no longer matches the bars, zeroed
  // when m_bEarlierMoved is set, and otherwise kept.
  if (!rowsFit) {
    m_outRows.assign(m_outValues.size(), std::vector<int>(bars, 0));
  } else if (m_bEarlierMoved) {
    for (std::vector<int>& rows : m_outRows) std::fill(rows.begin(), rows.end(), 0);
  }
}

int CTechAnalysisSelf::SetData(const SKLineRange* range) {
  const int result = CTechAnalysisBasePic::SetData(range);
  // Only for the formula named "MA", and only after the base accepted the range, do labels take
  // the range's decimals.
  if (result && m_strName == "MA") m_nDecimals = range->decimals;
  return result;
}

int CTechAnalysisVol::SetData(const SKLineRange* range) {
  // A null range, bar pointer or bar array rejects the data with 0. The steps below run in order:
  // the range needs the values, the rows need the range.
  if (range == nullptr || range->bars == nullptr || *range->bars == nullptr) return 0;
  m_nBarCount = range->end;
  m_nFirst = range->first;
  m_nCandleWidth = range->candleWidth;
  m_pBars = *range->bars;
  Compute();
  CalcRange();
  RecalcPixels();
  // An out-of-range cursor moves to the last visible bar, relative to m_nFirst: end 500 and first
  // 400 give 99.
  if (m_nCursor < 0 || m_nCursor >= m_nBarCount) m_nCursor = m_nBarCount - m_nFirst - 1;
  return 1;
}

void CTechAnalysisVol::CalcRange() {
  CTechAnalysisSelf::CalcRange();
  // The volume scale always starts at 0, whatever the computed minimum.
  m_fMin = 0.0f;
}

CTechAnalysisAppendClosePrice::CTechAnalysisAppendClosePrice() { m_nLabelMode = 1; }

// True, doing nothing, only when no overlay data is held; otherwise a full rebuild and false.
bool CTechAnalysisAppendClosePrice::TakeLastBar() {
  if (m_pData == nullptr) return true;
  // The overlay is rescaled from the first visible bar: prepared whole.
  Compute();
  CalcRange();
  RecalcPixels();
  return false;
}

int CTechAnalysisAppendClosePrice::SetData(const SKLineRange* range) {
  if (range == nullptr || range->overlay == nullptr || range->overlay->own == nullptr) return 0;
  m_pData = range->overlay;
  return TakeRange(*range, m_pData->own);
}

void CTechAnalysisAppendClosePrice::Compute() {
  FreeOutputs();
  AllocParams(0, 2);
  // AllocOutputs sizes its table by m_nOutputs, so it follows AllocParams.
  AllocOutputs(m_nBarCount);
  if (!m_pData || m_nFirst < 0) return;
  const SHistoryUnit* own = m_pData->own;
  const SHistoryUnit* other = m_pData->other;
  float factor = 0.0f;
  // The factor is own close over other close at the first visible bar whose other close is
  // nonzero: 20 over 10 gives 2, so a later other close of 12 plots at 24. With no such bar the
  // factor stays 0 and output 1 is all kNoValue.
  for (int i = m_nFirst; other && i < m_nBarCount; ++i)
    if (other[i].fClose != 0.0f) {
      factor = own[i].fClose / other[i].fClose;
      break;
    }
  for (int i = 0; i < m_nBarCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    if (i < m_nFirst) {
      m_outValues[0][k] = m_outValues[1][k] = kNoValue;
      continue;
    }
    m_outValues[0][k] = own[i].fClose != 0.0f ? own[i].fClose : kNoValue;
    m_outValues[1][k] =
        other && other[i].fClose != 0.0f && factor != 0.0f ? other[i].fClose * factor : kNoValue;
  }
}

void CTechAnalysisAppendClosePrice::CalcRange() {
  if (m_outValues.empty() || m_nFirst < 0) return;
  const int count = m_nBarCount - m_nFirst;
  if (count <= 0) return;
  // The first call starts fresh from the own closes, the second widens that range by the scaled
  // other closes, both over visible bars only.
  UpdateMinMax(&m_fMin, &m_fMax, m_outValues[0].data() + m_nFirst, count, 1);
  UpdateMinMax(&m_fMin, &m_fMax, m_outValues[1].data() + m_nFirst, count, 0);
}

void CTechAnalysisAppendClosePrice::RecalcPixels() {
  if (m_outRows.empty() || m_nFirst < 0) return;
  // Rows map into m_rcGrid: top 100, bottom 300, range 10 to 20 put a value of 15 at 300 - 200 *
  // 0.5 = 200. A flat range puts every value at the grid's top.
  const double height = m_rcGrid.bottom - m_rcGrid.top;
  const double span = double(m_fMax) - m_fMin;
  for (size_t j = 0; j < m_outRows.size(); ++j)
    for (int i = m_nFirst; i < m_nBarCount; ++i) {
      const float v = m_outValues[j][static_cast<size_t>(i)];
      m_outRows[j][static_cast<size_t>(i)] =
          v == kNoValue ? kNoRow
          : span == 0.0 ? m_rcGrid.top
                        : ToPixel(m_rcGrid.bottom - height * (double(v) - m_fMin) / span);
    }
}

void CTechAnalysisAppendClosePrice::DrawTitle(CChartPainter& p) {
  CSysStyle* style = CSysStyle::GetInstance();
  CFont* font = TitleFont();
  RECT box = m_rcTitle;
  p.Text(m_strItemName, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE, style->GetColor(7), font);
  int last = p.TextExtent(m_strItemName, font).cx;
  if (m_pData && m_pData->other) {
    // Exactly 8 bytes of otherCode are copied, drawn 10 pixels right of the item name.
    const std::string code = "<" + std::string(m_pData->otherCode, 8) + ">";
    box.left += last + 10;
    p.Text(code, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE, style->GetColor(8), font);
    last = p.TextExtent(code, font).cx;
  }
  m_rcParam = m_rcTitle;
  m_rcParam.left += last;
  // m_nTitleRight is the right end of the last text drawn.
  m_nTitleRight = box.left + last;
}

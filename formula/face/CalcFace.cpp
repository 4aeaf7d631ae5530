/*
 * Implements the shared evaluator on top of the CQTPar compiler. SelectFormular finds a record,
 * loads and checks it, and keeps it in m_selected. Calc loads the caller's bars and evaluates; the
 * output and parameter accessors then read what that compile left. FoundFormula caches lookups by
 * name, and SelectForCalc caches passed checks by record under the key CheckKey builds; both
 * caches are dropped when the store's revision changes. A cached check can also hold the plan of
 * its last calculation, which Calc replays instead of parsing.
 */
#include "formula/face/CalcFace.h"

#include <cstdlib>
#include <cstring>

#include "formula/compiler/Bindings.h"
#include "formula/text/FormulaHistory.h"
#include "formula/store/formula_store.h"
#include "formula/text/GbkText.h"
#include "formula/trace/FormulaTrace.h"
#include "platform/gbk.h"

using namespace formula;

namespace {

// Returned when no parameter set applies: one value per chart period.
float g_defaultPeriods[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

}  // namespace

CCalcFace::CCalcFace() { Init(); }

CCalcFace::~CCalcFace() { ResetIt(); }

void CCalcFace::SetError(const char* text) { SetLastError(text); }

int CCalcFace::SelectFormular(short kind, const char* name) {
  // The selection is cleared first, so a kind outside 0-4 or an unknown name leaves nothing
  // selected.
  m_selected = nullptr;
  if (kind < 0 || kind > 4 || !name) return 0;
  SFormulaRecord* rec = FindFormulaByCode(kind, name);
  if (!rec) return 0;
  // m_selected is set before loading, so it stays set even when the load or check below fails.
  m_selected = rec;
  if (!LoadFormula(rec)) {
    SetError(GBK("公式输入有问题,可能是公式没有内容!"));
    return 0;
  }
  if (!CheckFormula()) {
    SetError(GBK("公式编写有错,可能是与其他公式冲突,请察看公式,检查错误!"));
    return 0;
  }
  return 1;
}

const std::string& CCalcFace::CheckKey(const SFormulaRecord* rec) {
  std::string& key = m_key;
  // Layout: a kind digit, the code, NUL, the parameters, NUL, the body text, NUL, then each
  // preset's type byte and the raw bytes of its float. Kind 1 with code "MA" starts "1MA\0".
  key.assign(1, char('0' + rec->nKind));
  key.append(rec->szCode, strnlen(rec->szCode, sizeof rec->szCode));
  key += '\0';
  key.append(rec->szParams, strnlen(rec->szParams, sizeof rec->szParams));
  key += '\0';
  key += FormulaBodyText(rec);
  key += '\0';
  for (const SRegPar& p : Presets()) {
    key += p.cType;
    key.append(reinterpret_cast<const char*>(&p.fValue), sizeof p.fValue);
  }
  return key;
}

SFormulaRecord* CCalcFace::FoundFormula(short kind, const char* name) {
  auto& found = m_found[kind];
  const auto it = found.find(name);
  // A cached pointer is used only while its record's code still matches the name.
  if (it != found.end() && SameCode(it->second->szCode, name)) return it->second;
  SFormulaRecord* rec = FindFormulaByCode(kind, name);
  // Names that are not found are not cached.
  if (rec) found[name] = rec;
  return rec;
}

int CCalcFace::SelectForCalc(short kind, const char* name, SKnownFormula** known) {
  *known = nullptr;
  m_selected = nullptr;
  if (kind < 0 || kind > 4 || !name) return 0;
  // A new store revision empties both caches before any lookup.
  if (TheFormulaStore().Revision() != m_knownRevision) {
    m_known.clear();
    for (auto& found : m_found) found.clear();
    m_knownRevision = TheFormulaStore().Revision();
  }
  SFormulaRecord* rec = FoundFormula(kind, name);
  if (!rec) return 0;
  const std::string& key = CheckKey(rec);
  const auto it = m_known.find(rec);
  // The same record under the same key passed its check before, so it is only selected.
  if (it != m_known.end() && it->second.key == key) {
    m_selected = rec;
    *known = &it->second;
    return 1;
  }
  if (!SelectFormular(kind, name)) return 0;
  // A formula that calls another is not kept, and any earlier entry for it is removed.
  if (CalledOtherFormula()) {
    m_known.erase(rec);
    return 1;
  }
  // A store of many formulas edited over a long session: the set is only
  // a saving, emptied rather than grown without end.
  if (m_known.size() >= 256) m_known.clear();
  SKnownFormula& entry = m_known[rec];
  entry.key = key;
  // A new or re-checked entry starts without a plan; Calc records one.
  entry.plan.reset();
  *known = &entry;
  return 1;
}

int CCalcFace::Calc(short kind, const char* name, const SHistoryUnit* bars, short count) {
  // With no bars, the formula is only selected and compiled.
  if (!bars) return SelectFormular(kind, name);
  if (!m_dataIO) {
    SetError(GBK("取数据的回调函数指针为空,无法取得数据,不能计算!"));
    return 0;
  }
  SetHistory(bars, count);
  // Zero bars: selected and compiled, nothing evaluated.
  if (count <= 0) return SelectFormular(kind, name);
  SKnownFormula* known = nullptr;
  if (!SelectForCalc(kind, name, &known)) return 0;
  // The same formula, presets and store as a calculation before: its plan
  // gives the same results without parsing it. While the editor listens to
  // the compiler's messages, the formula is parsed, so that it hears them.
  if (known && known->plan && !GetTraceWindow()) {
    Replay(known->plan, m_selected, count);
    return 1;
  }
  std::unique_ptr<SCalcPlan> plan;
  // A plan is recorded only when the formula's check is being kept.
  if (!LoadFormula(m_selected) || !CalcFormula(count, known ? &plan : nullptr)) {
    SetError(GBK("公式计算出错,请重新编译公式,检查错误!"));
    return 0;
  }
  if (known) known->plan = std::move(plan);
  return 1;
}

float* CCalcFace::OutputSeries(int i) const {
  if (!m_selected) return nullptr;
  int index = -1;
  // For kind 2, indices 265-268 map to outputs 0-3, so 266 gives output 1. Every other kind uses
  // indices 0-19 directly.
  if (m_selected->nKind == 2 && i >= 265 && i <= 268) index = i - 265;
  else if (i >= 0 && i < 20) index = i;
  if (index < 0 || index >= OutputCount()) return nullptr;
  const SRegPar& v = Outputs()[size_t(index)].value;
  // Only series outputs have a pointer to return; any other output gives null.
  return v.cType == REG_SERIES ? v.pSeries : nullptr;
}

const char* CCalcFace::OutputName(int i) const {
  if (i < 0 || i >= OutputCount()) return nullptr;
  return Outputs()[size_t(i)].name;
}

int CCalcFace::OutputProperty(int i) const {
  if (i < 0 || i >= OutputCount()) return 0;
  return Outputs()[size_t(i)].property;
}

const char* CCalcFace::ParamName(int i) const {
  if (i < 0 || i >= ParamCount()) return nullptr;
  return Params()[size_t(i)].name;
}

float CCalcFace::ParamDefault(int i) const {
  if (i < 0 || i >= ParamCount()) return 0.0f;
  return Params()[size_t(i)].defaultValue;
}

int CCalcFace::SetRegParFloat(int i, float v) { return SetPreset(i, NumberValue(v)) ? 1 : 0; }

float (&CCalcFace::PeriodsPar(int i))[12] {
  // i is clamped to 0-7, so 9 reads row 7.
  if (i > 7) i = 7;
  if (i < 0) i = 0;
  if (!m_selected || !m_selected->pParamSet) return g_defaultPeriods;
  float(&values)[12] = m_selected->pParamSet->fValues[i];
  // An invalid first value marks the row as unset. All twelve values are then filled with the
  // default and written into the parameter set itself.
  if (IsInvalidValue(values[0])) {
    // Unset for this parameter: start from the compiled formula's default.
    if (i >= ParamCount()) return g_defaultPeriods;
    for (float& v : values) v = ParamDefault(i);
  }
  return values;
}

const char* CCalcFace::GetFormulaGridInfo(const char* name) const {
  if (!m_selected || !name) return nullptr;
  // The name must match the selected formula's code exactly, case included.
  if (std::strcmp(m_selected->szCode, name) != 0) return nullptr;
  return m_selected->szGridLines;
}

int CCalcFace::GroupHash(const char* name) {
  int32_t h = 0;
  for (const char* p = name; p && *p; ++p) {
    const int32_t c = static_cast<signed char>(*p);
    // Each step doubles h and XORs in the next signed byte. For "AB": 65, then 130 ^ 66 = 192, and
    // 192 % 211 = 192.
    h = int32_t(uint32_t(h) * 2u) ^ c;
  }
  int32_t r = h % 211;  // the remainder takes the sign of h
  return r < 0 ? -r : r;
}

CCalcFace& TheCalcFace() {
  // One evaluator, created on first use and shared by every caller.
  static CCalcFace evaluator;
  return evaluator;
}

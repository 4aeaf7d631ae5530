// A recorded calculation run again over new bars: the same series made in
// the same order and written by the same kernels as the parse that recorded
// it, so the results are the parse's to the bit.
#include <cstring>

#include "formula/compiler/Bindings.h"
#include "formula/compiler/QTPar.h"
#include "formula/text/ValueOps.h"
#include "platform/gbk.h"

using namespace formula;

void CQTPar::Replay(std::shared_ptr<const SCalcPlan> plan, const SFormulaRecord* rec, int bars) {
  ClearResults();
  m_formula = rec;
  m_kind = FormulaKind(rec);
  m_calculate = true;
  m_bars = bars > 0 ? bars : 0;
  // A series's slot is its place among the series made, which the steps
  // make again in the order they were made.
  auto series = [&](const SPlanValue& v) -> float* {
    return v.type == REG_SERIES && v.slot >= 0 ? m_series[size_t(v.slot)].data.get() : nullptr;
  };
  auto value = [&](const SPlanValue& v) {
    SRegPar r;
    r.cType = v.type;
    r.fValue = v.number;
    r.pSeries = series(v);
    return r;
  };
  std::vector<SRegPar>& args = m_replayArgs;
  for (const SPlanStep& step : plan->steps) {
    const SPlanValue* in = plan->operands.data() + step.first;
    if (step.kind == SPlanStep::kMake) {
      NewSeries(m_bars + step.extra, step.fill, step.tailOnly ? m_bars : 0);
      continue;
    }
    float* out = m_series[size_t(step.out)].data.get();
    switch (step.kind) {
      case SPlanStep::kNegate: NegateSeries(series(in[0]), out, m_bars); break;
      case SPlanStep::kBinary:
        ApplyBinarySeries(step.op, series(in[0]), in[0].number, series(in[1]), in[1].number, out,
                          m_bars);
        break;
      case SPlanStep::kIf:
        SelectSeries(series(in[0]), series(in[1]), in[1].number, series(in[2]), in[2].number, out,
                     m_bars);
        break;
      default:
        args.clear();
        for (int k = 0; k < step.count; ++k) args.push_back(value(in[k]));
        formula::CallFunction(step.function, out, args.data(), step.count, m_bars);
        break;
    }
  }
  for (const SPlanLine& line : plan->outputs)
    m_outputs.push_back(SOutputLine{line.name.c_str(), line.property, value(line.value)});
  for (const SPlanLine& line : plan->variables)
    m_variables.push_back(SVariableLine{line.name.c_str(), value(line.value)});
  m_params = plan->params;
  platform::GbkCopyCut(m_label, sizeof m_label, plan->label.c_str());
  m_replayed = std::move(plan);
}

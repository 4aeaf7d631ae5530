// Recording a calculation: each series the parse makes gets the next slot,
// and every step names the slots it reads and writes.
#include "formula/compiler/CalcPlan.h"

namespace formula {

int CPlanRecorder::Slot(const float* series) {
  if (!series) return -1;
  const auto it = m_slots.find(series);
  if (it != m_slots.end()) return it->second;
  m_spoiled = true;  // not made by this calculation: a plan could not make it again
  return -1;
}

SPlanValue CPlanRecorder::Value(const SRegPar& v) {
  SPlanValue value;
  value.type = v.cType;
  value.number = v.fValue;
  if (v.cType == REG_SERIES) value.slot = Slot(v.pSeries);
  else if (v.cType != REG_NUMBER) m_spoiled = true;  // a text lives in the parser's pool
  return value;
}

void CPlanRecorder::Made(const float* series, int count, float fill, int filledFrom, int bars) {
  SPlanStep step;
  step.kind = SPlanStep::kMake;
  step.extra = count - bars;
  step.fill = fill;
  step.tailOnly = filledFrom != 0;
  if (step.extra < 0 || step.extra > 1 || (filledFrom != 0 && filledFrom != bars)) m_spoiled = true;
  step.out = int(m_slots.size());
  m_slots[series] = step.out;
  m_plan->steps.push_back(step);
}

void CPlanRecorder::Step(SPlanStep::Kind kind, const float* out,
                         std::initializer_list<SRegPar> reads) {
  SPlanStep step;
  step.kind = kind;
  step.out = Slot(out);
  step.first = int(m_plan->operands.size());
  step.count = int(reads.size());
  for (const SRegPar& v : reads) m_plan->operands.push_back(Value(v));
  m_plan->steps.push_back(step);
}

void CPlanRecorder::Negated(const SRegPar& in, const float* out) {
  Step(SPlanStep::kNegate, out, {in});
}

void CPlanRecorder::Combined(int op, const SRegPar& a, const SRegPar& b, const float* out) {
  Step(SPlanStep::kBinary, out, {a, b});
  m_plan->steps.back().op = op;
}

void CPlanRecorder::Chose(const SRegPar& condition, const SRegPar& x, const SRegPar& y,
                          const float* out) {
  Step(SPlanStep::kIf, out, {condition, x, y});
}

void CPlanRecorder::Called(const SFunctionItem* function, const SRegPar* args, int count,
                           const float* out) {
  Step(SPlanStep::kBuiltin, out, {});
  SPlanStep& step = m_plan->steps.back();
  step.function = function;
  step.count = count;
  for (int k = 0; k < count; ++k) m_plan->operands.push_back(Value(args[k]));
}

std::unique_ptr<SCalcPlan> CPlanRecorder::Finish(const std::vector<SOutputLine>& outputs,
                                                 const std::vector<SVariableLine>& variables,
                                                 const std::vector<SParamRecord>& params,
                                                 const char* label) {
  // Every line has a name (a text, empty for a trading signal the formula
  // lacks); the plan keeps a copy of it.
  for (const SOutputLine& line : outputs) {
    m_spoiled |= !line.name;
    m_plan->outputs.push_back({line.name ? line.name : "", line.property, Value(line.value)});
  }
  for (const SVariableLine& line : variables) {
    m_spoiled |= !line.name;
    m_plan->variables.push_back({line.name ? line.name : "", 287, Value(line.value)});
  }
  for (const SParamRecord& p : params)
    if (p.series || p.text) m_spoiled = true;  // a preset of another parse's
  m_plan->params = params;
  m_plan->label = label;
  if (m_spoiled) return nullptr;
  return std::move(m_plan);
}

}  // namespace formula

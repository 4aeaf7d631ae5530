// A formula's calculation as it ran, for running it again without parsing.
// A chart recomputes the same formulas over and over as bars come and go;
// parsing them each time cost far more than the arithmetic on a page of
// bars. A calculate-mode parse records the series it made, in order, what
// it wrote into each (operators, IF, built-ins) and the lines it left
// (outputs, variables, parameters); replaying those steps over new bars
// gives exactly what the parse gives. The steps read only the history and
// numbers the parse settled (literals, parameters and their presets), so a
// plan holds for as long as the formula's texts, its presets and the store's
// names stay as they were: the evaluator keys plans on those.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "formula/compiler/QTParTypes.h"

struct SFunctionItem;

namespace formula {

// What a step reads: a number, or a series the calculation made (slot, the
// index of the series in the order they were made; -1 for a series without
// storage, which only a variable can hold).
struct SPlanValue {
  char type = REG_NUMBER;  // REG_NUMBER or REG_SERIES
  float number = 0.0f;
  int slot = -1;
};

struct SPlanStep {
  enum Kind : uint8_t {
    kMake,  // a new series of bars + extra floats, set to fill (only the extra ones when tailOnly)
    kNegate,   // out = -operand
    kBinary,   // out = operand op operand
    kIf,       // out = condition ? operand : operand, bar by bar
    kBuiltin,  // out = the built-in over its operands
  };
  Kind kind = kMake;
  int out = -1;  // the series made or written
  int extra = 0;
  float fill = 0.0f;
  bool tailOnly = false;
  int op = 0;
  const SFunctionItem* function = nullptr;
  int first = 0, count = 0;  // its operands: operands[first .. first + count - 1]
};

// An output line or a variable as the calculation left it.
struct SPlanLine {
  std::string name;
  int32_t property = 287;
  SPlanValue value;
};

struct SCalcPlan {
  std::vector<SPlanStep> steps;
  std::vector<SPlanValue> operands;
  std::vector<SPlanLine> outputs, variables;
  std::vector<SParamRecord> params;
  std::string label;
};

// Builds a plan from the calls a calculate-mode parse makes as it runs.
// Anything a plan cannot hold (a text value, a series the parse did not
// make) spoils the recording, and Finish then gives no plan.
class CPlanRecorder {
 public:
  CPlanRecorder() : m_plan(std::make_unique<SCalcPlan>()) {}

  // A new series of count floats, set to fill from bar filledFrom on, over
  // a calculation of bars bars.
  void Made(const float* series, int count, float fill, int filledFrom, int bars);
  void Negated(const SRegPar& in, const float* out);
  void Combined(int op, const SRegPar& a, const SRegPar& b, const float* out);
  void Chose(const SRegPar& condition, const SRegPar& x, const SRegPar& y, const float* out);
  void Called(const SFunctionItem* function, const SRegPar* args, int count, const float* out);
  void Spoil() { m_spoiled = true; }

  // The plan of the calculation that left these lines; none when the
  // recording was spoiled.
  std::unique_ptr<SCalcPlan> Finish(const std::vector<SOutputLine>& outputs,
                                    const std::vector<SVariableLine>& variables,
                                    const std::vector<SParamRecord>& params, const char* label);

 private:
  SPlanValue Value(const SRegPar& v);
  int Slot(const float* series);
  void Step(SPlanStep::Kind kind, const float* out, std::initializer_list<SRegPar> reads);

  std::unique_ptr<SCalcPlan> m_plan;
  std::unordered_map<const float*, int> m_slots;
  bool m_spoiled = false;
};

}  // namespace formula

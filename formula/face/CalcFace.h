// CCalcFace: the library's one evaluator. It selects a stored formula by kind
// and name, compiles it, loads a caller's history, evaluates the formula and
// keeps the output lines and parameters until the next selection.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "formula/compiler/QTPar.h"
#include "formula/face/FormulaFace.h"

class CCalcFace : public CQTPar {
 public:
  CCalcFace();
  ~CCalcFace() override;

  void RegisterDataIO(PDATAIOFUNC func) { m_dataIO = func; }
  PDATAIOFUNC DataIO() const { return m_dataIO; }

  int SelectFormular(short kind, const char* name);
  int Calc(short kind, const char* name, const SHistoryUnit* bars, short count);

  float* OutputSeries(int i) const;
  const char* OutputName(int i) const;
  int OutputProperty(int i) const;
  int OutputCount() const { return int(Outputs().size()); }

  int ParamCount() const { return int(Params().size()); }
  const char* ParamName(int i) const;
  float ParamDefault(int i) const;
  int SetRegParFloat(int i, float v);
  float (&PeriodsPar(int i))[12];

  const char* GetLastErr() const { return GetLastError(); }
  const char* GetFormulaGridInfo(const char* name) const;
  void ResetIt() {
    ResetAll();
    m_known.clear();
    for (auto& found : m_found) found.clear();
  }

  const SFormulaRecord* Selected() const { return m_selected; }
  // Drops the selection and the compiled state: the store is about to
  // replace the records they point into.
  void ForgetSelection() {
    ResetIt();
    m_selected = nullptr;
  }

  // The group hash of a name: 0-210.
  static int GroupHash(const char* name);

 private:
  // A formula whose check passed under its key, and the plan of its last
  // calculation (none until one was recorded).
  struct SKnownFormula {
    std::string key;
    std::shared_ptr<const formula::SCalcPlan> plan;
  };

  void SetError(const char* text);
  // What a formula's check and calculation depend on besides the bars: its
  // kind, its code (its own name never calls it), its texts and the presets.
  // Written into one buffer kept for it: computed at every calculation.
  const std::string& CheckKey(const SFormulaRecord* rec);
  // The formula of that kind and name, as the store's search finds it;
  // remembered while the store's lists stay as they were (and its code
  // still is the name).
  SFormulaRecord* FoundFormula(short kind, const char* name);
  // Selects and checks, or only selects when this very formula passed its
  // check before (*known then points at what is known of it; null when it
  // is not kept). A chart recomputing its panes then checks each formula
  // once, not at every computation.
  int SelectForCalc(short kind, const char* name, SKnownFormula** known);

  // The formulas whose check passed, by record, each with the key it passed
  // under, compared whole: an edited text or parameter is checked and
  // parsed again. A formula that calls another is never kept: the other may
  // have changed. All are forgotten when the store's lists may have changed
  // (records may have moved, and a new formula may take a name that read as
  // a variable).
  std::unordered_map<const SFormulaRecord*, SKnownFormula> m_known;
  std::unordered_map<std::string, SFormulaRecord*> m_found[5];  // by kind, then name
  uint64_t m_knownRevision = 0;  // the store's revision these were made under
  std::string m_key;

  PDATAIOFUNC m_dataIO = nullptr;
  SFormulaRecord* m_selected = nullptr;
};

// The library-wide evaluator every CFormulaFace forwards to.
CCalcFace& TheCalcFace();

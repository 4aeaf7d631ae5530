/*
 * Forwards each CFormulaFace call to the one evaluator from TheCalcFace, so every instance shares
 * its selection, outputs and last error. InitDefineTech and ExitDefineTech load and save the five
 * formula kinds through the store. The Formu accessors read the store by kind and index, checking
 * that the kind is 0-4 first.
 */
#include "formula/face/FormulaFace.h"

#include "formula/compiler/Bindings.h"
#include "formula/text/GbkText.h"
#include "formula/face/CalcFace.h"
#include "formula/store/formula_store.h"
#include "platform/paths.h"
#include "platform/types.h"

using namespace formula;

CFormulaFace::CFormulaFace() = default;
// Copying and assigning copy nothing; all state lives in the evaluator.
CFormulaFace::CFormulaFace(const CFormulaFace&) {}
CFormulaFace& CFormulaFace::operator=(const CFormulaFace&) { return *this; }
CFormulaFace::~CFormulaFace() = default;

void CFormulaFace::RegisterDataIO(PDATAIOFUNC func) { TheCalcFace().RegisterDataIO(func); }

int CFormulaFace::Calc(short kind, const char* name, const SHistoryUnit* bars, short count) {
  return TheCalcFace().Calc(kind, name, bars, count);
}

int CFormulaFace::SelectFormular(short kind, const char* name) {
  return TheCalcFace().SelectFormular(kind, name);
}

float* CFormulaFace::operator[](int i) { return TheCalcFace().OutputSeries(i); }
int CFormulaFace::GetOutVarSize() { return TheCalcFace().OutputCount(); }
const char* CFormulaFace::GetOutVarWord(int i) { return TheCalcFace().OutputName(i); }
int CFormulaFace::GetOutVarProperty(int i) { return TheCalcFace().OutputProperty(i); }
int CFormulaFace::GetRegParSize() { return TheCalcFace().ParamCount(); }
const char* CFormulaFace::GetParaName(int i) { return TheCalcFace().ParamName(i); }
// Returns the compiled default, not a value given to SetRegParFloat.
float CFormulaFace::GetRegParFloat(int i) { return TheCalcFace().ParamDefault(i); }
int CFormulaFace::SetRegParFloat(int i, float v) { return TheCalcFace().SetRegParFloat(i, v); }
float (&CFormulaFace::PeriodsPar(int i))[12] { return TheCalcFace().PeriodsPar(i); }
const char* CFormulaFace::GetLastErr() { return TheCalcFace().GetLastErr(); }
const char* CFormulaFace::GetFormulaGridInfo(char* name) {
  return TheCalcFace().GetFormulaGridInfo(name);
}
void CFormulaFace::ResetIt() { TheCalcFace().ResetIt(); }

void CFormulaFace::InitDefineTech() {
  // The program's start: what its saves left when a run was killed halfway
  // goes from the formula folder.
  platform::RemoveStaleTempFilesIn(TheFormulaStore().Directory());
  // Loading replaces the records the evaluator may still point at.
  TheCalcFace().ForgetSelection();
  // Each kind is loaded in turn, from 0 to 4.
  for (int kind = 0; kind < 5; ++kind) LoadKind(kind);
}

void CFormulaFace::ExitDefineTech() {
  // A save that fails is said once; the kinds after it stay as they were.
  for (int kind = 0; kind < 5; ++kind)
    if (!SaveKind(kind)) break;
}

int CFormulaFace::SizeAtSet(short kind) {
  if (kind < 0 || kind > 4) return 0;
  // An out-of-range kind gives a count of 0 instead of reaching the store.
  return FormulaCount(kind);
}

const char* CFormulaFace::FormuCode(int index, short kind) {
  const SFormulaRecord* rec = (kind >= 0 && kind <= 4) ? FormulaAt(kind, index) : nullptr;
  return rec ? rec->szCode : nullptr;
}

const char* CFormulaFace::FormuName(int index, short kind) {
  const SFormulaRecord* rec = (kind >= 0 && kind <= 4) ? FormulaAt(kind, index) : nullptr;
  return rec ? rec->szName : nullptr;
}

const char* CFormulaFace::FormuEnumName(int index) {
  // The record is taken from kind 0 by index. The groups of all five kinds are then searched for a
  // name with the same hash. Hashes fall in 0-210, so different names can share one, and the first
  // match found is returned.
  const SFormulaRecord* rec = FormulaAt(0, index);
  if (!rec) return nullptr;
  for (int kind = 0; kind < 5; ++kind) {
    const int groups = GroupCount(kind);
    for (int g = 0; g < groups; ++g) {
      const char* name = GroupName(kind, g);
      if (name && CCalcFace::GroupHash(name) == rec->nGroupHash) return name;
    }
  }
  return nullptr;
}

// The dialog entry points (OnOpen...) live with the dialogs, in the Formula
// library's own sources.

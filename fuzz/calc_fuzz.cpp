// Formula evaluator: SetFormula then Evaluate, with 0 to 3 variables.
//
// Input: byte 0: bits 0-1 the number of variables, bits 2-3 how many values
// are handed over (possibly fewer than variables), bit 4 whether the
// variables are set after the formula; byte 1 picks the values; then one line
// per variable name; the rest is the formula.
//
// Properties: SetFormula never throws, shows nothing and reports whether it
// accepted the formula; Evaluate gives a finite value or throws an lq::Exception kind; the
// same formula evaluates the same way twice.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "calc/CalcExpress.h"
#include "common/Errors.h"
#include "fuzz/FuzzSupport.h"

namespace {

using lq::fuzz::Check;

const long double kValues[8] = {0.0L, 1.0L, -1.0L, 2.5L, -0.5L, 1e300L, 1e-300L, 123456789.0L};

// Evaluates twice; both runs must agree.
void Evaluate(const lq::TCalcExpress& calc, const std::vector<long double>& values) {
  long double first = 0;
  bool threw = false;
  try {
    first = calc.Evaluate(values);
    Check(std::isfinite(first), "Evaluate gave a value that is not finite");
  } catch (const lq::Exception&) {
    threw = true;
  }
  try {
    const long double second = calc.Evaluate(values);
    Check(!threw && (second == first || (first == 0 && second == 0)), "second evaluation differs");
  } catch (const lq::Exception&) {
    Check(threw, "second evaluation threw");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto& fake = lq::fuzz::BeginInput();
  lq::fuzz::Reader in(data, size);
  const uint8_t control = in.Byte();
  const uint8_t pick = in.Byte();
  const int variableCount = control & 3;
  const int valueCount = (control >> 2) & 3;
  const bool variablesLast = (control & 16) != 0;

  std::vector<std::string> names;
  const std::vector<std::string> lines = lq::fuzz::SplitLines(in.Rest());
  size_t line = 0;
  for (; line < lines.size() && static_cast<int>(names.size()) < variableCount; ++line)
    names.push_back(lines[line]);
  std::string formula;
  for (; line < lines.size(); ++line) {
    formula += lines[line];
    if (line + 1 < lines.size()) formula += '\n';
  }
  std::vector<long double> values;
  for (int i = 0; i < valueCount; ++i) values.push_back(kValues[(pick >> (2 * i)) & 7]);

  lq::TCalcExpress calc;
  Check(fake.dialogs.messages.empty(), "a new evaluator showed a message");
  bool accepted = false;
  if (variablesLast) {
    calc.SetFormula(formula);
    accepted = calc.SetVariables(names);
  } else {
    calc.SetVariables(names);
    accepted = calc.SetFormula(formula);
  }
  Check(accepted == calc.Valid(), "SetFormula's answer differs from Valid()");
  Check(fake.dialogs.messages.empty(), "the evaluator showed a message");
  Evaluate(calc, values);
  // Parsing again gives the same tree.
  const bool valid = calc.Valid();
  Check(calc.SetFormula(calc.Formula()) == valid, "the kept formula parses differently");
  Evaluate(calc, values);
  return 0;
}

#pragma once
// Formula parser and evaluator: the text is parsed once when Formula is set,
// evaluated on request in extended precision.
#include <memory>
#include <string>
#include <vector>

namespace lq {

struct FormulaNode;

class TCalcExpress {
 public:
  TCalcExpress();  // Formula "0", no variables
  ~TCalcExpress();
  TCalcExpress(const TCalcExpress&) = delete;
  TCalcExpress& operator=(const TCalcExpress&) = delete;

  const std::string& Formula() const { return formula_; }
  // Parses; on a syntax error shows the notice "Fehler im Funktionsterm."
  // through platform::dialogs() and leaves the tree empty. Never throws.
  void SetFormula(const std::string& text);
  const std::vector<std::string>& Variables() const { return variables_; }
  void SetVariables(const std::vector<std::string>& names);  // re-parses Formula
  bool Valid() const { return tree_ != nullptr; }

  // Throws lq::Exception on an empty tree and lq::EMathError on arithmetic
  // faults (division by zero, invalid operation, overflow).
  long double Evaluate(const std::vector<long double>& values = {}) const;

 private:
  std::string formula_;
  std::vector<std::string> variables_;
  std::unique_ptr<FormulaNode> tree_;
};

}  // namespace lq

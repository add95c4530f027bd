#pragma once
// Formula parser and evaluator: the text is parsed once when Formula is set,
// evaluated on request in extended precision.
//
// Grammar (the formula is lower-cased first, blanks are skipped):
//   expression := term { ("+" | "-") term }
//   term       := [sign] factor { ("*" | "/") factor }   sign only at the start or after "("
//   factor     := primary { "^" exponent }
//   primary    := "(" expression ")" | number | variable | function "(" expression ")"
//   exponent   := number | "(" number ")"
// A "-" directly before a digit at the start or after "(" belongs to the
// number literal, so "-2^2" is 4 while "-(2)^2" is -4. Operators bind from
// left to right: "2^3^2" is 64.
#include <cstddef>
#include <string>
#include <vector>

namespace lq {

enum class TokenKind : unsigned char {
  End, Open, Close, Plus, Minus, Times, Divide, Number, Variable,
  Negation,  // tree only: a leading minus of a term
  // functions
  Cos, Sin, Tg, Ctg, Abs, Sgn, Sqrt, Ln, Exp, Arcsin, Arccos, Arctg, Arcctg,
  Sh, Ch, Th, Cth, Heaviside,
  Power
};

// One node of the parse tree. The tree is kept flattened in post-order
// (operands before their operator), so evaluating or releasing even a very
// long formula needs no recursion.
struct FormulaNode {
  TokenKind kind;
  long double value;  // Number: the literal's value
  int variable;       // Variable: its position in Variables
};

class TCalcExpress {
 public:
  // Deepest bracket nesting accepted; deeper input is a syntax error.
  static constexpr int MaxDepth = 1000;

  TCalcExpress();  // Formula "0", no variables
  ~TCalcExpress();
  TCalcExpress(const TCalcExpress&) = delete;
  TCalcExpress& operator=(const TCalcExpress&) = delete;

  // What the caller shows (as a plain notice) for a refused formula.
  static constexpr const char* kSyntaxFehler = "Fehler im Funktionsterm.";

  const std::string& Formula() const { return formula_; }
  // Parses; false on a syntax error, with the tree left empty. Shows nothing
  // and never throws: the caller shows kSyntaxFehler where the user should
  // see it. An identifier that is neither a function nor one of Variables is
  // a syntax error.
  bool SetFormula(const std::string& text);
  const std::vector<std::string>& Variables() const { return variables_; }
  // Re-parses Formula with the new names; false as SetFormula.
  bool SetVariables(const std::vector<std::string>& names);
  bool Valid() const { return !tree_.empty(); }

  // Throws lq::Exception on an empty tree or when a variable has no value in
  // `values`, and lq::EMathError on arithmetic faults (division by zero,
  // invalid operation, overflow).
  long double Evaluate(const std::vector<long double>& values = {}) const;

 private:
  std::string formula_;
  std::vector<std::string> variables_;
  std::vector<std::string> lowerVariables_;
  std::vector<FormulaNode> tree_;
  std::size_t stackSize_ = 0;  // deepest operand stack the tree needs
};

}  // namespace lq

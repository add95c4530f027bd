#include "calc/CalcExpress.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <system_error>

#include "common/Errors.h"
#include "common/Text.h"

namespace lq {
namespace {

// Whole exponents up to this are computed by repeated multiplication; above
// it the loop would only run into 0, ±1 or infinity after a long time, so the
// library power gives that limit directly.
constexpr long double kMultiplyLimit = 10000;

constexpr long double kHalfPi = 1.570796326794896619231321691639751442L;

// Raised inside the parser and caught by SetFormula; the user sees only the notice.
struct SyntaxError {};

struct FunctionName {
  std::string_view name;
  TokenKind kind;
};

constexpr FunctionName kFunctions[] = {
    {"cos", TokenKind::Cos},       {"sin", TokenKind::Sin},
    {"tg", TokenKind::Tg},         {"ctg", TokenKind::Ctg},
    {"abs", TokenKind::Abs},       {"sgn", TokenKind::Sgn},
    {"sign", TokenKind::Sgn},      {"sqrt", TokenKind::Sqrt},
    {"ln", TokenKind::Ln},         {"exp", TokenKind::Exp},
    {"arcsin", TokenKind::Arcsin}, {"arccos", TokenKind::Arccos},
    {"arctg", TokenKind::Arctg},   {"arcctg", TokenKind::Arcctg},
    {"sh", TokenKind::Sh},         {"ch", TokenKind::Ch},
    {"th", TokenKind::Th},         {"cth", TokenKind::Cth},
    {"heaviside", TokenKind::Heaviside}, {"h", TokenKind::Heaviside},
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

bool IsFunction(TokenKind k) { return k >= TokenKind::Cos && k <= TokenKind::Heaviside; }

// Powers of ten that long double (64-bit mantissa) holds exactly: 5^27 < 2^64.
constexpr int kExactPow10 = 27;
constexpr long double kPow10[kExactPow10 + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// Converts a literal the lexer has checked (-?digits[.digits][e[+-]digits])
// independently of the locale. Short literals take the exact path: a mantissa
// of at most 19 digits and a power of ten are both exact, so one
// multiplication or division rounds correctly. Too large a literal gives
// infinity (reported as overflow when evaluated), too small a one 0.
long double LiteralValue(std::string_view t) {
  const char* p = t.data();
  const char* const end = p + t.size();
  const bool negative = *p == '-';
  if (negative) ++p;

  std::uint64_t mantissa = 0;
  int significant = 0;     // digits taken into the mantissa
  bool fast = true;
  long position = 0;       // digits read so far
  long intLength = 0;      // digits before the point
  long firstSignificant = -1;
  long fractionLength = 0;
  bool inFraction = false;
  for (; p != end && (IsDigit(*p) || *p == '.'); ++p) {
    if (*p == '.') {
      inFraction = true;
      continue;
    }
    if (inFraction) ++fractionLength; else ++intLength;
    if (firstSignificant < 0 && *p != '0') firstSignificant = position;
    if (firstSignificant >= 0) {
      if (significant < 19) {
        mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
        ++significant;
      } else {
        fast = false;
      }
    }
    ++position;
  }
  long exponent = 0;
  if (p != end) {  // 'e'
    ++p;
    bool expNegative = false;
    if (*p == '+' || *p == '-') expNegative = *p++ == '-';
    for (; p != end; ++p)
      if (exponent < 1000000) exponent = exponent * 10 + (*p - '0');
    if (expNegative) exponent = -exponent;
  }

  if (firstSignificant < 0) return negative ? -0.0L : 0.0L;
  if (fast) {
    const long scale = exponent - fractionLength;
    if (scale >= -kExactPow10 && scale <= kExactPow10) {
      long double v = static_cast<long double>(mantissa);
      v = scale >= 0 ? v * kPow10[scale] : v / kPow10[-scale];
      return negative ? -v : v;
    }
  }
  long double v = 0;
  auto r = std::from_chars(t.data(), end, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // The value lies in [10^(m-1), 10^m).
    const long magnitude = intLength - firstSignificant + exponent;
    v = magnitude > 0 ? std::numeric_limits<long double>::infinity() : 0.0L;
    return negative ? -v : v;
  }
  return v;
}

class Parser {
 public:
  Parser(const std::string& text, const std::vector<std::string>& lowerVariables,
         std::vector<FormulaNode>& out)
      : s_(text), vars_(lowerVariables), out_(out) {}

  // Throws SyntaxError.
  void Run() {
    Next();
    Expression();
    if (cur_ != TokenKind::End) throw SyntaxError{};  // a ")" without "("
  }
  std::size_t StackSize() const { return maxStack_; }

 private:
  void Next() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
    TokenKind k;
    if (pos_ >= s_.size()) {
      k = TokenKind::End;
    } else {
      const char c = s_[pos_];
      switch (c) {
        case '(': k = TokenKind::Open; ++pos_; break;
        case ')': k = TokenKind::Close; ++pos_; break;
        case '*': k = TokenKind::Times; ++pos_; break;
        case '+': k = TokenKind::Plus; ++pos_; break;
        case '/': k = TokenKind::Divide; ++pos_; break;
        case '^': k = TokenKind::Power; ++pos_; break;
        case '-':
          // At the start and after "(" a minus before a digit is part of the number.
          if (pos_ + 1 < s_.size() && IsDigit(s_[pos_ + 1]) && (!any_ || cur_ == TokenKind::Open)) {
            k = TokenKind::Number;
            ReadNumber();
          } else {
            k = TokenKind::Minus;
            ++pos_;
          }
          break;
        default:
          if (IsDigit(c)) {
            k = TokenKind::Number;
            ReadNumber();
          } else if (IsIdentStart(c)) {
            k = ReadIdentifier();
          } else {
            throw SyntaxError{};
          }
      }
    }
    prevIsStart_ = !any_;
    any_ = true;
    prev_ = cur_;
    cur_ = k;
  }

  void ReadNumber() {
    const std::size_t start = pos_;
    if (s_[pos_] == '-') ++pos_;
    auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < s_.size() && IsDigit(s_[pos_])) ++pos_;
      if (pos_ == from) throw SyntaxError{};  // "Wrong number."
    };
    digits();
    if (pos_ < s_.size() && s_[pos_] == '.') {
      ++pos_;
      digits();
    }
    if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
      digits();
    }
    number_ = LiteralValue(std::string_view(s_).substr(start, pos_ - start));
  }

  TokenKind ReadIdentifier() {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && IsIdentChar(s_[pos_])) ++pos_;
    const std::string_view name = std::string_view(s_).substr(start, pos_ - start);
    for (const auto& f : kFunctions)
      if (f.name == name) return f.kind;
    // The formula is lower-cased already; the names are compared lower-cased too.
    for (std::size_t i = 0; i < vars_.size(); ++i) {
      if (vars_[i] == name) {
        variable_ = static_cast<int>(i);
        return TokenKind::Variable;
      }
    }
    // A name that stands for nothing could only fail later; refuse it now.
    throw SyntaxError{};
  }

  void Emit(TokenKind kind, long double value = 0, int variable = -1) {
    out_.push_back(FormulaNode{kind, value, variable});
    if (kind == TokenKind::Number || kind == TokenKind::Variable) {
      if (++stack_ > maxStack_) maxStack_ = stack_;
    } else if (kind == TokenKind::Plus || kind == TokenKind::Minus || kind == TokenKind::Times ||
               kind == TokenKind::Divide || kind == TokenKind::Power) {
      --stack_;
    }
  }

  void Expression() {
    Term();
    for (;;) {
      if (cur_ == TokenKind::Plus || cur_ == TokenKind::Minus) {
        const TokenKind op = cur_;
        Next();
        Term();
        Emit(op);
      } else if (cur_ == TokenKind::End || cur_ == TokenKind::Close) {
        return;
      } else {
        throw SyntaxError{};
      }
    }
  }

  void Term() {
    // A sign may only open the formula or a bracket: "2*-3" and "2+-3" are refused.
    const bool signAllowed = prevIsStart_ || prev_ == TokenKind::Open;
    bool negate = false;
    if (cur_ == TokenKind::Minus) {
      if (!signAllowed) throw SyntaxError{};
      negate = true;
      Next();
      if (cur_ == TokenKind::Plus) Next();
    } else if (cur_ == TokenKind::Plus) {
      if (!signAllowed) throw SyntaxError{};
      Next();
    }
    Factor();
    while (cur_ == TokenKind::Times || cur_ == TokenKind::Divide) {
      const TokenKind op = cur_;
      Next();
      Factor();
      Emit(op);
    }
    if (negate) Emit(TokenKind::Negation);
  }

  void Factor() {
    Primary();
    while (cur_ == TokenKind::Power) {
      Next();
      // Only a number, bare or in brackets: "2^3", "2^(-1)".
      if (cur_ == TokenKind::Number) {
        Emit(TokenKind::Number, number_);
        Next();
      } else if (cur_ == TokenKind::Open) {
        Next();
        if (cur_ != TokenKind::Number) throw SyntaxError{};
        Emit(TokenKind::Number, number_);
        Next();
        if (cur_ != TokenKind::Close) throw SyntaxError{};
        Next();
      } else {
        throw SyntaxError{};
      }
      Emit(TokenKind::Power);
    }
  }

  void Primary() {
    if (cur_ == TokenKind::Open) {
      Bracket();
    } else if (cur_ == TokenKind::Number) {
      Emit(TokenKind::Number, number_);
      Next();
    } else if (cur_ == TokenKind::Variable) {
      Emit(TokenKind::Variable, 0, variable_);
      Next();
    } else if (IsFunction(cur_)) {
      const TokenKind f = cur_;
      Next();
      if (cur_ != TokenKind::Open) throw SyntaxError{};
      Bracket();
      Emit(f);
    } else {
      throw SyntaxError{};
    }
  }

  // "(" expression ")", with the current token on "(".
  void Bracket() {
    // The parser recurses once per level; a bound keeps the stack safe.
    if (++depth_ > TCalcExpress::MaxDepth) throw SyntaxError{};
    Next();
    Expression();
    if (cur_ != TokenKind::Close) throw SyntaxError{};
    --depth_;
    Next();
  }

  const std::string& s_;
  const std::vector<std::string>& vars_;
  std::vector<FormulaNode>& out_;
  std::size_t pos_ = 0;
  TokenKind cur_ = TokenKind::End;
  TokenKind prev_ = TokenKind::End;
  bool any_ = false;          // a token has been read
  bool prevIsStart_ = false;  // nothing stood before the current token
  int depth_ = 0;
  long double number_ = 0;    // value of the current Number token
  int variable_ = -1;         // position of the current Variable token
  std::size_t stack_ = 0;
  std::size_t maxStack_ = 0;
};

[[noreturn]] void ZeroDivide() { throw EMathError("Division durch Null"); }
[[noreturn]] void InvalidOp() { throw EMathError(W("Ungültige Gleitkommaoperation")); }
[[noreturn]] void Overflow() { throw EMathError(W("Gleitkommaüberlauf")); }

long double Checked(long double v) {
  if (std::isnan(v)) InvalidOp();
  if (std::isinf(v)) Overflow();
  return v;
}

long double Power(long double base, long double e) {
  if (e >= 0 && e == std::floor(e)) {
    if (e <= kMultiplyLimit) {
      long double r = 1;
      for (long n = static_cast<long>(e); n > 0; --n) {
        r *= base;
        if (std::isinf(r)) Overflow();
      }
      return r;
    }
    return Checked(std::pow(base, e));
  }
  if (base <= 0) InvalidOp();
  return Checked(std::exp(e * std::log(base)));
}

long double Apply(TokenKind f, long double x) {
  switch (f) {
    case TokenKind::Negation: return -x;
    case TokenKind::Cos: return std::cos(x);
    case TokenKind::Sin: return std::sin(x);
    case TokenKind::Tg: return std::tan(x);
    case TokenKind::Ctg: {
      const long double t = std::tan(x);
      if (t == 0) ZeroDivide();
      return 1 / t;
    }
    case TokenKind::Abs: return std::fabs(x);
    case TokenKind::Sgn: return x < 0 ? -1.0L : x > 0 ? 1.0L : 0.0L;
    case TokenKind::Sqrt:
      if (x < 0) InvalidOp();
      return std::sqrt(x);
    case TokenKind::Ln:
      if (x == 0) ZeroDivide();
      if (x < 0) InvalidOp();
      return std::log(x);
    case TokenKind::Exp: return std::exp(x);
    case TokenKind::Arcsin:
      if (x < -1 || x > 1) InvalidOp();
      return std::asin(x);
    case TokenKind::Arccos:
      if (x < -1 || x > 1) InvalidOp();
      return std::acos(x);
    case TokenKind::Arctg: return std::atan(x);
    case TokenKind::Arcctg: return kHalfPi - std::atan(x);
    // The library functions equal (e^x -+ e^-x)/2 and their quotient, without
    // overflowing in e^x while the result itself is in range.
    case TokenKind::Sh: return std::sinh(x);
    case TokenKind::Ch: return std::cosh(x);
    case TokenKind::Th: return std::tanh(x);
    case TokenKind::Cth: {
      const long double t = std::tanh(x);
      if (t == 0) ZeroDivide();
      return 1 / t;
    }
    case TokenKind::Heaviside: return x >= 0 ? 1.0L : 0.0L;
    default: InvalidOp();  // not reached: the parser emits only the kinds above
  }
}

}  // namespace

TCalcExpress::TCalcExpress() {
  SetFormula("0");
}

TCalcExpress::~TCalcExpress() = default;

bool TCalcExpress::SetFormula(const std::string& text) {
  formula_ = AsciiLower(text);
  tree_.clear();
  stackSize_ = 0;
  try {
    Parser parser(formula_, lowerVariables_, tree_);
    parser.Run();
    stackSize_ = parser.StackSize();
  } catch (const SyntaxError&) {
    tree_.clear();
    return false;
  }
  return true;
}

bool TCalcExpress::SetVariables(const std::vector<std::string>& names) {
  variables_ = names;
  lowerVariables_.clear();
  for (const auto& n : names) lowerVariables_.push_back(AsciiLower(n));
  // Names are resolved while parsing.
  return SetFormula(formula_);
}

long double TCalcExpress::Evaluate(const std::vector<long double>& values) const {
  if (tree_.empty()) throw Exception("Kein gültiger Funktionsterm");

  // Operand stack; short formulas need no allocation.
  long double local[32];
  std::vector<long double> large;
  long double* stack = local;
  if (stackSize_ > std::size(local)) {
    large.resize(stackSize_);
    stack = large.data();
  }
  std::size_t top = 0;  // number of operands on the stack

  for (const FormulaNode& node : tree_) {
    switch (node.kind) {
      case TokenKind::Number:
        stack[top++] = Checked(node.value);
        break;
      case TokenKind::Variable: {
        const auto i = static_cast<std::size_t>(node.variable);
        if (i >= values.size())
          throw Exception(W("Kein Wert für die Variable \"") + variables_[i] + "\"");
        stack[top++] = Checked(values[i]);
        break;
      }
      case TokenKind::Plus:
        --top;
        stack[top - 1] = Checked(stack[top - 1] + stack[top]);
        break;
      case TokenKind::Minus:
        --top;
        stack[top - 1] = Checked(stack[top - 1] - stack[top]);
        break;
      case TokenKind::Times:
        --top;
        stack[top - 1] = Checked(stack[top - 1] * stack[top]);
        break;
      case TokenKind::Divide:
        --top;
        if (stack[top] == 0) {
          if (stack[top - 1] == 0) InvalidOp();  // 0/0
          ZeroDivide();
        }
        stack[top - 1] = Checked(stack[top - 1] / stack[top]);
        break;
      case TokenKind::Power:
        --top;
        stack[top - 1] = Power(stack[top - 1], stack[top]);
        break;
      default:
        stack[top - 1] = Checked(Apply(node.kind, stack[top - 1]));
        break;
    }
  }
  return stack[0];
}

}  // namespace lq

/*
 * Checks the formula evaluator TCalcExpress. SetFormula parses the text and reports acceptance
 * through its return value and Valid(). Evaluate computes the result, taking variable values by
 * position in the order given to SetVariables, and SetVariables parses the stored formula again.
 * Arithmetic faults throw EMathError with German messages, while a refused formula or a missing
 * value throws a plain Exception. A FakePlatform records dialogs, so the tests also confirm the
 * evaluator never shows a message itself.
 */
#include "calc/CalcExpress.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "common/Errors.h"
#include "common/Text.h"
#include "platform/fake/ScriptedDialogs.h"
#include "tests/support/TempDir.h"

namespace lq {
namespace {

using platform::FakePlatform;
using platform::MsgKind;

// Pi to long double precision, used as the reference for the inverse trigonometric results.
constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct ValidCase {
  const char* formula;
  long double expected;
  long double tolerance;  // 0: exact
};

// fake is declared before calc, so it is constructed first and destroyed last.
class CalcExpressTest : public ::testing::Test {
 protected:
  FakePlatform fake;
  TCalcExpress calc;

  // Does not check validity, so a refused formula throws from Evaluate.
  long double Eval(const std::string& formula, const std::vector<long double>& values = {}) {
    calc.SetFormula(formula);
    return calc.Evaluate(values);
  }
  // Refused formulas are reported to the caller; the evaluator itself
  // never shows anything.
  void ExpectRefused(const std::string& formula) {
    // The trace is cut to 40 characters because some refused formulas are 100000 characters long.
    SCOPED_TRACE("formula \"" + formula.substr(0, 40) + "\"");
    // accepted starts out true, so a SetFormula that throws still fails the EXPECT_FALSE check.
    bool accepted = true;
    EXPECT_NO_THROW(accepted = calc.SetFormula(formula));
    EXPECT_FALSE(accepted);
    EXPECT_FALSE(calc.Valid());
    EXPECT_TRUE(fake.dialogs.messages.empty());
    EXPECT_THROW(calc.Evaluate(), Exception);
  }
};

TEST_F(CalcExpressTest, StartsWithFormulaZero) {
  EXPECT_EQ(calc.Formula(), "0");
  EXPECT_TRUE(calc.Valid());
  EXPECT_TRUE(calc.Variables().empty());
  EXPECT_EQ(calc.Evaluate(), 0.0L);
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CalcExpressTest, ValidFormulas) {
  // The cases show that a minus before a literal joins the literal, so -2^2 is 4 while -(2)^2 is
  // -4, and that powers bind left to right, so 2^3^2 = (2^3)^2 = 64.
  const ValidCase cases[] = {
      // precedence, left-to-right binding, blanks
      {"2+3*4", 14, 0}, {"(2+3)*4", 20, 0}, {"8-3-2", 3, 0}, {"10/4", 2.5L, 0},
      {" 2 + 3 ", 5, 0}, {"2*3/4", 1.5L, 0}, {"12/4+(3*5)", 18, 0}, {"1-2-3-4", -8, 0},
      {"12*3-4", 32, 0}, {"(7+8)/3", 5, 0}, {"-5+8*2", 11, 0},
      // the leading minus: a literal at the start or after "(", else a sign of the term
      {"-2^2", 4, 0}, {"-(2)^2", -4, 0}, {"(-2)^3", -8, 0}, {"2*(-3)", -6, 0},
      {"-2.5", -2.5L, 0}, {"-(3)*2+1", -5, 0}, {"-+3", -3, 0}, {"+3", 3, 0}, {"(+3)", 3, 0},
      {"(- 3)", -3, 0},
      // powers
      {"2^3^2", 64, 0}, {"2^0", 1, 0}, {"0^0", 1, 0}, {"2^(3)", 8, 0}, {"2^10", 1024, 0},
      {"2^(-1)", 0.5L, 1e-17L}, {"2^(0.5)", std::sqrt(2.0L), 1e-17L},
      {"sin(1)^2", std::sin(1.0L) * std::sin(1.0L), 0},
      {"(-1)^10001", -1, 0}, {"1^1000000000", 1, 0}, {"0.5^1000000000", 0, 0},
      // literals
      {"1e3", 1000, 0}, {"1E3", 1000, 0}, {"2.5e-1", 0.25L, 0}, {"2.5E+2", 250, 0},
      {"0.1", 0.1L, 0}, {"007", 7, 0}, {"1e-5000", 0, 0},
      {"12345678901234567890123", 12345678901234567890123.0L, 0},
      // functions
      {"SIN(0)", 0, 0}, {"cos(0)", 1, 0}, {"tg(0)", 0, 0}, {"ctg(1)", 1 / std::tan(1.0L), 0},
      {"abs(-2.5)", 2.5L, 0}, {"sgn(-5)", -1, 0}, {"sign(3)", 1, 0}, {"sgn(0)", 0, 0},
      {"sqrt(16)", 4, 0}, {"ln(exp(2))", 2, 1e-17L}, {"arcsin(1)", kPi / 2, 1e-17L},
      {"arccos(1)", 0, 0}, {"arctg(1)", kPi / 4, 1e-17L}, {"arcctg(0)", kPi / 2, 1e-17L},
      {"sh(0)", 0, 0}, {"ch(0)", 1, 0}, {"th(0)", 0, 0}, {"sh(1)", (std::exp(1.0L) - std::exp(-1.0L)) / 2, 1e-17L},
      {"cth(1)", 1 / std::tanh(1.0L), 1e-17L}, {"th(20000)", 1, 0},
      {"h(0)", 1, 0}, {"heaviside(-1)", 0, 0}, {"h(2)", 1, 0},
      // underflow is no error
      {"1e-4000*1e-4000", 0, 0}, {"exp(-20000)", 0, 0},
  };
  for (const ValidCase& c : cases) {
    SCOPED_TRACE(c.formula);
    calc.SetFormula(c.formula);
    ASSERT_TRUE(calc.Valid());
    const long double v = calc.Evaluate();
    // A tolerance of 0 demands bit-exact equality.
    if (c.tolerance == 0) EXPECT_EQ(v, c.expected);
    else EXPECT_LE(std::fabs(v - c.expected), c.tolerance) << static_cast<double>(v);
  }
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CalcExpressTest, FormulaIsKeptLowerCase) {
  calc.SetFormula("SIN(0)+ABS(-1)");
  EXPECT_EQ(calc.Formula(), "sin(0)+abs(-1)");
}

TEST_F(CalcExpressTest, WholePowerIsRepeatedMultiplication) {
  long double expected = 1;
  for (int i = 0; i < 7; ++i) expected *= 1.1L;
  // The result must match a loop of seven multiplications bit for bit.
  EXPECT_EQ(Eval("1.1^7"), expected);
  expected = 1;
  for (int i = 0; i < 10000; ++i) expected *= 1.0001L;
  EXPECT_EQ(Eval("1.0001^10000"), expected);
}

TEST_F(CalcExpressTest, SyntaxErrorsShowTheNoticeOnce) {
  // The refused cases show that an exponent must be a bare number or a parenthesised one, and that
  // a tab, a decimal comma or a non-ASCII byte is refused.
  const char* cases[] = {
      "2*-3", "2 3", "2+", "((1)", "1)", "sin 1", "2^x", "1e", "1.", "3$4",
      "", " ", "2+-3", "2-+3", "+-3", "--3", "-", "()", "sin()", "sin", "1.5.3", "1e+", ".5",
      "2^-1", "2^(1+1)", "2^(x)", "2^sin(1)", "(1))", "1)+(2", "2(3)", "(1)(2)", "2x",
      "2\t+3", "\xE4", "a\xE4", "1,5", "3 %", "7 = 7",
      // names that stand for nothing are refused when the formula is set
      "x", "foo(1)", "2*e", "_",
  };
  for (const char* c : cases) ExpectRefused(c);
}

// A refused formula still replaces the stored text; the earlier valid formula is not kept.
TEST_F(CalcExpressTest, RefusedFormulaReplacesTheTree) {
  calc.SetFormula("1+1");
  ASSERT_TRUE(calc.Valid());
  ExpectRefused("1+");
  EXPECT_EQ(calc.Formula(), "1+");
  calc.SetFormula("1+1");
  EXPECT_EQ(calc.Evaluate(), 2.0L);
}

TEST_F(CalcExpressTest, ArithmeticFaultsRaiseMathErrors) {
  const std::string zero = "Division durch Null";
  const std::string invalid = W("Ungültige Gleitkommaoperation");
  const std::string overflow = W("Gleitkommaüberlauf");
  const struct {
    const char* formula;
    std::string message;
  } cases[] = {
      {"7/0", zero}, {"ln(0)", zero}, {"ctg(0)", zero}, {"cth(0)", zero}, {"1/(2-2)", zero},
      {"sqrt(-1)", invalid}, {"ln(-1)", invalid}, {"arcsin(2)", invalid}, {"arccos(-1.5)", invalid},
      {"0/0", invalid}, {"(-8)^(0.5)", invalid}, {"0^(0.5)", invalid}, {"0^(-1)", invalid},
      {"(-2)^(-1)", invalid},
      {"exp(20000)", overflow}, {"1e5000", overflow}, {"10^5000", overflow}, {"1e4000*1e4000", overflow},
      {"1e4932+1e4932", overflow}, {"-1e4932-1e4932", overflow}, {"1/1e-4931*1000", overflow},
      {"sh(20000)", overflow}, {"2^1000000000", overflow}, {"(-2)^1000000001", overflow},
      {"2^1e30", overflow}, {"2^(100000.5)", overflow},
  };
  // Each case parses, then must throw EMathError with the expected text; both 0^(-1) and (-2)^(-1)
  // count as invalid operations, not as division by zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    calc.SetFormula(c.formula);
    ASSERT_TRUE(calc.Valid());
    try {
      calc.Evaluate();
      ADD_FAILURE() << "no error";
    } catch (const EMathError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CalcExpressTest, HugeExponentsEndInTheirLimit) {
  // Bases near 1 would need trillions of multiplications to get there.
  EXPECT_THROW(Eval("1.0000001^4000000000000"), EMathError);
  // A base just under 1 with the same exponent ends at exactly 0 instead of throwing.
  EXPECT_EQ(Eval("0.9999999^4000000000000"), 0.0L);
}

TEST_F(CalcExpressTest, Variables) {
  calc.SetVariables({"x", "y"});
  // Values are matched to the variables by position: x=3, y=4 gives 9+16 = 25.
  EXPECT_EQ(Eval("x*x+y*y", {3, 4}), 25.0L);
  EXPECT_EQ(Eval("X-Y", {3, 4}), -1.0L);          // case does not matter
  EXPECT_EQ(Eval("-x^2", {3, 4}), -9.0L);         // the sign applies to the whole term
  EXPECT_EQ(Eval("(-x)*y", {3, 4}), -12.0L);
  EXPECT_EQ(Eval("sin(y)^2", {0, 1}), std::sin(1.0L) * std::sin(1.0L));

  EXPECT_TRUE(fake.dialogs.messages.empty());

  // Names are matched without regard to case, so "Alpha" and "alpha" are duplicates; the call
  // returns false because the stored formula loses y.
  EXPECT_FALSE(calc.SetVariables({"Alpha", "e", "sin", "alpha"}));  // "sin(y)^2" has no y any more
  // ALPHA takes the first value, 1, and e takes 3, so 1+3^2 = 10; here "e" is a plain variable.
  EXPECT_EQ(Eval("ALPHA+e^2", {1, 3, 100, 1000}), 10.0L);  // first of equal names
  EXPECT_EQ(Eval("sin(0)", {1, 3, 100, 1000}), 0.0L);      // a function name stays a function
  EXPECT_TRUE(fake.dialogs.messages.empty());
}

TEST_F(CalcExpressTest, SettingVariablesParsesTheFormulaAgain) {
  ExpectRefused("a+b");  // unknown names are refused
  // Declaring a and b parses the stored "a+b" again, which now succeeds.
  EXPECT_TRUE(calc.SetVariables({"a", "b"}));
  ASSERT_TRUE(calc.Valid());
  EXPECT_EQ(calc.Evaluate({2, 5}), 7.0L);
  EXPECT_TRUE(fake.dialogs.messages.empty());

  // Dropping b makes the stored formula invalid again, still without a dialog.
  EXPECT_FALSE(calc.SetVariables({"a"}));
  EXPECT_FALSE(calc.Valid());
  EXPECT_TRUE(fake.dialogs.messages.empty());
  // The text the callers show for a refused formula.
  EXPECT_STREQ(TCalcExpress::kSyntaxFehler, "Fehler im Funktionsterm.");
}

TEST_F(CalcExpressTest, MissingValuesAreNotRead) {
  calc.SetVariables({"x", "y"});
  calc.SetFormula("x+y");
  try {
    // One value for two variables throws a plain Exception naming y, not a math error.
    calc.Evaluate({1});
    ADD_FAILURE() << "no error";
  } catch (const EMathError&) {
    ADD_FAILURE() << "not an arithmetic fault";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), W("Kein Wert für die Variable \"y\""));
  }
  EXPECT_THROW(calc.Evaluate(), Exception);
  EXPECT_EQ(calc.Evaluate({1, 2, 99}), 3.0L);  // extra values are ignored
}

TEST_F(CalcExpressTest, DeepNestingIsBoundedAndLongChainsWork) {
  // Exactly MaxDepth levels of parentheses or nested calls are accepted, and one level more is
  // refused.
  const int limit = TCalcExpress::MaxDepth;
  EXPECT_EQ(Eval(std::string(limit, '(') + "1" + std::string(limit, ')')), 1.0L);
  std::string sines;
  for (int i = 0; i < limit; ++i) sines += "sin(";
  EXPECT_EQ(Eval(sines + "0" + std::string(limit, ')')), 0.0L);
  EXPECT_TRUE(fake.dialogs.messages.empty());

  ExpectRefused(std::string(limit + 1, '(') + "1" + std::string(limit + 1, ')'));
  // Both an unbalanced run of openings and a balanced one far too deep are refused when the
  // formula is set.
  ExpectRefused(std::string(100000, '('));
  ExpectRefused(std::string(100000, '(') + "1" + std::string(100000, ')'));

  // A long flat chain builds a tree a million nodes deep on one side.
  std::string chain = "1";
  // 500000 terms summed give 500000.
  for (int i = 1; i < 500000; ++i) chain += "+1";
  EXPECT_EQ(Eval(chain), 500000.0L);
  std::string powers = "1";
  for (int i = 0; i < 100000; ++i) powers += "^1";
  EXPECT_EQ(Eval(powers), 1.0L);
}

// Qt sets the C locale from the environment, so a German classroom runs with a
// decimal comma; the literals must not notice.
TEST(CalcExpressLocale, LiteralsIgnoreTheDecimalComma) {
  FakePlatform fake;
  // Saves the current numeric locale so it can be restored.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  std::optional<test::TempDir> ownLocale;
  if (!german && std::system("command -v localedef >/dev/null 2>&1") == 0) {
    // None installed: build one in a private folder.
    ownLocale.emplace();
    // localedef may end with a warning status and still write the locale.
    [[maybe_unused]] int status = std::system("localedef -i de_DE -f UTF-8 ./de_DE.UTF-8 >/dev/null 2>&1");
    // LOCPATH makes setlocale search the folder the locale was just built into.
    setenv("LOCPATH", ownLocale->Path().c_str(), 1);
    german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  }
  // The locale counts only when it really uses a decimal comma; otherwise the test is skipped at
  // its end.
  const bool comma = german && std::localeconv()->decimal_point[0] == ',';

  TCalcExpress calc;
  // short literals and one too long for the exact path
  calc.SetFormula("2.5+0.25e1+2.50000000000000000000000");
  const long double v = calc.Valid() ? calc.Evaluate() : -1;
  // The locale and LOCPATH are restored before the checks, so a failing expectation cannot leave
  // them changed.
  std::setlocale(LC_NUMERIC, old.c_str());
  if (ownLocale) unsetenv("LOCPATH");

  EXPECT_EQ(v, 7.5L);
  EXPECT_TRUE(fake.dialogs.messages.empty());
  // The skip comes after the checks, so the result is still checked under the default locale.
  if (!comma) GTEST_SKIP() << "no German locale available; checked under " << old;
}

}  // namespace
}  // namespace lq

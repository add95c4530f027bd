#pragma once
// Failure kinds that carry only a message (Windows-1252 bytes). Anything a
// handler does not catch is shown by the general error box with what().
#include <stdexcept>
#include <string>

namespace lq {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
};

// A text that is not a number: "'x' ist kein gültiger Integerwert".
class EConvertError : public Exception {
  using Exception::Exception;
};

// File access failed: "Datei nicht gefunden", "Datei X kann nicht erstellt werden", ...
class EInOutError : public Exception {
  using Exception::Exception;
};

// Arithmetic fault (division by zero, invalid operation, overflow).
class EMathError : public Exception {
  using Exception::Exception;
};

// Whole-number conversion as the programs use it: leading blanks are skipped,
// an optional sign, decimal digits or a hex number after "$" or "0x"; nothing
// may follow; the value must fit a signed 32-bit integer. Throws EConvertError
// with "'<text>' ist kein gültiger Integerwert".
int StrToInt(const std::string& text);
// Same rules, no exception.
bool TryStrToInt(const std::string& text, int& value);

// Decimal floating-point conversion: leading and trailing blanks are skipped,
// optional sign, digits with an optional fraction after `decimalSeparator`,
// optional exponent. Throws EConvertError with
// "'<text>' ist kein gültiger Gleitkommawert".
long double StrToFloat(const std::string& text, char decimalSeparator = ',');
bool TryStrToFloat(const std::string& text, long double& value, char decimalSeparator = ',');

// Messages of the runtime, as Windows-1252 bytes.
std::string MsgNoInteger(const std::string& text);
std::string MsgNoFloat(const std::string& text);
std::string MsgFileNotFound();                          // "Datei nicht gefunden"
std::string MsgCannotCreate(const std::string& file);   // "Datei X kann nicht erstellt werden"

}  // namespace lq

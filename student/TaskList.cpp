#include "student/TaskList.h"

#include "calc/CalcExpress.h"
#include "common/CryptStringGrid.h"

namespace lq {

int RoundHalfEven(long double) { return 0; }
bool BuildTaskList(const std::vector<std::string>&, bool, bool, const std::string&, TCalcExpress&, TaskList&) {
  return false;
}
bool CheckTaskFileExists(const std::string&) { return false; }
bool LoadTaskList(const std::string&, TCryptStringGrid&, TCalcExpress&, TaskList&) { return false; }

}  // namespace lq

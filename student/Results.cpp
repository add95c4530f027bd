#include "student/Results.h"

#include "common/CryptStringGrid.h"

namespace lq {

bool LoadResultsAtStartup(TCryptStringGrid&, const std::string&, bool& neu) {
  neu = true;
  return false;
}
int LastUsedResultRow(const TCryptStringGrid&) { return 0; }
bool PrizeGameStartup(const TCryptStringGrid&, const std::string&, int& n) {
  n = 0;
  return false;
}
WriteReport WriteResults(TCryptStringGrid&, const ResultsInput&, int&, bool&) { return {}; }
WriteStatus FillResultsGrid(TCryptStringGrid&, const ResultsInput&, bool, int&, bool&) { return WriteStatus::Saved; }
ResultsLock::ResultsLock(const std::string&) {}
ResultsLock::~ResultsLock() = default;
bool ResultsLock::Release() { return true; }
std::string ResultsLock::HolderName() { return {}; }
bool ResultsLock::Owned() const { return false; }
CloseAction DecideCloseRequest(bool, bool) { return CloseAction::Close; }
std::string CloseQuestionText() { return {}; }
int AufAnhiebProzent(int, int) { return 0; }
std::string WrittenCaption(const std::string&) { return {}; }

}  // namespace lq

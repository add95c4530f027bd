#pragma once
// A class folder with a settings file (password "geheim", names file 7a,
// task file Bruch), the current folder for a benchmark's run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Settings.h"
#include "platform/fake/ScriptedDialogs.h"

namespace lq::bench {

class ClassFolder {
 public:
  ClassFolder() {
    old_ = std::filesystem::current_path();
    std::string tmpl = (std::filesystem::temp_directory_path() / "lqbench_XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    std::filesystem::current_path(path_);
    Einstellungen e;
    e.Lehrerkennwort = "geheim";
    e.NamenDatei = "7a";
    e.AufgabenName = "Bruch";
    platform::ScriptedDialogs dialogs;
    if (!WriteIni(e, dialogs)) std::abort();
  }
  ~ClassFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(path_);
  }
  ClassFolder(const ClassFolder&) = delete;
  ClassFolder& operator=(const ClassFolder&) = delete;

 private:
  std::filesystem::path old_, path_;
};

}  // namespace lq::bench

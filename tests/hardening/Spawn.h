#pragma once
// Starting the hardening writer program from a test. The test process has a
// QApplication, so the child only closes a descriptor and execs: nothing
// else runs between fork and exec.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <dirent.h>
#include <string>
#include <vector>

namespace lq::hardening {

inline const char* WriterPath() { return LQ_HARDENING_WRITER; }

// Starts the writer with `args`; the descriptors `closeInChild` (the test's
// ends of its pipes) are closed in the child before exec. Returns the pid,
// or -1.
inline pid_t SpawnWriter(const std::vector<std::string>& args, const std::vector<int>& closeInChild = {}) {
  std::vector<std::string> all;
  all.push_back(WriterPath());
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (int fd : closeInChild) ::close(fd);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  return pid;
}

// Names of the files in the current folder that start with `prefix`.
inline std::vector<std::string> FilesStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  if (DIR* d = ::opendir(".")) {
    while (dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    ::closedir(d);
  }
  return out;
}

}  // namespace lq::hardening

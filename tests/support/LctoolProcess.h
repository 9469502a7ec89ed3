// Running the lctool program as a process of its own (Linux), for what only a real process shows:
// two runs at once, signals, limits set on the process.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/LctoolRun.h"

struct TProcessOptions {
  rlim_t FileSizeLimit = RLIM_INFINITY;
  std::vector<std::pair<std::string, std::string>> Environment;  // set in the child
};

// A reference (0409) and a German folder (0407) of `count` strings under `resources`, the German
// one's translations in a strings.tsv: "Text <n>" translated "Text Nummer <n>".
inline void LanguageFoldersWrite(const std::filesystem::path& resources, std::size_t count) {
  FileWrite(resources / "program.toml", FileText(std::filesystem::path(LCLIB_SOURCE_DIR) / "resources/program.toml"));
  FileWrite(resources / "0409/locale.toml",
            "ID = 0x0409\nTranslatedBy = 0\nNameOnEnglish = \"English\"\nNameOnLocal = \"English\"\n"
            "MicrosoftName = \"English - United States\"\n");
  FileWrite(resources / "0407/locale.toml",
            "ID = 0x0407\nTranslatedBy = 0\nLanguage = \"de-DE\"\nNameOnEnglish = \"German\"\n"
            "NameOnLocal = \"Deutsch\"\nMicrosoftName = \"German - Germany\"\n");
  std::string reference;
  std::string german;
  for (std::size_t number = 1; number <= count; ++number) {
    const std::string point = std::to_string(number) + "\tWindow - Text " + std::to_string(number) + "\t";
    reference += point + "Text " + std::to_string(number) + "\n";
    german += point + "Text Nummer " + std::to_string(number) + "\n";
  }
  FileWrite(resources / "0409/strings.tsv", reference);
  FileWrite(resources / "0407/strings.tsv", german);
}

// A PO file for po import that translates string `number` of LanguageFoldersWrite's as `translation`.
inline std::string ImportPoText(std::size_t number, const std::string& translation) {
  return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Language: de_DE\\n\"\n\n"
         "msgctxt \"Window - Text " +
         std::to_string(number) + "\"\nmsgid \"Text " + std::to_string(number) + "\"\nmsgstr \"" + translation + "\"\n";
}

// The environment that a started process inherits.
extern "C" char** environ;

class TLctoolProcess {
 public:
  // Starts `program` with `arguments`, through a shell that sets the limit and the files of its
  // standard output and error (in `work`) and then becomes the program, keeping the process.
  TLctoolProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& work, const TProcessOptions& options = {}) {
    static int count = 0;
    const std::string stem = (work / ("process-" + std::to_string(++count))).string();
    OutPath = stem + ".out";
    ErrPath = stem + ".err";
    std::string script;
    // The shell counts the limit in blocks of 512 bytes.
    if (options.FileSizeLimit != RLIM_INFINITY)
      script += "ulimit -f " + std::to_string(options.FileSizeLimit / 512) + "; ";
    for (const auto& [name, value] : options.Environment) script += "export " + name + "='" + value + "'; ";
    script += "exec \"$0\" \"$@\" >'" + OutPath + "' 2>'" + ErrPath + "'";
    std::vector<std::string> line = {"sh", "-c", script, program};
    line.insert(line.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : line) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawn(&Pid, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0) Pid = -1;
  }

  pid_t Pid = -1;

  // Waits for the end; the wait status as waitpid gives it.
  int Wait() {
    int status = 0;
    while (waitpid(Pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }
  // Whether it has not ended yet (an ended one stays to be waited for).
  bool Running() const {
    siginfo_t information{};
    return waitid(P_PID, static_cast<id_t>(Pid), &information, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           information.si_pid == 0;
  }
  std::string Out() const { return FileText(OutPath); }
  std::string Err() const { return FileText(ErrPath); }

 private:
  std::string OutPath;
  std::string ErrPath;
};

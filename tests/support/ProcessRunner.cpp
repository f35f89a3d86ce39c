// SPDX-License-Identifier: MIT
#include "ProcessRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/personality.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace md5b64::test {

namespace {

// Appends until read gives 0 or an error other than EINTR, which is retried; any other error ends
// the text like end of file.
std::string ReadAll(int Fd) {
  std::string Bytes;
  char Buffer[65536];
  for (;;) {
    const ssize_t Got = ::read(Fd, Buffer, sizeof Buffer);
    if (Got > 0)
      Bytes.append(Buffer, static_cast<std::size_t>(Got));
    else if (Got < 0 && errno == EINTR)
      continue;
    else
      return Bytes; // end of file, or EIO once a terminal's other side has closed
  }
}

void Check(bool Ok, const char* What) {
  if (!Ok)
    throw std::runtime_error(std::string(What) + " failed");
}

} // namespace

TRunResult RunProcess(const std::string& Program, const std::vector<std::string>& Args,
                      TStdOutTarget Target, long FileSizeLimit, long StackLimit) {
  int OutPipe[2] = {-1, -1};
  int ErrPipe[2] = {-1, -1};
  int Terminal = -1;
  std::string TerminalName;
  // mkstemp replaces the six X characters in place, so FileName afterwards names the file that is
  // unlinked at the end.
  char FileName[] = "/tmp/md5b64-test-XXXXXX";
  int FileFd = -1;

  Check(::pipe(ErrPipe) == 0, "pipe");
  switch (Target) {
  case TStdOutTarget::Pipe:
  case TStdOutTarget::BrokenPipe:
    Check(::pipe(OutPipe) == 0, "pipe");
    // With the reading end closed before the fork, the child's writes to the pipe raise SIGPIPE,
    // whose default action the child restores.
    if (Target == TStdOutTarget::BrokenPipe) {
      ::close(OutPipe[0]);
      OutPipe[0] = -1;
    }
    break;
  case TStdOutTarget::File:
  case TStdOutTarget::SizeLimited:
    FileFd = ::mkstemp(FileName);
    Check(FileFd >= 0, "mkstemp");
    break;
  case TStdOutTarget::Terminal: {
    // This is the master side; the child opens the slave side by the name ptsname gives.
    Terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    Check(Terminal >= 0 && ::grantpt(Terminal) == 0 && ::unlockpt(Terminal) == 0, "openpt");
    TerminalName = ::ptsname(Terminal);
    break;
  }
  default:
    break;
  }

  std::vector<char*> Argv;
  Argv.push_back(const_cast<char*>(Program.c_str()));
  for (const std::string& Arg : Args)
    Argv.push_back(const_cast<char*>(Arg.c_str()));
  Argv.push_back(nullptr);

  const pid_t Child = ::fork();
  Check(Child >= 0, "fork");
  if (Child == 0) {
    ::dup2(ErrPipe[1], 2);
    int Out = -1;
    switch (Target) {
    case TStdOutTarget::Pipe:
    case TStdOutTarget::BrokenPipe:
      Out = OutPipe[1];
      break;
    case TStdOutTarget::File:
    case TStdOutTarget::SizeLimited:
      Out = FileFd;
      break;
    case TStdOutTarget::Terminal: {
      Out = ::open(TerminalName.c_str(), O_RDWR | O_NOCTTY);
      termios Mode;
      // Raw mode makes the terminal hand back the bytes as written, without newline translation.
      if (Out >= 0 && ::tcgetattr(Out, &Mode) == 0) {
        ::cfmakeraw(&Mode);
        ::tcsetattr(Out, TCSANOW, &Mode);
      }
      break;
    }
    case TStdOutTarget::DevFull:
      Out = ::open("/dev/full", O_WRONLY);
      break;
    case TStdOutTarget::Closed:
      break;
    }
    // Closed, and a failed open, both leave descriptor 1 closed in the child.
    if (Out >= 0)
      ::dup2(Out, 1);
    else
      ::close(1);
    if (Target == TStdOutTarget::SizeLimited) {
      // Soft and hard limit are both FileSizeLimit, and with SIGXFSZ ignored a write past the
      // limit fails with EFBIG instead of ending the child.
      const rlimit Limit{static_cast<rlim_t>(FileSizeLimit), static_cast<rlim_t>(FileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &Limit);
      ::signal(SIGXFSZ, SIG_IGN);
    }
    ::signal(SIGPIPE, SIG_DFL);
    // Closes the descriptors 3 to 63 the child inherited, including the pipe and file ends already
    // copied onto 1 and 2.
    for (int Fd = 3; Fd < 64; ++Fd)
      ::close(Fd);
    if (StackLimit > 0) {
      const rlimit Limit{static_cast<rlim_t>(StackLimit), static_cast<rlim_t>(StackLimit)};
      ::setrlimit(RLIMIT_STACK, &Limit);
      ::personality(ADDR_NO_RANDOMIZE);
      char* NoEnvironment[] = {nullptr};
      ::execve(Program.c_str(), Argv.data(), NoEnvironment);
    } else {
      ::execv(Program.c_str(), Argv.data());
    }
    ::_exit(127);
  }

  ::close(ErrPipe[1]);
  TRunResult Result;
  // The parent's copy of the writing end must be closed, or ReadAll would never see end of file.
  if (OutPipe[1] >= 0)
    ::close(OutPipe[1]);
  if (OutPipe[0] >= 0) {
    Result.StdOut = ReadAll(OutPipe[0]);
    ::close(OutPipe[0]);
  }
  Result.StdErr = ReadAll(ErrPipe[0]);
  ::close(ErrPipe[0]);
  int Status = 0;
  // waitpid is retried while a signal interrupts it.
  while (::waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  // Non-blocking mode makes ReadAll stop once the written bytes are drained instead of waiting for
  // more.
  if (Terminal >= 0) {
    // The child has ended, so everything it wrote is waiting on our side.
    const int Flags = ::fcntl(Terminal, F_GETFL);
    ::fcntl(Terminal, F_SETFL, Flags | O_NONBLOCK);
    Result.StdOut = ReadAll(Terminal);
    ::close(Terminal);
  }
  // The child wrote through the same open file, so the offset is at its end and must be rewound.
  if (FileFd >= 0) {
    ::lseek(FileFd, 0, SEEK_SET);
    Result.StdOut = ReadAll(FileFd);
    ::close(FileFd);
    ::unlink(FileName);
  }
  // A status that is neither an exit nor a signal leaves ExitStatus at -1 and Signal at 0.
  if (WIFEXITED(Status))
    Result.ExitStatus = WEXITSTATUS(Status);
  else if (WIFSIGNALED(Status))
    Result.Signal = WTERMSIG(Status);
  return Result;
}

} // namespace md5b64::test

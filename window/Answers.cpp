/*
 * Turns a parsed command line into output and an exit status. AnswerWithoutWindow connects the
 * text streams before it looks at the request. Help, version and list texts go through WriteText;
 * without an output stream, help and version get a box, while the list fails with status 1.
 */
#include "window/Answers.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "search/MagicSearch.h"
#include "ui/ProcessServices.h"

namespace veltrum {

namespace {

// A box shows lines, not a text file: it needs no newline at the end.
std::string BoxText(const std::string& text) {
  // For empty or all-newline text the search gives npos, and npos + 1 wraps to 0, so the result is
  // empty.
  return text.substr(0, text.find_last_not_of('\n') + 1);
}

}  // namespace

std::string SquareListText() {
  auto search = std::make_unique<MagicSearch>();
  search->BuildQuads();
  search->Count = 0;
  std::string text;
  search->SearchSquares([&text](const Square& square) {
    for (std::size_t cell = 0; cell < square.size(); ++cell) {
      if (cell > 0) text += ' ';
      text += std::to_string(square[cell]);
    }
    text += '\n';
  });
  return text;
}

int WriteText(std::FILE* out, std::FILE* errors, const std::string& program,
              std::string_view text) {
  // A failing stdio call need not set errno; clearing it keeps a stale reason out of the message.
  errno = 0;
  // A short text may only reach the buffer in fwrite, so a full disk can first show at fflush.
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0)
    return 0;
  // Saved at once, because later calls may change errno.
  const int error = errno;
  if (!ui::OutputReaderGone(error))
    std::fprintf(errors, "%s: cannot write to standard output: %s\n", program.c_str(),
                 error != 0 ? std::strerror(error) : "write error");
  return 1;
}

int AnswerWithoutWindow(const CommandLine& line, const std::string& program) {
  const ui::TextStreams streams = ui::ConnectTextStreams();
  switch (line.request) {
    case Request::Help:
    case Request::Version: {
      const std::string text = line.request == Request::Help ? UsageText(program) : VersionText();
      if (streams.output) return WriteText(stdout, stderr, program, text);
      ui::ShowTextBox(program, BoxText(text));
      return 0;
    }
    case Request::List:
      if (streams.output) return WriteText(stdout, stderr, program, SquareListText());
      ui::ReportStartupFailure(program, "--list needs an output: redirect it to a file or a pipe");
      return 1;
    case Request::Misuse: {
      const std::string text = MisuseText(program, line.misuse);
      if (streams.errors)
        std::fputs(text.c_str(), stderr);
      else
        ui::ReportStartupFailure(program, BoxText(text));
      return 2;
    }
    case Request::Window:
      break;
  }
  return 0;  // the window is not asked here: nothing to answer
}

}  // namespace veltrum

// The program's trace lines as it writes them to its standard output,
// which the scenario sends to a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace e2e {

class TraceFile {
  public:
    explicit TraceFile(std::string path) : path_(std::move(path)) {}

    std::string Text() const;
    // How often the text occurs, line feeds included: trace lines are
    // matched as the program writes them ("send ok \n"), since some end in
    // a blank that starts the next line.
    std::size_t Count(std::string_view text) const;
    // The last lines, for a failure report.
    std::string Tail(std::size_t lines) const;

  private:
    std::string path_;
};

}  // namespace e2e

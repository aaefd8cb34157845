/*
 * Runs tshark through the shell and collects its exit status, output and error text. Standard
 * output arrives through a pipe, while standard error goes to a file named after the capture, read
 * once the process has ended; runs over one capture must therefore not overlap. RunTsharkDetails
 * returns the full dissection under memory and time limits, and RunTshark splits tab-separated
 * output into one map per packet.
 */
#include "tshark_fields.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace wireshark_test {
namespace {

// Makes one shell word of any text. A single quote closes the quoting, adds an escaped quote and
// opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> columns;
    std::string column;
    std::istringstream in(line);
    while (std::getline(in, column, '\t')) columns.push_back(column);
    // getline reports no empty column after a final tab, so it is added here: "a" and a tab give
    // two columns.
    if (!line.empty() && line.back() == '\t') columns.emplace_back();
    return columns;
}

// Runs command through the shell; its standard output, and its exit status
// (-1 when it did not exit by itself).
int RunCapturingOutput(const std::string& command, std::string& output) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TsharkDetails RunTsharkDetails(const std::string& tshark, const std::string& dissector,
                               const std::string& capture) {
    const std::string error_path = capture + ".stderr";
    // The limit is set in the shell and inherited by tshark. exec replaces the shell with timeout,
    // so the status read back is timeout's own, 124 when the time ran out.
    const std::string command =
        "ulimit -v " + std::to_string(kTsharkAddressSpaceKiB) + " && exec timeout " +
        std::to_string(kTsharkTimeLimitSeconds) + " " + Quoted(tshark) + " -n -V -X " +
        Quoted("lua_script:" + dissector) + " -r " + Quoted(capture) + " 2>" + Quoted(error_path);
    TsharkDetails details;
    details.exit_code = RunCapturingOutput(command, details.text);
    details.error_output = ReadFile(error_path);
    std::remove(error_path.c_str());
    return details;
}

TsharkResult RunTshark(const std::string& tshark, const std::string& dissector,
                       const std::string& capture, const std::vector<std::string>& fields) {
    const std::string error_path = capture + ".stderr";
    std::string command = Quoted(tshark) + " -n -X " + Quoted("lua_script:" + dissector) + " -r " +
                          Quoted(capture) +
                          " -T fields -E header=n -E separator=/t -E quote=n"
                          " -E occurrence=a -E aggregator='|'";
    for (const std::string& field : fields) command += " -e " + Quoted(field);
    command += " 2>" + Quoted(error_path);

    TsharkResult result;
    std::string output;
    result.exit_code = RunCapturingOutput(command, output);

    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::vector<std::string> columns = SplitTabs(line);
        PacketFields packet;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // Each requested field gets an entry, empty when the line has too few columns, so
            // lookups by name find it.
            packet[fields[i]] = i < columns.size() ? columns[i] : std::string();
        }
        result.packets.push_back(std::move(packet));
    }
    result.error_output = ReadFile(error_path);
    return result;
}

}  // namespace wireshark_test

// Windows tells which process holds a port only to tools with rights this
// program does not ask for: the operator is told that a program holds it.
#include "port_holder.h"

namespace net {

std::optional<std::string> UdpPortHolder(std::uint16_t) {
    return std::nullopt;
}

}  // namespace net

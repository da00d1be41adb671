/*
 * Strips blanks and one pair of brackets, then tries IPv4, IPv6 and the name in turn.
 */
#include "base/loopback_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include "base/text_util.h"

namespace tribolog {

bool IsLoopbackAddress(const std::string& address) {
    std::string a = Trim(address);
    if (a.size() > 2 && a.front() == '[' && a.back() == ']') a = a.substr(1, a.size() - 2);
    in_addr v4{};
    in6_addr v6{};
    if (::inet_pton(AF_INET, a.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    if (::inet_pton(AF_INET6, a.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return EqualsIgnoreCase(a, "localhost");
}

}  // namespace tribolog

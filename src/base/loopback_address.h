#pragma once
// Whether a host name or address means this computer's loopback: an IPv4 address 127.x.x.x, ::1 or "localhost".
// Only real addresses count: a name such as "127.0.0.1.example.com" or "127.plant.example" is looked up in the DNS
// and may be anywhere, so it is not loopback.

#include <string>

namespace tribolog {

// `address` may carry IPv6 brackets ("[::1]"); blanks around it are ignored.
bool IsLoopbackAddress(const std::string& address);

}  // namespace tribolog

#pragma once
// A TCP port on 127.0.0.1 that nobody listens on at the moment of asking: for a server a test starts there, or
// for a server that is down.

namespace tribolog::test {

// 0 when none could be found.
int FreeLoopbackPort();

}  // namespace tribolog::test

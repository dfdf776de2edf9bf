#pragma once
// A loopback socket that takes connections (into the kernel's backlog) and never answers: the
// peer of time-out tests and of transfers kept open on purpose. And a loopback port where nothing
// listens, held for as long as the owner lives.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace quorrel::testing {

class BoundSocket {
  public:
    BoundSocket() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    int Port() const { return port_; }

  protected:
    int fd_ = -1;

  private:
    int port_ = 0;
};

class SilentSocket : public BoundSocket {
  public:
    SilentSocket() { ::listen(fd_, 512); }
};

// Bound but not listening: a connection is refused at once, and since the port stays taken, no
// server of a test running alongside can start on it (as it could on a port closed again).
class RefusingPort : public BoundSocket {};

}  // namespace quorrel::testing

/*
 * Runs a real broker as a child process on a loopback port. The constructor prepares the password
 * file and certificate if asked for, then tries ports until Start succeeds. Start writes the
 * configuration, forks and polls the port until something accepts. pid_ is positive from a
 * successful Start until Stop, while port_ and the folder outlive a stop, so a restart finds the
 * same address and saved sessions.
 */
#include "support/mosquitto_broker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "base/file_util.h"
#include "support/loopback_port.h"
#include "support/prepared_program.h"

namespace tribolog::test {

namespace {

// A completed TCP connect is the readiness test; no MQTT is spoken and the connection is closed at
// once.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

std::string Mosquitto() {
    return FileExists("/usr/sbin/mosquitto") ? "/usr/sbin/mosquitto" : "mosquitto";
}

}  // namespace

MosquittoBroker::MosquittoBroker(const Options& options) : options_(options) {
    if (!options_.user.empty()) {
        const std::string cmd = "mosquitto_passwd -b -c " + dir_.File("passwords") + " '" + options_.user + "' '" +
                                options_.password + "' 2>/dev/null";
        // Returning here leaves pid_ at -1, so Running() reports the failure.
        if (std::system(cmd.c_str()) != 0) return;
    }
    if (options_.tls) {
        // -x509 makes the certificate self-signed, and -nodes leaves the key unencrypted so the
        // broker can load it without a passphrase.
        const std::string cmd =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
            "-addext subjectAltName=DNS:localhost -keyout " +
            dir_.File("broker.key") + " -out " + CertFile() + " 2>/dev/null";
        if (std::system(cmd.c_str()) != 0) return;
    }
    // A port is free only at the moment of asking and may be taken before the broker binds it, so
    // each of up to five attempts asks for a new one.
    for (int attempt = 0; attempt < 5 && !Running(); ++attempt) {
        port_ = FreeLoopbackPort();
        if (port_ > 0) Start();
    }
}

// Stopping in the body ends the broker before the member dir_ is destroyed.
MosquittoBroker::~MosquittoBroker() {
    Stop();
}

bool MosquittoBroker::Start() {
    if (Running()) return true;
    // Run as whoever runs the tests; persistence keeps the subscribers' sessions over a restart.
    std::string conf = "listener " + std::to_string(port_) + " 127.0.0.1\npersistence true\npersistence_location " +
                       dir_.Path() + "\nlog_dest file " + dir_.File("mosquitto.log") + "\nlog_type all\nuser root\n";
    if (options_.tls) conf += "certfile " + CertFile() + "\nkeyfile " + dir_.File("broker.key") + "\n";
    conf += options_.user.empty() ? "allow_anonymous true\n"
                                  : "allow_anonymous false\npassword_file " + dir_.File("passwords") + "\n";
    dir_.Write("mosquitto.conf", conf);
    const PreparedProgram broker(Mosquitto(), {"-c", dir_.File("mosquitto.conf")});
    pid_ = ::fork();
    if (pid_ == 0) broker.Exec(true);
    // 200 rounds with 20 ms pauses wait about 4 seconds.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(port_)) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) break;  // it did not come up (the port was taken)
        ::usleep(20000);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Back to -1 so that Running() is false and the constructor's loop goes on to its next
    // attempt.
    pid_ = -1;
    return false;
}

std::string MosquittoBroker::Log() const {
    std::string text;
    ReadWholeFile(dir_.File("mosquitto.log"), text);
    return text;
}

void MosquittoBroker::Stop() {
    if (!Running()) return;
    ::kill(pid_, SIGTERM);
    // The broker saves its sessions while shutting down, so a following Start must not run before
    // it has exited.
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace tribolog::test

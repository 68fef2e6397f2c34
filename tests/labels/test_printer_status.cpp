#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "labels/U_ImpressaoEtiquetas.h"

namespace {

// A network printer that counts the status requests and the jobs it takes;
// told to, it resets the connection of the next job instead of taking it.
class ContaImpressora {
public:
    ContaImpressora() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 || listen(fd_, 4) != 0) return;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { atende(); });
    }
    ~ContaImpressora() {
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    QString porta() const { return QStringLiteral("socket://127.0.0.1:%1").arg(porta_); }

    std::atomic<int> consultas{0}, trabalhos{0};
    std::atomic<bool> derrubaProximo{false};

private:
    void atende() {
        for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0; close(c)) {
            char buf[4096];
            ssize_t n = read(c, buf, sizeof buf);
            if (n >= 3 && std::string_view(buf, 3) == "~HS") {
                ++consultas;
                const char ok[] =
                    "\x02"
                    "030,0,0,0245,000,0,0,0,000,0,0,0\x03\r\n"
                    "\x02"
                    "000,0,0,0,0,2,4,0,00000000,1,000\x03\r\n"
                    "\x02"
                    "1234,0\x03\r\n";
                (void)write(c, ok, sizeof ok - 1);
                continue;
            }
            if (derrubaProximo.exchange(false)) {
                linger l{1, 0};  // reset: the job was not taken
                setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                continue;
            }
            while (n > 0) n = read(c, buf, sizeof buf);
            ++trabalhos;
        }
    }

    int fd_ = -1;
    quint16 porta_ = 0;
    std::thread thread_;
};

class EstadoImpressora : public ::testing::Test {
protected:
    void SetUp() override { antes = doca::temposLimiteImpressora(); }
    void TearDown() override { doca::setTemposLimiteImpressora(antes); }
    doca::TemposLimiteImpressora antes;
};

TEST_F(EstadoImpressora, ReadyAnswerStandsUntilAFailure) {
    ContaImpressora imp;
    EnviaImpressora("^XA^XZ", imp.porta());
    EnviaImpressora("^XA^XZ", imp.porta());
    EXPECT_EQ(imp.trabalhos, 2);
    EXPECT_EQ(imp.consultas, 1);  // the second job trusted the first answer

    // A job the printer did not take: the next one asks again.
    imp.derrubaProximo = true;
    EXPECT_THROW(EnviaImpressora("^XA^XZ", imp.porta()), doca::Error);
    EnviaImpressora("^XA^XZ", imp.porta());
    EXPECT_EQ(imp.consultas, 2);
    EXPECT_EQ(imp.trabalhos, 3);

    // Without a standing answer every job asks.
    doca::TemposLimiteImpressora t = antes;
    t.estadoValidoMs = 0;
    doca::setTemposLimiteImpressora(t);
    EnviaImpressora("^XA^XZ", imp.porta());
    EnviaImpressora("^XA^XZ", imp.porta());
    EXPECT_EQ(imp.consultas, 4);
    EXPECT_EQ(imp.trabalhos, 5);
}

}  // namespace

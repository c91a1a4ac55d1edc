/*
 * Implements the TLS connection that carries cast frames. connect and accept set up a socket and
 * run a blocking TLS handshake under socket timeouts, then switch the socket to non-blocking and
 * wrap it. start launches a reader thread that holds a reference to the transport, loops on
 * SSL_read, feeds a FrameDecoder and calls the handlers. sslMutex_ serialises reads and writes on
 * the shared SSL object. finish runs at most once through finishOnce_, whichever of decoder error,
 * peer close or close() ends the stream. TLSIdentity makes a P-256 key and a self-signed
 * certificate for the server side.
 */
#include "Platform/Cast/CastTransport.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace platform::cast {

namespace {

// A peer that goes away mid-write must not end the process.
void castIgnoreBrokenPipes() {
    // call_once changes the SIGPIPE disposition a single time, even when connections start on
    // several threads together.
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

// Writes two lower-case hex digits per byte, high nibble first: byte 0xa7 becomes "a7", so a
// 32-byte SHA-256 digest gives 64 characters.
std::string castHex(const unsigned char* bytes, unsigned length) {
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (unsigned i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xf]);
    }
    return text;
}

// Returns an empty string when there is no certificate or the digest fails, and callers read empty
// as "no fingerprint".
std::string castCertificateFingerprint(X509* certificate) {
    if (!certificate) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
    return castHex(digest, length);
}

// Takes the oldest queued OpenSSL error and clears the rest, so stale entries do not show up in a
// later report on this thread. With nothing queued, only `what` is returned.
std::string castOpenSSLError(const std::string& what) {
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return what;
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return what + ": " + text;
}

// Fractional seconds are split: 2.5 gives tv_sec 2 and tv_usec 500000. The same limit applies to
// both receive and send, and it bounds the blocking handshake.
void castSetTimeouts(int socket, double seconds) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(seconds);
    tv.tv_usec = static_cast<suseconds_t>((seconds - static_cast<double>(tv.tv_sec)) * 1e6);
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

void castSetNonBlocking(int socket, bool nonBlocking) {
    const int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
}

// Tries each resolved address in turn with a non-blocking connect bounded by the timeout and keeps
// the first one that succeeds. That socket is returned in blocking mode for the handshake, and
// `why` is set only on failure.
int castConnectSocket(const std::string& host, int port, double timeoutSeconds, std::string& why) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        why = "cannot resolve " + host;
        return -1;
    }
    int result = -1;
    for (addrinfo* address = found; address && result < 0; address = address->ai_next) {
        const int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) continue;
        castSetNonBlocking(fd, true);
        int status = ::connect(fd, address->ai_addr, address->ai_addrlen);
        // EINPROGRESS means the connect goes on in the background. Success is writability within
        // the timeout plus an SO_ERROR of zero; a poll timeout leaves status non-zero and the
        // address is dropped.
        if (status != 0 && errno == EINPROGRESS) {
            pollfd waiting{fd, POLLOUT, 0};
            if (poll(&waiting, 1, static_cast<int>(timeoutSeconds * 1000)) == 1) {
                int error = 0;
                socklen_t length = sizeof error;
                getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
                status = error == 0 ? 0 : -1;
            }
        }
        if (status == 0) {
            castSetNonBlocking(fd, false);
            result = fd;
        } else {
            ::close(fd);
        }
    }
    freeaddrinfo(found);
    if (result < 0) why = "cannot connect to " + host + ":" + std::to_string(port);
    return result;
}

// One client context, built on first use through static initialisation, is shared by every
// outgoing connection; TLS 1.2 is the lowest version allowed.
SSL_CTX* castClientContext() {
    static SSL_CTX* context = [] {
        SSL_CTX* made = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_min_proto_version(made, TLS1_2_VERSION);
        // Self-signed by nature: the chain is not verified; the caller pins the fingerprint.
        SSL_CTX_set_verify(made, SSL_VERIFY_NONE, nullptr);
        return made;
    }();
    return context;
}

}  // namespace

// The certificate runs from one hour before now to two days after, names itself as issuer and is
// signed with SHA-256. The server context keeps its own references to the certificate and key, so
// the local ones are freed at the end.
std::shared_ptr<TLSIdentity> TLSIdentity::makeSelfSigned(const std::string& commonName) {
    std::shared_ptr<TLSIdentity> identity(new TLSIdentity());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (!key || !certificate) {
        EVP_PKEY_free(key);
        X509_free(certificate);
        return nullptr;
    }
    X509_set_version(certificate, 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // The serial comes from three random bytes, with the top bit of the first cleared so the value
    // stays positive.
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), static_cast<long>(serial[0] & 0x7f) << 16 | serial[1] << 8 | serial[2]);
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 2L * 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509_sign(certificate, key, EVP_sha256());
    identity->context_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(identity->context_, TLS1_2_VERSION);
    SSL_CTX_use_certificate(identity->context_, certificate);
    SSL_CTX_use_PrivateKey(identity->context_, key);
    identity->fingerprint_ = castCertificateFingerprint(certificate);
    // Writes into a memory BIO and copies the data out before freeing it, because the data pointer
    // belongs to the BIO.
    const auto pem = [](auto write) {
        BIO* memory = BIO_new(BIO_s_mem());
        write(memory);
        char* data = nullptr;
        const long length = BIO_get_mem_data(memory, &data);
        std::string text(data, static_cast<std::size_t>(length));
        BIO_free(memory);
        return text;
    };
    identity->certificatePEM_ = pem([&](BIO* b) { PEM_write_bio_X509(b, certificate); });
    identity->privateKeyPEM_ = pem([&](BIO* b) { PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); });
    X509_free(certificate);
    EVP_PKEY_free(key);
    return identity;
}

TLSIdentity::~TLSIdentity() { SSL_CTX_free(context_); }

// SSL_get1_peer_certificate returns a reference the caller owns, hence the X509_free after
// fingerprinting. A peer that sends no certificate leaves the fingerprint empty.
CastTransport::CastTransport(int socket, SSL* ssl) : socket_(socket), ssl_(ssl) {
    X509* peer = SSL_get1_peer_certificate(ssl_);
    peerFingerprint_ = castCertificateFingerprint(peer);
    X509_free(peer);
}

// When the last reference drops on the reader thread itself, joining would block forever, so the
// thread is detached. From any other thread, the shutdown wakes a blocked read so the join
// returns.
CastTransport::~CastTransport() {
    stopping_ = true;
    if (reader_.joinable()) {
        if (reader_.get_id() == std::this_thread::get_id()) {
            reader_.detach();
        } else {
            ::shutdown(socket_, SHUT_RDWR);
            reader_.join();
        }
    }
    SSL_free(ssl_);
    if (socket_ >= 0) ::close(socket_);
}

// Broken-pipe signals are ignored before any write. The handshake runs on a blocking socket under
// the timeouts; on failure the socket is closed and the SSL freed. Afterwards the socket is
// non-blocking, so the reader can keep checking stopping_.
std::shared_ptr<CastTransport> CastTransport::connect(const std::string& host, int port, double timeoutSeconds,
                                                      ErrorPtr& error) {
    castIgnoreBrokenPipes();
    std::string why;
    const int fd = castConnectSocket(host, port, timeoutSeconds, why);
    if (fd < 0) {
        error = makeCastError(kCastErrorConnectFailed, why);
        return nullptr;
    }
    castSetTimeouts(fd, timeoutSeconds);
    SSL* ssl = SSL_new(castClientContext());
    SSL_set_fd(ssl, fd);
    // Sends the host name as the TLS server name indication.
    SSL_set_tlsext_host_name(ssl, host.c_str());
    if (SSL_connect(ssl) != 1) {
        error = makeCastError(kCastErrorTLS, castOpenSSLError("TLS handshake with " + host + " failed"));
        SSL_free(ssl);
        ::close(fd);
        return nullptr;
    }
    castSetNonBlocking(fd, true);
    return std::shared_ptr<CastTransport>(new CastTransport(fd, ssl));
}

std::shared_ptr<CastTransport> CastTransport::accept(int socket, const TLSIdentity& identity, double timeoutSeconds,
                                                     ErrorPtr& error) {
    castIgnoreBrokenPipes();
    castSetTimeouts(socket, timeoutSeconds);
    SSL* ssl = SSL_new(identity.context());
    SSL_set_fd(ssl, socket);
    if (SSL_accept(ssl) != 1) {
        error = makeCastError(kCastErrorTLS, castOpenSSLError("TLS handshake failed"));
        SSL_free(ssl);
        ::close(socket);
        return nullptr;
    }
    castSetNonBlocking(socket, true);
    return std::shared_ptr<CastTransport>(new CastTransport(socket, ssl));
}

// The handlers are stored before the thread starts, because the reader uses them without a lock.
void CastTransport::start(MessageHandler onMessage, CloseHandler onClose, TickHandler onTick) {
    onMessage_ = std::move(onMessage);
    onClose_ = std::move(onClose);
    onTick_ = std::move(onTick);
    // The reader keeps the transport alive until the stream ends.
    reader_ = std::thread([self = shared_from_this()]() mutable {
        self->readLoop();
        // Releasing the reference here means that, if it was the last one, the destructor runs on
        // this thread and takes the detach path.
        self.reset();
    });
}

// Each read happens under sslMutex_, so sends fit in between reads. The WANT_READ poll waits at
// most 250 ms, so the loop keeps coming round to check stopping_ and fire the tick.
void CastTransport::readLoop() {
    FrameDecoder decoder;
    char buffer[16 * 1024];
    auto lastTick = std::chrono::steady_clock::now();
    while (!stopping_) {
        int read = 0;
        int failure = SSL_ERROR_NONE;
        {
            std::lock_guard lock(sslMutex_);
            read = SSL_read(ssl_, buffer, sizeof buffer);
            if (read <= 0) failure = SSL_get_error(ssl_, read);
        }
        const auto now = std::chrono::steady_clock::now();
        // Ticks depend on the loop coming round: with 250 ms polls, a quiet connection ticks about
        // every 500 ms.
        if (onTick_ && now - lastTick >= std::chrono::milliseconds(500)) {
            lastTick = now;
            onTick_();
        }
        if (read > 0) {
            decoder.append(std::string_view(buffer, static_cast<std::size_t>(read)));
            while (auto message = decoder.next()) {
                // Once a stop has been asked for, even from inside a handler, no more buffered
                // messages are delivered.
                if (stopping_) break;
                if (onMessage_) onMessage_(*message);
            }
            if (decoder.error()) {
                finish(decoder.error());
                return;
            }
            continue;
        }
        // On a non-blocking socket, having no data yet is not a failure; the loop waits up to 250
        // ms for readiness and tries again.
        if (failure == SSL_ERROR_WANT_READ || failure == SSL_ERROR_WANT_WRITE) {
            pollfd waiting{socket_, static_cast<short>(failure == SSL_ERROR_WANT_READ ? POLLIN : POLLOUT), 0};
            poll(&waiting, 1, 250);
            continue;
        }
        // Any other failure is a peer close, a TLS error or the shutdown from close(). stopping_
        // tells them apart, and only an end nobody asked for reports kCastErrorClosed.
        ERR_clear_error();
        if (!stopping_) {
            finish(makeCastError(kCastErrorClosed, "the cast peer closed the connection"));
            return;
        }
        break;
    }
    // A requested stop reports the reason given to close(), which is null for a deliberate close.
    ErrorPtr reason;
    {
        std::lock_guard lock(reasonMutex_);
        reason = closeReason_;
    }
    finish(reason);
}

// call_once makes sure that if the reader and close() both try to finish, only the first call
// runs. Clearing the handlers afterwards releases whatever they capture.
void CastTransport::finish(ErrorPtr error) {
    std::call_once(finishOnce_, [&] {
        closed_ = true;
        ::shutdown(socket_, SHUT_RDWR);
        if (onClose_) onClose_(std::move(error));
        onMessage_ = nullptr;
        onTick_ = nullptr;
        onClose_ = nullptr;
    });
}

bool CastTransport::send(const CastMessage& message) {
    const auto frame = encodeFrame(message);
    return frame && sendRaw(*frame);
}

// Writes the whole buffer under sslMutex_, retrying on WANT_WRITE or WANT_READ with 100 ms polls.
// It gives up with false after five seconds or on any other error, and by then part of the bytes
// may already be written.
bool CastTransport::sendRaw(const std::string& bytes) {
    if (closed_) return false;
    std::lock_guard lock(sslMutex_);
    std::size_t written = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (written < bytes.size()) {
        const int count = SSL_write(ssl_, bytes.data() + written, static_cast<int>(bytes.size() - written));
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        const int failure = SSL_get_error(ssl_, count);
        if ((failure != SSL_ERROR_WANT_WRITE && failure != SSL_ERROR_WANT_READ) ||
            std::chrono::steady_clock::now() > deadline) {
            ERR_clear_error();
            return false;
        }
        pollfd waiting{socket_, static_cast<short>(failure == SSL_ERROR_WANT_WRITE ? POLLOUT : POLLIN), 0};
        poll(&waiting, 1, 100);
    }
    return true;
}

// The first reason given is kept and later ones are ignored. The shutdown makes the reader's
// SSL_read fail, so the loop ends and finishes with that reason. From another thread, close then
// waits for the reader; from the reader thread, it returns at once. With no reader started, finish
// runs here with no error.
void CastTransport::close(ErrorPtr reason) {
    {
        std::lock_guard lock(reasonMutex_);
        if (!closeReason_) closeReason_ = std::move(reason);
    }
    stopping_ = true;
    closed_ = true;
    ::shutdown(socket_, SHUT_RDWR);
    if (!reader_.joinable()) {
        finish(nullptr);
    } else if (reader_.get_id() != std::this_thread::get_id()) {
        reader_.join();
    }
}

}  // namespace platform::cast

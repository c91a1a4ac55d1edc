#pragma once
// One TLS connection that carries cast frames, either end: the sender connects to a device, the
// receiver stand-in accepts senders. Once started, a reader thread of its own decodes frames and
// calls the message handler with each message, the tick handler about twice a second (for
// heartbeats), and the close handler once when the stream ends: with no error when closed by
// `close()`, else with why (peer gone, frame too large, malformed frame, TLS failure).
// The handlers run on the reader thread; their owner posts the work where it belongs.
//
// `send` and `close` are safe from any thread. The reader holds the transport while it runs, so
// an owner must `close()` it to let it go (the owner's destructor does).
//
// Cast devices present a self-signed certificate by nature, so the client does not verify the
// chain; it reports the certificate's SHA-256 fingerprint and the caller pins it.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/Cast/CastFrame.hpp"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace platform::cast {

// A key and a self-signed certificate made at start, for a TLS server.
class TLSIdentity {
public:
    static std::shared_ptr<TLSIdentity> makeSelfSigned(const std::string& commonName);
    ~TLSIdentity();
    TLSIdentity(const TLSIdentity&) = delete;
    TLSIdentity& operator=(const TLSIdentity&) = delete;

    SSL_CTX* context() const { return context_; }
    // SHA-256 of the certificate's DER form, lower-case hex.
    const std::string& fingerprint() const { return fingerprint_; }
    // The certificate and key in PEM form, for a peer of another make (tests).
    const std::string& certificatePEM() const { return certificatePEM_; }
    const std::string& privateKeyPEM() const { return privateKeyPEM_; }

private:
    TLSIdentity() = default;
    std::string certificatePEM_;
    std::string privateKeyPEM_;
    SSL_CTX* context_ = nullptr;
    std::string fingerprint_;
};

class CastTransport : public std::enable_shared_from_this<CastTransport> {
public:
    using MessageHandler = std::function<void(const CastMessage&)>;
    using CloseHandler = std::function<void(ErrorPtr)>;
    using TickHandler = std::function<void()>;

    // Connects and runs the TLS handshake; blocks up to `timeoutSeconds` (never on the main thread).
    static std::shared_ptr<CastTransport> connect(const std::string& host, int port, double timeoutSeconds, ErrorPtr& error);
    // Wraps a socket a server accepted and runs the handshake with the identity; takes the socket.
    static std::shared_ptr<CastTransport> accept(int socket, const TLSIdentity& identity, double timeoutSeconds,
                                                 ErrorPtr& error);
    ~CastTransport();
    CastTransport(const CastTransport&) = delete;
    CastTransport& operator=(const CastTransport&) = delete;

    // The peer certificate's SHA-256 (lower-case hex); empty when the peer sent none.
    const std::string& peerCertificateFingerprint() const { return peerFingerprint_; }

    void start(MessageHandler onMessage, CloseHandler onClose, TickHandler onTick = {});
    // False when the message is too large or the stream is closed or fails.
    bool send(const CastMessage& message);
    // Writes raw bytes (tests that play a hostile peer).
    bool sendRaw(const std::string& bytes);
    // Ends the stream; the close handler gets `reason` (none: closed on purpose). From the reader
    // thread (a handler) it only asks the reader to stop.
    void close(ErrorPtr reason = nullptr);
    bool isOpen() const { return !closed_.load(); }

private:
    CastTransport(int socket, SSL* ssl);
    void readLoop();
    void finish(ErrorPtr error);

    int socket_ = -1;
    SSL* ssl_ = nullptr;
    std::mutex sslMutex_;
    std::string peerFingerprint_;
    std::thread reader_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> closed_{false};
    std::once_flag finishOnce_;
    std::mutex reasonMutex_;
    ErrorPtr closeReason_;
    MessageHandler onMessage_;
    CloseHandler onClose_;
    TickHandler onTick_;
};

using CastTransportPtr = std::shared_ptr<CastTransport>;

}  // namespace platform::cast

// The shared test helpers are themselves checked here: every transport test
// relies on the PKI verifying the way OpenSSL sees it and on the peer and the
// test hub speaking correct TLS and WebSocket framing to each other.
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScMessageShape.h"
#include "tests/support/ScTestHubServer.h"
#include "tests/support/ScTestPeer.h"
#include "tests/support/TestPki.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <thread>

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

// The verification result of `leaf` against `root` (with `crlPem` when not empty).
int Verify(const TestCertificate& root, const TestCertificate& leaf, const std::vector<const TestCertificate*>& chain,
           const std::string& crlPem = {}) {
    ZyrSc::OpenSslPtr<X509_STORE> store(X509_STORE_new());
    // The store takes references of its own to the certificate and, below, to the revocation list,
    // so the owners here can release theirs as usual.
    X509_STORE_add_cert(store.get(), root.cert.get());
    if (!crlPem.empty()) {
        ZyrSc::OpenSslPtr<BIO> bio(BIO_new_mem_buf(crlPem.data(), static_cast<int>(crlPem.size())));
        ZyrSc::OpenSslPtr<X509_CRL> crl(PEM_read_bio_X509_CRL(bio.get(), nullptr, nullptr, nullptr));
        X509_STORE_add_crl(store.get(), crl.get());
        // Without this flag OpenSSL ignores the lists in the store. With it, the leaf needs a list
        // from its issuer; the certificates above the leaf are not checked for revocation, which
        // would take X509_V_FLAG_CRL_CHECK_ALL as well.
        X509_STORE_set_flags(store.get(), X509_V_FLAG_CRL_CHECK);
    }
    // The intermediates are handed over as untrusted: OpenSSL may build a path through them, but
    // the path still has to end at the root in the store.
    STACK_OF(X509)* untrusted = sk_X509_new_null();
    for (const auto* link : chain) {
        // The push stores the bare pointer and takes no reference. That is why sk_X509_free is
        // used below, which frees the stack alone; sk_X509_pop_free would also free certificates
        // that belong to the caller.
        sk_X509_push(untrusted, link->cert.get());
    }
    X509_STORE_CTX* context = X509_STORE_CTX_new();
    X509_STORE_CTX_init(context, store.get(), leaf.cert.get(), untrusted);
    const int ok = X509_verify_cert(context);
    // The error lives in the context, so it has to be read before the context is freed. Only a
    // return of 1 means verified; 0 and negative values both count as failure.
    const int error = ok == 1 ? X509_V_OK : X509_STORE_CTX_get_error(context);
    X509_STORE_CTX_free(context);
    sk_X509_free(untrusted);
    return error;
}

TEST(TestPki, ChainsRevocationAndValidityVerifyAsOpenSslSeesThem) {
    TestPki pki;
    const auto& root = pki.MakeRoot("root");
    const auto& intermediate = pki.MakeIntermediate("intermediate", root);
    TestCertificateOptions rsa;
    rsa.keyType = TestKeyType::Rsa2048;
    const auto& leaf = pki.MakeLeaf("leaf", intermediate, rsa);
    const auto& direct = pki.MakeLeaf("direct", root);
    TestCertificateOptions expired;
    // Both offsets lie in the past, so the one-day validity had already ended a day ago when the
    // certificate was made.
    expired.notBefore = -48h;
    expired.notAfter = -24h;
    const auto& old = pki.MakeLeaf("old", root, expired);
    const auto& other = pki.MakeRoot("other");

    EXPECT_EQ(Verify(root, leaf, {&intermediate}), X509_V_OK);
    EXPECT_EQ(Verify(root, direct, {}), X509_V_OK);
    EXPECT_EQ(Verify(root, old, {}), X509_V_ERR_CERT_HAS_EXPIRED);
    // Only the failure matters here, not which of OpenSSL's codes reports the unknown issuer.
    EXPECT_NE(Verify(other, direct, {}), X509_V_OK);
    EXPECT_EQ(Verify(root, direct, {}, pki.CrlPem(root, {&direct})), X509_V_ERR_CERT_REVOKED);
    // A list from the right issuer that names a different certificate leaves this one valid, so it
    // is the entry that revokes and not the presence of a list.
    EXPECT_EQ(Verify(root, direct, {}, pki.CrlPem(root, {&old})), X509_V_OK);
    // This list revokes nothing, but its own times are in the past: a stale list fails the
    // verification by itself.
    EXPECT_EQ(Verify(root, direct, {}, pki.CrlPem(root, {}, -1h, -2h)), X509_V_ERR_CRL_HAS_EXPIRED);
    EXPECT_EQ(EVP_PKEY_get_base_id(leaf.key.get()), EVP_PKEY_RSA);
    // This leaf was made with the default options, which therefore give an elliptic curve key; RSA
    // has to be asked for.
    EXPECT_EQ(EVP_PKEY_get_base_id(direct.key.get()), EVP_PKEY_EC);
}

TEST(TestPki, EncryptedKeyNeedsItsPassword) {
    TestPki pki;
    const auto& root = pki.MakeRoot("root");
    TestCertificateOptions options;
    options.keyPassword = "s3cret";
    const auto& leaf = pki.MakeLeaf("leaf", root, options);
    auto read = [&](const char* password) {
        ZyrSc::OpenSslPtr<BIO> bio(BIO_new_file(leaf.keyPath.string().c_str(), "r"));
        // With no callback given, OpenSSL takes the last argument as a null-terminated password.
        // The cast is there only because that parameter is a non-const void pointer.
        return ZyrSc::OpenSslPtr<EVP_PKEY>(
            PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, const_cast<char*>(password)));
    };
    // Shows that the file is really encrypted: a plain PEM key would load whatever password was
    // passed.
    EXPECT_FALSE(read("wrong"));
    const auto key = read("s3cret");
    ASSERT_TRUE(key);
    // Compared with 1 because EVP_PKEY_eq gives 0 for different keys and a negative value for keys
    // it cannot compare, and a negative value would pass as true.
    EXPECT_EQ(EVP_PKEY_eq(key.get(), leaf.key.get()), 1);
}

// One root issues the certificates of both ends. The order of the members matters: the PKI has to
// exist before the root is made, and the root before the two leaves it signs.
struct PeerAndHub : ::testing::Test {
    TestPki pki;
    const TestCertificate& root = pki.MakeRoot("root");
    const TestCertificate& hubCert = pki.MakeLeaf("hub", root);
    const TestCertificate& deviceCert = pki.MakeLeaf("device", root);

    TestTlsConfig Tls(const TestCertificate& own) const {
        return {root.certPath.string(), own.certPath.string(), own.keyPath.string(), {}};
    }
};

TEST_F(PeerAndHub, MutualTlsUpgradeAndFramesBothWays) {
    ScTestHubServerOptions serverOptions;
    serverOptions.tls = Tls(hubCert);
    serverOptions.tls.requirePeerCert = true;
    // Created before the thread and the peer, so that its port is known when the peer's options
    // are filled in.
    ScTestHubServer hub(serverOptions);

    const std::vector<std::uint8_t> big(1600, 0x5A);
    // Accept and Receive block, so the hub's half runs on a thread of its own. A failed ASSERT_
    // inside the lambda leaves only the lambda, not the test.
    std::thread remote([&] {
        ASSERT_TRUE(hub.Accept()) << hub.Error();
        auto message = hub.Receive();
        ASSERT_TRUE(message);
        EXPECT_EQ(message->payload, big);
        hub.SendBinary(message->payload);
        hub.SendClose(1001, "going");
        hub.WaitForClose();
    });

    ScTestPeerOptions options;
    options.port = hub.Port();
    options.tls = Tls(deviceCert);
    ScTestPeer peer(options);
    ASSERT_TRUE(peer.Connect()) << peer.Error();
    EXPECT_EQ(peer.ResponseHeader("sec-websocket-protocol"), "hub.bsc.bacnet.org");
    // 1 + 799 + 800 = 1600, the whole of the message, so the hub has to join three fragments
    // before its payload compares equal. One octet fits the short length field of a WebSocket
    // frame; from 126 octets on, as in the other two, the 16-bit length is used.
    ASSERT_TRUE(peer.SendFragmented(big, {1, 799, 800}));
    const auto echoed = peer.Receive();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->opcode, WsOpcode::Binary);
    EXPECT_EQ(echoed->payload, big);
    EXPECT_TRUE(peer.WaitForClose());
    EXPECT_EQ(peer.CloseCode(), 1001);
    EXPECT_EQ(peer.CloseReason(), "going");
    // The thread has to be finished before the hub's request header is read below, or both threads
    // would use the hub at once.
    remote.join();
    EXPECT_EQ(hub.RequestHeader("Sec-WebSocket-Protocol"), "hub.bsc.bacnet.org");
}

TEST_F(PeerAndHub, PeerFromAnotherCaIsRefused) {
    const auto& strangerCa = pki.MakeRoot("stranger-ca");
    const auto& stranger = pki.MakeLeaf("stranger", strangerCa);
    ScTestHubServerOptions serverOptions;
    serverOptions.tls = Tls(hubCert);
    serverOptions.tls.requirePeerCert = true;
    ScTestHubServer hub(serverOptions);
    std::thread remote([&] { EXPECT_FALSE(hub.Accept()); });

    ScTestPeerOptions options;
    options.port = hub.Port();
    options.tls = Tls(stranger);
    // The stranger trusts the hub's root, so its own check of the hub's certificate can pass and
    // the refusal comes from the hub's check of the stranger.
    options.tls.caFile = root.certPath.string();
    ScTestPeer peer(options);
    EXPECT_FALSE(peer.Connect());
    remote.join();
}

TEST(BvlcScTestMessages, ConnectRequestLayoutWithDataOption) {
    const BvlcSc::Vmac vmac{1, 2, 3, 4, 5, 6};
    BvlcSc::Uuid uuid{};
    uuid[15] = 0xEE;
    BvlcSc::Addressing addressing;
    addressing.dataOptions.push_back({31, false, std::vector<std::uint8_t>{9, 9, 9}});
    const auto message = BvlcSc::ConnectRequest(vmac, uuid, 0x1234, addressing);
    // The option's marker 0x3F is type 31 (0x1F) plus 0x20 for "has data"; the must-understand bit
    // is clear and no further option follows. Then come the length 3, the three data octets and
    // the VMAC, which opens the payload.
    const std::vector<std::uint8_t> head{0x06, 0x01, 0x12, 0x34, 0x3F, 0x00, 0x03, 9, 9, 9, 1, 2, 3, 4, 5, 6};
    // The head is followed by the 16 octets of the UUID and two 16-bit lengths, which are only
    // counted here. The total is 16 + 16 + 4 = 36 octets, and the UUID's last octet is at index
    // 31.
    ASSERT_EQ(message.size(), head.size() + 16 + 4);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), message.begin()));
    EXPECT_EQ(message[head.size() + 15], 0xEE);
}

TEST(BvlcScTestMessages, ParseReadsTheHeaderOptionsBack) {
    BvlcSc::Addressing addressing = BvlcSc::WithHello();
    // WithHello has already put one destination option in, seen below as "2 1", so this one comes
    // second and the order is checked too.
    addressing.destinationOptions.push_back({BvlcSc::kProprietaryOption, true, std::nullopt});
    addressing.dataOptions.push_back({BvlcSc::kSecurePathOption, false, std::vector<std::uint8_t>{1, 2}});
    const auto parsed = BvlcSc::Parse(BvlcSc::EncapsulatedNpdu(std::vector<std::uint8_t>{0x01, 0x00}, 3, addressing));
    ASSERT_TRUE(parsed);
    const auto shown = [](const std::vector<BvlcSc::HeaderOption>& options) {
        std::vector<std::string> texts;
        for (const auto& option : options) {
            // The text is the type, then MU if the option must be understood, then the length of
            // its data. An option without data shows no length, which keeps it apart from one with
            // empty data, shown as 0.
            texts.push_back(std::to_string(option.type) + (option.mustUnderstand ? " MU" : "") +
                            (option.data ? " " + std::to_string(option.data->size()) : ""));
        }
        return texts;
    };
    EXPECT_EQ(shown(parsed->destinationOptions), (std::vector<std::string>{"2 1", "31 MU"}));
    EXPECT_EQ(shown(parsed->dataOptions), std::vector<std::string>{"1 2"});
    EXPECT_EQ(parsed->payload, (std::vector<std::uint8_t>{0x01, 0x00}));
    // An option whose data runs past the end is no whole message.
    EXPECT_FALSE(BvlcSc::Parse(std::vector<std::uint8_t>{0x0A, 0x02, 0x00, 0x01, 0x3F, 0x00, 0x05, 0x01}));
}

TEST(ScMessageShape, EachPathHasItsAddressing) {
    using BvlcSc::SendPath;
    const BvlcSc::Vmac peer{1, 2, 3, 4, 5, 6};
    const BvlcSc::Vmac broadcast{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const std::vector<std::uint8_t> npdu{0x01, 0x00, 0x10, 0x08};
    struct Case {
        const char* name;
        BvlcSc::Addressing addressing;
        SendPath path;
        bool right;
    };
    // In each addressing the first VMAC is the originating one and the second the destination.
    // Towards a peer of the hub function the originating address is required and a destination may
    // only be the broadcast; towards a remote hub the destination is required and an originating
    // address is a fault.
    const Case cases[] = {
        {"to a peer: originating only", {peer, std::nullopt, {}, {}}, SendPath::kToHubFunctionPeer, true},
        {"to a peer: broadcast destination", {peer, broadcast, {}, {}}, SendPath::kToHubFunctionPeer, true},
        {"to a peer: unicast destination", {peer, peer, {}, {}}, SendPath::kToHubFunctionPeer, false},
        {"to a peer: no originating", {std::nullopt, std::nullopt, {}, {}}, SendPath::kToHubFunctionPeer, false},
        {"to a hub: destination only", {std::nullopt, peer, {}, {}}, SendPath::kToRemoteHub, true},
        {"to a hub: originating too", {peer, peer, {}, {}}, SendPath::kToRemoteHub, false},
        {"to a hub: no destination", {std::nullopt, std::nullopt, {}, {}}, SendPath::kToRemoteHub, false},
    };
    for (const Case& c : cases) {
        const auto message = BvlcSc::EncapsulatedNpdu(npdu, 7, c.addressing);
        // No value means no fault, hence the negation.
        EXPECT_EQ(!BvlcSc::MessageShapeFault(message, c.path).has_value(), c.right) << c.name;
    }
    // Unlike the NPDU above, a heartbeat ack is right without any address, and giving it an
    // originating one is the fault.
    const auto heartbeatAck = BvlcSc::Message(BvlcSc::kHeartbeatAck, 7, {});
    EXPECT_FALSE(BvlcSc::MessageShapeFault(heartbeatAck, SendPath::kToHubFunctionPeer).has_value());
    const auto addressedAck = BvlcSc::Message(BvlcSc::kHeartbeatAck, 7, {}, {peer, std::nullopt, {}, {}});
    EXPECT_TRUE(BvlcSc::MessageShapeFault(addressedAck, SendPath::kToRemoteHub).has_value());
    // One octet cannot hold even the fixed four-octet header, and has to come back as a fault.
    EXPECT_TRUE(BvlcSc::MessageShapeFault(std::vector<std::uint8_t>{0x01}, SendPath::kToRemoteHub).has_value());
}

}  // namespace
}  // namespace ZyrTest

/*
 * Makes and checks throw-away P-256 keys and certificates for the trade simulator's TLS tests.
 * GenerateTestPki creates two self-signed CAs and three leaves under the main CA: server, client,
 * and one whose alternative names do not cover loopback. It adds a server leaf under the unrelated
 * CA, writes each certificate as PEM and each key as PKCS#8, and encrypts only the client key with
 * the password. TestPkiServesEveryMoment reads back the main CA, server and client files, and
 * accepts them only when each covers EveryMoment's span, verifies against the CA and matches its
 * key. TestPkiPaths fixes the file names both use.
 */
#include "test_pki.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// One overload per OpenSSL type lets the three unique_ptr aliases free each object with its own
// free call.
struct Deleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(X509* x) const { X509_free(x); }
  void operator()(ASN1_TIME* t) const { ASN1_TIME_free(t); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter>;
using Cert = std::unique_ptr<X509, Deleter>;
using Time = std::unique_ptr<ASN1_TIME, Deleter>;

// Returns an empty Key when generation fails; the callers check for it.
Key NewKey() { return Key(EVP_EC_gen("P-256")); }

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The context names issuer and subject, so extensions that refer to either can be resolved.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) return false;
  const bool ok = X509_add_ext(cert, ext, -1) == 1;
  // Freed whether or not it was added; X509_add_ext adds a copy.
  X509_EXTENSION_free(ext);
  return ok;
}

// A certificate for key, signed by issuerKey (self-signed when issuer is null).
Cert MakeCert(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool ca,
              long serial, const STestPkiValidity& validity,
              const char* altNames = "IP:127.0.0.1,DNS:localhost") {
  Cert cert(X509_new());
  if (!cert) return nullptr;
  // Version value 2 is X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
  if (!ASN1_TIME_set(X509_getm_notBefore(cert.get()), validity.from) ||
      !ASN1_TIME_set(X509_getm_notAfter(cert.get()), validity.to))
    return nullptr;
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
  // With no issuer the certificate is its own signer, so a CA's issuer name equals its subject.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  bool ok = true;
  if (ca) {
    ok = AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE") &&
         AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    // Leaves carry CA:FALSE and the alternative names, which are the names a client checks against
    // the host it connects to.
    ok = AddExtension(cert.get(), signer, NID_basic_constraints, "CA:FALSE") &&
         AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  }
  if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0) return nullptr;
  return cert;
}

bool WriteCert(const std::string& path, X509* cert) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = PEM_write_X509(f, cert) == 1;
  // fclose is checked as well, so a failed final flush also fails the write.
  return std::fclose(f) == 0 && ok;
}

bool WriteKey(const std::string& path, EVP_PKEY* key, const std::string& password) {
  // The owner's alone from its creation: a reader that opened it while it
  // was wider would keep reading what is written later.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // O_CREAT leaves an existing file's old mode in place, so fchmod sets 0600 before anything is
  // written.
  FILE* f = ::fchmod(fd, 0600) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    ::close(fd);
    return false;
  }
  // An empty password writes the key unencrypted; any other is used with AES-256-CBC.
  const EVP_CIPHER* cipher = password.empty() ? nullptr : EVP_aes_256_cbc();
  const bool ok =
      PEM_write_PKCS8PrivateKey(f, key, cipher, password.empty() ? nullptr : password.data(),
                                static_cast<int>(password.size()), nullptr, nullptr) == 1;
  return std::fclose(f) == 0 && ok;
}

Cert ReadCert(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  Cert cert(PEM_read_X509(f, nullptr, nullptr, nullptr));
  std::fclose(f);
  return cert;
}

Key ReadKey(const std::string& path, const std::string& password) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  // Without a callback the last argument is the password.
  Key key(PEM_read_PrivateKey(f, nullptr, nullptr, const_cast<char*>(password.c_str())));
  std::fclose(f);
  return key;
}

// Valid over the whole span, and signed by the CA's key.
bool ServesSpan(X509* cert, X509* ca, const STestPkiValidity& span) {
  // ASN1_TIME_set with a null target allocates a new time, which Time frees; a failed allocation
  // fails the check.
  const Time from(ASN1_TIME_set(nullptr, span.from)), to(ASN1_TIME_set(nullptr, span.to));
  // Valid from no later than the span's start until no earlier than its end, and signed by the
  // CA's key; the CA is checked against itself.
  return from && to && ASN1_TIME_compare(X509_get0_notBefore(cert), from.get()) <= 0 &&
         ASN1_TIME_compare(X509_get0_notAfter(cert), to.get()) >= 0 &&
         X509_verify(cert, X509_get0_pubkey(ca)) == 1;
}

}  // namespace

// Certificates made over this span are accepted on any clock date between these two moments.
STestPkiValidity EveryMoment() {
  STestPkiValidity span;
  span.from = 0;             // 1970-01-01 00:00:00
  span.to = 253402300799LL;  // 9999-12-31 23:59:59
  return span;
}

bool TestPkiServesEveryMoment(const STestPki& pki) {
  const Cert ca = ReadCert(pki.caCert), server = ReadCert(pki.serverCert),
             client = ReadCert(pki.clientCert);
  // The server key is read without a password, matching how GenerateTestPki writes it.
  const Key serverKey = ReadKey(pki.serverKey, ""),
            clientKey = ReadKey(pki.clientKey, pki.keyPassword);
  const STestPkiValidity span = EveryMoment();
  // Every file must load; a missing file, bad PEM or wrong client key password fails the whole
  // check.
  return ca && server && client && serverKey && clientKey && ServesSpan(ca.get(), ca.get(), span) &&
         ServesSpan(server.get(), ca.get(), span) && ServesSpan(client.get(), ca.get(), span) &&
         X509_check_private_key(server.get(), serverKey.get()) == 1 &&
         X509_check_private_key(client.get(), clientKey.get()) == 1;
}

// Only builds paths and touches no file.
STestPki TestPkiPaths(const std::string& dir, const std::string& keyPassword) {
  STestPki p;
  p.dir = dir;
  p.caCert = dir + "/ca.pem";
  p.serverCert = dir + "/server.pem";
  p.serverKey = dir + "/server.key";
  p.clientCert = dir + "/client.pem";
  p.clientKey = dir + "/client.key";
  p.keyPassword = keyPassword;
  p.otherCaCert = dir + "/other-ca.pem";
  p.otherServerCert = dir + "/other-server.pem";
  p.otherServerKey = dir + "/other-server.key";
  p.otherHostCert = dir + "/other-host.pem";
  p.otherHostKey = dir + "/other-host.key";
  return p;
}

bool GenerateTestPki(const std::string& dir, const std::string& keyPassword, STestPki* out,
                     const STestPkiValidity& validity) {
  ::mkdir(dir.c_str(), 0700);
  STestPki p = TestPkiPaths(dir, keyPassword);
  Key caKey = NewKey(), serverKey = NewKey(), clientKey = NewKey(), otherCaKey = NewKey(),
      otherServerKey = NewKey(), otherHostKey = NewKey();
  if (!caKey || !serverKey || !clientKey || !otherCaKey || !otherServerKey || !otherHostKey)
    return false;
  const STestPkiValidity& v = validity;
  Cert ca = MakeCert(caKey.get(), "Test Trade CA", nullptr, caKey.get(), true, 1, v);
  Cert otherCa = MakeCert(otherCaKey.get(), "Unrelated CA", nullptr, otherCaKey.get(), true, 1, v);
  if (!ca || !otherCa) return false;
  Cert server = MakeCert(serverKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, 2, v);
  Cert client = MakeCert(clientKey.get(), "trade client", ca.get(), caKey.get(), false, 3, v);
  // Serial 2 again, but under the unrelated CA.
  Cert otherServer =
      MakeCert(otherServerKey.get(), "127.0.0.1", otherCa.get(), otherCaKey.get(), false, 2, v);
  // The common name says 127.0.0.1 on purpose: only the alternative names
  // count, so this one must still be refused for 127.0.0.1.
  Cert otherHost = MakeCert(otherHostKey.get(), "127.0.0.1", ca.get(), caKey.get(), false, 4, v,
                            "IP:10.9.8.7,DNS:trade.invalid");
  if (!server || !client || !otherServer || !otherHost) return false;
  // The && chain stops at the first failed write, leaving the files written before it in place.
  const bool ok =
      WriteCert(p.caCert, ca.get()) && WriteCert(p.serverCert, server.get()) &&
      WriteKey(p.serverKey, serverKey.get(), "") && WriteCert(p.clientCert, client.get()) &&
      WriteKey(p.clientKey, clientKey.get(), keyPassword) &&
      WriteCert(p.otherCaCert, otherCa.get()) && WriteCert(p.otherServerCert, otherServer.get()) &&
      WriteKey(p.otherServerKey, otherServerKey.get(), "") &&
      WriteCert(p.otherHostCert, otherHost.get()) &&
      WriteKey(p.otherHostKey, otherHostKey.get(), "");
  // out is filled only on success and may be null.
  if (ok && out) *out = p;
  return ok;
}

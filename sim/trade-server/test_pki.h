// Throw-away certificates for the trade simulator and the tests: a CA, a
// server certificate for 127.0.0.1 / localhost, a client certificate with
// a password-protected key, a second, unrelated CA with its own server
// certificate, and a certificate of the right CA for another host (servers
// the client must refuse). Generated on the fly;
// nothing secret is ever committed.
// They are valid at every moment a run's clock can stand at: the run
// command moves the simulators' and the program's clocks to the market's
// day, which may lie years before or after the day they were made, and
// keeps them in the build from run to run.
#pragma once
#include <ctime>
#include <string>

struct STestPki {
  std::string dir;
  std::string caCert;      // ca.pem
  std::string serverCert;  // server.pem
  std::string serverKey;   // server.key (unencrypted)
  std::string clientCert;  // client.pem
  std::string clientKey;   // client.key (encrypted with keyPassword)
  std::string keyPassword;
  std::string otherCaCert;      // other-ca.pem
  std::string otherServerCert;  // other-server.pem, issued by the other CA
  std::string otherServerKey;   // other-server.key
  // Issued by the right CA but for another host (10.9.8.7, trade.invalid).
  std::string otherHostCert;  // other-host.pem
  std::string otherHostKey;   // other-host.key
};

// When certificates are valid (seconds since the epoch, UTC).
struct STestPkiValidity {
  std::time_t from = 0;
  std::time_t to = 0;
};
// Every moment a clock can show: the start of 1970 to the end of 9999,
// the value that says a certificate has no end.
STestPkiValidity EveryMoment();

// Writes the files into dir (created when missing), valid over the span
// given; false on failure.
bool GenerateTestPki(const std::string& dir, const std::string& keyPassword, STestPki* out,
                     const STestPkiValidity& validity = EveryMoment());
// Whether the folder's CA, server and client certificates can be read, are
// valid at every moment, and go with the CA and with their keys (the
// client's opened with its password): what a folder kept from an earlier
// run must be to serve this one.
bool TestPkiServesEveryMoment(const STestPki& pki);
// The file names in dir, without generating anything.
STestPki TestPkiPaths(const std::string& dir, const std::string& keyPassword);

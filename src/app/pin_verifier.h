// The web panel's PIN as the panel keeps it: never the PIN itself, but a
// salted, stretched digest (PBKDF2 with HMAC-SHA-256) that tells whether a
// PIN a page sends is the one chosen. Text of the form
//   pbkdf2-sha256$ITERATIONS$SALT$DIGEST      (salt and digest in base64)
#pragma once

#include <QByteArray>
#include <QString>
#include <string_view>

inline constexpr int kPinIterations = 100'000;

// PBKDF2 (RFC 8018) with HMAC-SHA-256, one 32-byte block.
QByteArray Pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations);

// A verifier for the PIN, with a fresh random salt.
QString MakePinVerifier(std::string_view pin);

// Whether the PIN is the one the verifier was made from; false for a
// verifier that is not one (a hand-edited setting), whatever the PIN.
bool PinMatches(const QString& verifier, std::string_view pin);

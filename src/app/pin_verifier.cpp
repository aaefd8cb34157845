/*
 * Turns a PIN into a salted text that can be stored in its place, and checks a typed PIN against
 * such a text. MakePinVerifier joins the scheme, round count, new random salt and digest with "$".
 * PinMatches takes the count and salt back out, derives a digest from the typed PIN in the same
 * way and compares the two.
 */
#include "pin_verifier.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QStringList>

#include "web/same_secret.h"

namespace {

constexpr char kScheme[] = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;
// Bounds a hand-edited setting's cost: each PIN tried runs this many rounds.
constexpr int kMaxIterations = 1'000'000;

QByteArrayView Bytes(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

std::string_view View(const QByteArray& bytes) {
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

QByteArray Pbkdf2Sha256(QByteArrayView password, QByteArrayView salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password.toByteArray());
    // The first block only: its index, 1, big-endian after the salt.
    mac.addData(salt.data(), salt.size());
    // The length is given because the literal starts with zero bytes, where a string length would
    // stop.
    mac.addData("\0\0\0\1", 4);
    QByteArray u = mac.result();
    QByteArray block = u;
    // Starts at 1 because the first round is done above: 3 iterations give u1 ^ u2 ^ u3, and 1
    // gives u1 alone.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype b = 0; b < block.size(); ++b) block[b] = static_cast<char>(block[b] ^ u[b]);
    }
    return block;
}

QString MakePinVerifier(std::string_view pin) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Fills whole 32-bit words, 16 / 4 = 4 of them, so the salt size must stay a multiple of four
    // or its tail is left uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          kSaltBytes / sizeof(quint32));
    const QByteArray digest = Pbkdf2Sha256(Bytes(pin), salt, kPinIterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(kPinIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(digest.toBase64()));
}

bool PinMatches(const QString& verifier, std::string_view pin) {
    // Base64 has no "$", so a well-formed verifier splits into exactly four parts.
    const QStringList parts = verifier.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
    bool number = false;
    const int iterations = parts[1].toInt(&number);
    if (!number || iterations < 1 || iterations > kMaxIterations) return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const auto digest = QByteArray::fromBase64Encoding(parts[3].toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // One SHA-256 block is 32 bytes, so a digest of another length cannot match.
    if (!salt || !digest || salt.decoded.isEmpty() || digest.decoded.size() != 32) return false;
    return web::SameSecret(View(Pbkdf2Sha256(Bytes(pin), salt.decoded, iterations)),
                           View(digest.decoded));
}

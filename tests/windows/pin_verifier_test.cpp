// The web panel's PIN is kept as a salted PBKDF2 digest, never as itself.
#include "pin_verifier.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <vector>

namespace {

// One iteration yields the first HMAC block unchanged, two are the least that combine blocks, and
// 4096 repeat that step many times. The last row changes the password alone.
TEST(PinVerifier, Pbkdf2MatchesPublishedVectors) {
    struct Case {
        const char* password;
        const char* salt;
        int iterations;
        const char* digest;
    };
    for (const Case& c : {
             Case{"password", "salt", 1,
                  "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
             Case{"password", "salt", 2,
                  "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
             Case{"password", "salt", 4096,
                  "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
             Case{"passwd", "salt", 1,
                  "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
         }) {
        // toHex writes lower-case digits, so the expected digests have to be lower case too.
        EXPECT_EQ(Pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(), c.digest)
            << c.password << " " << c.iterations;
    }
}

TEST(PinVerifier, TellsTheChosenPinFromAnyOtherAndHoldsNoPin) {
    const QString verifier = MakePinVerifier("4711");
    EXPECT_TRUE(verifier.startsWith("pbkdf2-sha256$100000$")) << verifier.toStdString();
    EXPECT_FALSE(verifier.contains("4711"));
    EXPECT_TRUE(PinMatches(verifier, "4711"));
    // The near misses are an empty entry, a changed last digit, an extra digit and a trailing
    // blank: the entry must match whole, with neither trimming nor comparison by prefix.
    for (const char* other : {"", "4712", "47110", "0000", "4711 "}) {
        EXPECT_FALSE(PinMatches(verifier, other)) << other;
    }
    EXPECT_NE(MakePinVerifier("4711"), verifier) << "a fresh salt each time";
}

TEST(PinVerifier, AVerifierThatIsNoneMatchesNothing) {
    const QString good = MakePinVerifier("1234");
    // A verifier has four fields parted by $: the scheme, the iteration count and two more. Most
    // bad strings below spoil one field and take the others from a good verifier, so that the
    // refusal can be put down to that field. The last appends a fifth field to an otherwise good
    // one.
    const QStringList parts = good.split('$');
    for (const QString& bad : std::vector<QString>{
             QString(),
             QString("1234"),
             QString("sha1$100000$%1$%2").arg(parts[2], parts[3]),
             QString("pbkdf2-sha256$0$%1$%2").arg(parts[2], parts[3]),
             QString("pbkdf2-sha256$99999999$%1$%2").arg(parts[2], parts[3]),
             QString("pbkdf2-sha256$100000$!!$%1").arg(parts[3]),
             QString("pbkdf2-sha256$100000$%1$%2").arg(parts[2], parts[3].left(8)),
             good + "$x",
         }) {
        EXPECT_FALSE(PinMatches(bad, "1234")) << bad.toStdString();
    }
}

}  // namespace

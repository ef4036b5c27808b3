// Reading the signing key from PEM, as the Windows build of `sign` does:
// PKCS#8 and SEC 1, P-256 only, with the public point stored alongside.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/crypto/p256.h"
#include "tests/platform/crypto/fixtures.h"
#include "tools/p256_private_key.h"
#include "tools/p256_signing.h"

namespace qirelo::tools {
namespace {

namespace fixtures = platform::crypto::fixtures;

TEST(P256PrivateKey, ThePkcs8TestKeyHoldsThePublicKeysPoint) {
    const P256PrivateKey key = p256_private_key_from_pem(fixtures::kTestPrivateKey);
    const platform::crypto::P256PublicKey public_key =
        platform::crypto::p256_public_key_from_pem(fixtures::kTestPublicKey);
    EXPECT_EQ(key.x, public_key.x);
    EXPECT_EQ(key.y, public_key.y);
    EXPECT_NE(key.d, decltype(key.d){});
}

TEST(P256PrivateKey, OtherPemBlocksAreRefused) {
    EXPECT_THROW(p256_private_key_from_pem(fixtures::kTestPublicKey), SigningError);
    EXPECT_THROW(p256_private_key_from_pem(""), SigningError);
    EXPECT_THROW(p256_private_key_from_pem("-----BEGIN PRIVATE KEY-----\nMIGH\n"
                                           "-----END PRIVATE KEY-----\n"),
                 SigningError);
    std::string encrypted(fixtures::kTestPrivateKey);
    encrypted.replace(encrypted.find("BEGIN "), 6, "BEGIN ENCRYPTED ");
    EXPECT_THROW(p256_private_key_from_pem(encrypted), SigningError);
}

#ifndef _WIN32

class OpenSslKeys : public ::testing::Test {
protected:
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("qirelo_key_test_" + std::to_string(std::random_device{}()));
    OpenSslKeys() { std::filesystem::create_directories(folder); }
    ~OpenSslKeys() override { std::filesystem::remove_all(folder); }

    // The PEM that `openssl ARGUMENTS -out FILE` writes.
    std::string openssl_pem(const std::string& arguments) const {
        const std::string out = (folder / "key.pem").string();
        EXPECT_EQ(std::system(("openssl " + arguments + " -out " + out + " 2>/dev/null").c_str()),
                  0);
        std::ifstream in(out);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(OpenSslKeys, Sec1KeysAreReadLikePkcs8Ones) {
    const std::string test_key =
        (std::filesystem::path(PROJECT_SOURCE) / "tests" / "keys" / "update_test_private.pem")
            .string();
    const std::string sec1 = openssl_pem("ec -in " + test_key);
    ASSERT_NE(sec1.find("BEGIN EC PRIVATE KEY"), std::string::npos);
    const P256PrivateKey from_sec1 = p256_private_key_from_pem(sec1);
    const P256PrivateKey from_pkcs8 = p256_private_key_from_pem(fixtures::kTestPrivateKey);
    EXPECT_EQ(from_sec1.d, from_pkcs8.d);
    EXPECT_EQ(from_sec1.x, from_pkcs8.x);
}

TEST_F(OpenSslKeys, OtherCurvesAndKeysWithoutTheirPointAreRefused) {
    EXPECT_THROW(p256_private_key_from_pem(openssl_pem("genpkey -algorithm EC -pkeyopt "
                                                       "ec_paramgen_curve:P-384")),
                 SigningError);
    EXPECT_THROW(p256_private_key_from_pem(openssl_pem("genpkey -algorithm RSA -pkeyopt "
                                                       "rsa_keygen_bits:1024")),
                 SigningError);
    const std::string test_key =
        (std::filesystem::path(PROJECT_SOURCE) / "tests" / "keys" / "update_test_private.pem")
            .string();
    try {
        p256_private_key_from_pem(openssl_pem("ec -no_public -in " + test_key));
        ADD_FAILURE() << "a key without its point was taken";
    } catch (const SigningError& error) {
        EXPECT_NE(std::string(error.what()).find("without its public key"), std::string::npos)
            << error.what();
    }
}

#endif

} // namespace
} // namespace qirelo::tools

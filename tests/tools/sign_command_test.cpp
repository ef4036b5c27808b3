// qirelo-tool keygen, sign and verify, run in-process; natively also against
// the openssl command line, which must read and write the same files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "platform/crypto/signature_check.h"
#include "tests/platform/crypto/fixtures.h"
#include "tests/tools/tool_run.h"

namespace qirelo::tools {
namespace {

namespace fs = std::filesystem;
namespace fixtures = platform::crypto::fixtures;
using testing::tool;
using testing::ToolRun;

class SigningCommands : public ::testing::Test {
protected:
    fs::path folder =
        fs::temp_directory_path() / ("qirelo_sign_test_" + std::to_string(std::random_device{}()));

    SigningCommands() { fs::create_directories(folder); }
    ~SigningCommands() override { fs::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::string write(const std::string& name, std::string_view bytes) const {
        std::ofstream(folder / name, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path(name);
    }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SigningCommands, VerifySaysGoodOrBadPerFileAsTheClientChecks) {
    const std::string key = write("public.pem", fixtures::kTestPublicKey);
    const std::string good = write("payload.bin", fixtures::kPayload);
    write("payload.bin.sig", fixtures::kPayloadSig);
    const std::string other = write("other.bin", fixtures::kPayload);
    write("other.bin.sig", fixtures::kPayloadOtherSig);
    const std::string unsigned_file = write("unsigned.bin", fixtures::kPayload);

    ToolRun run = tool({"verify", "--key", key, good});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "good " + good + "\n");

    run = tool({"verify", "--key", key, good, other, unsigned_file});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_EQ(run.out, "good " + good + "\nBAD " + other + "\nBAD " + unsigned_file + "\n");
}

TEST_F(SigningCommands, UsageErrorsAndUnusableKeys) {
    EXPECT_EQ(tool({"verify", path("x")}).status, kExitUsage);
    EXPECT_EQ(tool({"verify", "--key"}).status, kExitUsage);
    EXPECT_EQ(tool({"sign", "--key", path("k.pem")}).status, kExitUsage);
    EXPECT_EQ(tool({"sign", "--bogus", path("x")}).status, kExitUsage);
    EXPECT_EQ(tool({"keygen", path("only.pem")}).status, kExitUsage);

    const ToolRun missing = tool({"verify", "--key", path("missing.pem"), path("x")});
    EXPECT_EQ(missing.status, kExitFailed);
    EXPECT_NE(missing.err.find("missing.pem"), std::string::npos) << missing.err;
    const std::string private_as_public = write("private.pem", "-----BEGIN PRIVATE KEY-----\n");
    EXPECT_EQ(tool({"verify", "--key", private_as_public, path("x")}).status, kExitFailed);
}

#ifdef _WIN32

TEST_F(SigningCommands, WindowsSignsThroughCngButMakesNoKeys) {
    const ToolRun keygen = tool({"keygen", path("private.pem"), path("public.pem")});
    EXPECT_EQ(keygen.status, kExitFailed);
    EXPECT_NE(keygen.err.find("Linux build"), std::string::npos) << keygen.err;
    EXPECT_FALSE(fs::exists(folder / "private.pem"));

    const std::string key = write("private.pem", fixtures::kTestPrivateKey);
    const std::string file = write("Qirelo.exe", fixtures::kPayload);
    const ToolRun run = tool({"sign", "--key", key, file});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::string signature = read(file + ".sig");
    EXPECT_EQ(signature[0], 0x30);
    EXPECT_TRUE(platform::crypto::SignatureCheck(fixtures::kTestPublicKey)
                    .verifies(file, fs::path(file + ".sig")));
    EXPECT_FALSE(platform::crypto::SignatureCheck(fixtures::kOtherPublicKey)
                     .verifies(file, fs::path(file + ".sig")));

    const ToolRun public_as_key =
        tool({"sign", "--key", write("public.pem", fixtures::kTestPublicKey), file});
    EXPECT_EQ(public_as_key.status, kExitFailed);
    EXPECT_EQ(read(file + ".sig"), signature); // the old signature stays
}

#else

// The openssl command line, quietly; its exit status.
int openssl(const std::string& arguments) {
    return std::system(("openssl " + arguments + " >/dev/null 2>&1").c_str());
}

TEST_F(SigningCommands, KeygenWritesTheFilesOpenSslWrites) {
    const std::string private_key = path("private.pem");
    const std::string public_key = path("public.pem");
    const ToolRun run = tool({"keygen", private_key, public_key});
    ASSERT_EQ(run.status, kExitOk) << run.err;

    EXPECT_TRUE(read(private_key).starts_with("-----BEGIN PRIVATE KEY-----\n"));
    EXPECT_EQ((fs::status(private_key).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);
    // OpenSSL reads our private key and derives exactly our public key file.
    ASSERT_EQ(openssl("pkey -in " + private_key + " -pubout -out " + path("derived.pem")), 0);
    EXPECT_EQ(read(path("derived.pem")), read(public_key));
    EXPECT_EQ(openssl("pkey -in " + private_key + " -check -noout"), 0);
    // And the client takes the public key.
    EXPECT_TRUE(platform::crypto::SignatureCheck(read(public_key)).has_key());
}

TEST_F(SigningCommands, KeygenNeverOverwritesAKey) {
    const std::string kept = write("private.pem", "an older key");
    const ToolRun run = tool({"keygen", kept, path("public.pem")});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_NE(run.err.find("already exists"), std::string::npos) << run.err;
    EXPECT_EQ(read(kept), "an older key");
    EXPECT_FALSE(fs::exists(folder / "public.pem"));
}

TEST_F(SigningCommands, KeygenLeavesNoHalfPair) {
    const ToolRun run = tool({"keygen", path("private.pem"), path("missing/public.pem")});
    EXPECT_EQ(run.status, kExitFailed);
    EXPECT_NE(run.err.find("cannot be created"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder / "private.pem"));
}

TEST_F(SigningCommands, OurSignaturesAndOpenSslsAreInterchangeable) {
    const std::string private_key = path("private.pem");
    const std::string public_key = path("public.pem");
    ASSERT_EQ(tool({"keygen", private_key, public_key}).status, kExitOk);
    const std::string file = write("Qirelo.exe", fixtures::kPayload);
    const platform::crypto::SignatureCheck check(read(public_key));

    // Ours: openssl verifies it, and so does the client's check.
    const ToolRun run = tool({"sign", "--key", private_key, file});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "signed " + file + " -> " + file + ".sig\n");
    EXPECT_EQ(
        openssl("dgst -sha256 -verify " + public_key + " -signature " + file + ".sig " + file), 0);
    EXPECT_TRUE(check.verifies(file, fs::path(file + ".sig")));

    // openssl's, by a key openssl made: the client's check and verify accept it.
    ASSERT_EQ(openssl("genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out " +
                      path("openssl_private.pem")),
              0);
    ASSERT_EQ(openssl("pkey -in " + path("openssl_private.pem") + " -pubout -out " +
                      path("openssl_public.pem")),
              0);
    ASSERT_EQ(openssl("dgst -sha256 -sign " + path("openssl_private.pem") + " -out " + file +
                      ".sig " + file),
              0);
    EXPECT_TRUE(platform::crypto::SignatureCheck(read(path("openssl_public.pem")))
                    .verifies(file, fs::path(file + ".sig")));
    EXPECT_FALSE(check.verifies(file, fs::path(file + ".sig"))); // not our key's
    EXPECT_EQ(tool({"verify", "--key", path("openssl_public.pem"), file}).status, kExitOk);

    // Our sign with openssl's key: the same verifies again.
    ASSERT_EQ(tool({"sign", "--key", path("openssl_private.pem"), file}).status, kExitOk);
    EXPECT_EQ(openssl("dgst -sha256 -verify " + path("openssl_public.pem") + " -signature " + file +
                      ".sig " + file),
              0);
}

TEST_F(SigningCommands, SignRefusesKeysItCannotUseAndKeepsTheOldSignature) {
    const std::string file = write("Qirelo.exe", fixtures::kPayload);
    const std::string old_signature = write("Qirelo.exe.sig", "old");
    ASSERT_EQ(
        openssl("genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:1024 -out " + path("rsa.pem")), 0);
    ASSERT_EQ(
        openssl("genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 -out " + path("p384.pem")),
        0);
    for (const std::string key : {"rsa.pem", "p384.pem"}) {
        const ToolRun run = tool({"sign", "--key", path(key), file});
        EXPECT_EQ(run.status, kExitFailed) << key;
        EXPECT_NE(run.err.find("not a P-256 key"), std::string::npos) << run.err;
    }
    EXPECT_EQ(tool({"sign", "--key", path("missing.pem"), file}).status, kExitFailed);
    EXPECT_EQ(tool({"sign", "--key", write("public.pem", fixtures::kTestPublicKey), file}).status,
              kExitFailed);
    EXPECT_EQ(read(old_signature), "old");

    ASSERT_EQ(tool({"keygen", path("private.pem"), path("p256_public.pem")}).status, kExitOk);
    const ToolRun missing_file = tool({"sign", "--key", path("private.pem"), path("none.exe")});
    EXPECT_EQ(missing_file.status, kExitFailed);
    EXPECT_FALSE(fs::exists(folder / "none.exe.sig"));
}

#endif

} // namespace
} // namespace qirelo::tools

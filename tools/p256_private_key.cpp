#include "tools/p256_private_key.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/crypto/der.h"
#include "platform/crypto/pem.h"
#include "tools/p256_signing.h"

namespace qirelo::tools {
namespace {

using platform::crypto::Bytes;
using platform::crypto::DerError;
using platform::crypto::DerReader;
using platform::crypto::kP256FieldBytes;
namespace der_tag = platform::crypto::der_tag;

constexpr std::uint8_t kEcPublicKeyOid[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x02, 0x01};
constexpr std::uint8_t kPrime256v1Oid[] = {0x2A, 0x86, 0x48, 0xCE, 0x3D, 0x03, 0x01, 0x07};
constexpr std::uint8_t kParametersTag = 0xA0; // [0], the curve
constexpr std::uint8_t kPublicKeyTag = 0xA1;  // [1], the public point

bool equal(Bytes a, Bytes b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

void expect_version(DerReader& reader, std::uint8_t version) {
    const Bytes value = reader.read(der_tag::kInteger);
    if (value.size() != 1 || value[0] != version) {
        throw DerError("unknown key version");
    }
}

void expect_p256(Bytes oid) {
    if (!equal(oid, kPrime256v1Oid)) {
        throw SigningError("not a P-256 key");
    }
}

// ECPrivateKey (SEC 1): version 1, the scalar, the curve (optional), the
// public point.
P256PrivateKey read_ec_private_key(Bytes der) {
    DerReader outer(der);
    DerReader key(outer.read(der_tag::kSequence));
    outer.expect_end();
    expect_version(key, 1);
    const Bytes d = key.read(der_tag::kOctetString);
    if (d.size() != kP256FieldBytes) {
        throw SigningError("not a P-256 key");
    }
    if (key.next_is(kParametersTag)) {
        DerReader parameters(key.read(kParametersTag));
        expect_p256(parameters.read(der_tag::kObjectId));
    }
    if (!key.next_is(kPublicKeyTag)) {
        throw SigningError("the private key is stored without its public key");
    }
    DerReader public_key(key.read(kPublicKeyTag));
    const Bytes bits = public_key.read(der_tag::kBitString);
    if (bits.size() != 2 + 2 * kP256FieldBytes || bits[0] != 0 || bits[1] != 0x04) {
        throw SigningError("not a P-256 key");
    }
    P256PrivateKey result;
    std::copy(d.begin(), d.end(), result.d.begin());
    std::copy_n(bits.begin() + 2, kP256FieldBytes, result.x.begin());
    std::copy_n(bits.begin() + 2 + kP256FieldBytes, kP256FieldBytes, result.y.begin());
    return result;
}

// PrivateKeyInfo (PKCS#8): version 0, the algorithm and curve, the
// ECPrivateKey in an OCTET STRING.
P256PrivateKey read_pkcs8(Bytes der) {
    DerReader outer(der);
    DerReader info(outer.read(der_tag::kSequence));
    outer.expect_end();
    expect_version(info, 0);
    DerReader algorithm(info.read(der_tag::kSequence));
    if (!equal(algorithm.read(der_tag::kObjectId), kEcPublicKeyOid)) {
        throw SigningError("not a P-256 key");
    }
    expect_p256(algorithm.read(der_tag::kObjectId));
    return read_ec_private_key(info.read(der_tag::kOctetString));
}

} // namespace

P256PrivateKey p256_private_key_from_pem(std::string_view pem) {
    try {
        if (pem.find("-----BEGIN EC PRIVATE KEY-----") != std::string_view::npos) {
            return read_ec_private_key(platform::crypto::der_from_pem(pem, "EC PRIVATE KEY"));
        }
        return read_pkcs8(platform::crypto::der_from_pem(pem, "PRIVATE KEY"));
    } catch (const DerError& error) {
        throw SigningError(std::string("no PEM P-256 private key (") + error.what() + ")");
    }
}

} // namespace qirelo::tools

// qirelo-tool keygen: a P-256 key pair for signing updates.

#include <span>
#include <string>

#include "tools/command.h"
#include "tools/p256_signing.h"

namespace qirelo::tools {
namespace {

constexpr std::string_view kHelp =
    "usage: qirelo-tool keygen PRIVATE PUBLIC\n"
    "\n"
    "Makes a new P-256 key pair for signing updates and writes the private key\n"
    "to PRIVATE (unencrypted PKCS#8 PEM, \"-----BEGIN PRIVATE KEY-----\",\n"
    "readable by its owner only) and the public key to PUBLIC\n"
    "(SubjectPublicKeyInfo PEM, \"-----BEGIN PUBLIC KEY-----\"), as OpenSSL\n"
    "writes them. Neither file may exist: a key is never overwritten.\n"
    "\n"
    "The public key is what a build names in QIRELO_UPDATE_PUBLIC_KEY; keep\n"
    "the private key off the update server.\n"
    "\n"
    "Linux build only (the Windows build says so and fails).\n"
    "Exit status 0, 1 when the keys cannot be written, 2 for a usage error.\n";

int run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) {
        err << "qirelo-tool keygen: PRIVATE and PUBLIC are required (qirelo-tool keygen "
               "--help)\n";
        return kExitUsage;
    }
    generate_p256_key_pair(args[0], args[1]);
    out << "private key " << args[0] << "\npublic key  " << args[1] << "\n";
    return kExitOk;
}

const Registration registration{
    {"keygen", "make a P-256 key pair for signing updates", kHelp, run}};

} // namespace
} // namespace qirelo::tools

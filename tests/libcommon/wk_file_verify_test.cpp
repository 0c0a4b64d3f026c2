#include "wk_file_verify.h"

#include "LogCapture.h"
#include "MachO.h"
#include "Owner.h"
#include "SigningAuthority.h"

#include <fstream>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using test::Identity;
using test::readFile;
using test::writeFile;

constexpr const char* kTeam = build_settings::kTeamIdentifier;
constexpr const char* kOrganisation = build_settings::kOrganisation;
constexpr time_t kKillDate = build_settings::kKillDate;
constexpr time_t kYear = 365 * 24 * 3600;

constexpr char kPassed[] = "passed";
constexpr char kInvalid[] = "debug check_signature: [tool] fails signature check";
constexpr char kOtherSigner[] = "debug check_signer: signer comparison failed";

// AlgorithmIdentifiers with absent parameters, RFC 5754
const std::string kSha256 = test::fromHex("300b0609608648016503040201");
const std::string kSha384 = test::fromHex("300b0609608648016503040202");

/// The DER of an element of class `tagClass` and `tag`, constructed, around `contents`.
std::string element(int tagClass, int tag, const std::string& contents) {
    const int length = static_cast<int>(contents.size());
    std::string out(static_cast<size_t>(ASN1_object_size(1, length, tag)), '\0');
    auto* end = reinterpret_cast<unsigned char*>(out.data());
    ASN1_put_object(&end, 1, length, tag, tagClass);
    return out.replace(out.size() - contents.size(), contents.size(), contents);
}

/// Splits the first element off `der`, as its header and contents.
std::pair<std::string, std::string> split(std::string& der) {
    const auto* start = reinterpret_cast<const unsigned char*>(der.data());
    const unsigned char* contents = start;
    long length = 0;
    int tag = 0;
    int tagClass = 0;
    EXPECT_EQ(ASN1_get_object(&contents, &length, &tag, &tagClass, std::ssize(der)) & 0x80, 0);
    const auto header = static_cast<size_t>(contents - start);
    std::pair<std::string, std::string> parts{der.substr(0, header), der.substr(header, static_cast<size_t>(length))};
    der.erase(0, header + static_cast<size_t>(length));
    return parts;
}

/// A signature in which the set of digests ahead of the signed data's content holds `digests`, in DER.
std::string withDigestSet(std::string signature, const std::string& digests) {
    std::string contentInfo = split(signature).second;
    const auto [typeHeader, type] = split(contentInfo);
    std::string explicitContent = split(contentInfo).second;
    std::string signedData = split(explicitContent).second;
    const auto [versionHeader, version] = split(signedData);
    split(signedData);
    const std::string changed =
        element(V_ASN1_UNIVERSAL, V_ASN1_SEQUENCE,
                versionHeader + version + element(V_ASN1_UNIVERSAL, V_ASN1_SET, digests) + signedData);
    return element(V_ASN1_UNIVERSAL, V_ASN1_SEQUENCE, typeHeader + type + element(V_ASN1_CONTEXT_SPECIFIC, 0, changed));
}

/// Runs `work` on a thread with a stack of `bytes`, as small as a host may give one, and waits for it.
void onStackOf(size_t bytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
    const auto run = [](void* call) -> void* {
        (*static_cast<const std::function<void()>*>(call))();
        return nullptr;
    };
    pthread_t thread{};
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

/// The bytes that this process has read so far, from files, pipes and sockets alike.
uint64_t bytesRead() {
    std::ifstream counts("/proc/self/io");
    for (std::string field; counts >> field;) {
        uint64_t value = 0;
        counts >> value;
        if (field == "rchar:") {
            return value;
        }
    }
    ADD_FAILURE() << "no count of the bytes read";
    return 0;
}

/// How long `work` takes.
std::chrono::duration<double> timeOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::steady_clock::now() - start;
}

/// A program that runs, with `environment` as its whole environment, as long as this lives.
class Spawned {
public:
    Spawned(std::vector<std::string> arguments, std::vector<std::string> environment) {
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : environment) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()), 0) << argv[0];
    }
    Spawned(const Spawned&) = delete;
    Spawned& operator=(const Spawned&) = delete;
    ~Spawned() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    /// Where the kernel shows its environment.
    std::string environment() const { return "/proc/" + std::to_string(m_pid) + "/environ"; }

private:
    pid_t m_pid = 0;
};

/// No crafted signature may hold up a launch longer than this.
constexpr std::chrono::duration<double> kLongestCheck{0.5};

class FileVerify : public test::Sandboxed {
protected:
    void prepare() override {
        root.trust();
        writeFile("tool", "content\n");
    }

    /// "passed", or what was logged after the opening record.
    std::string verdict(const char* signer, const char* path = "tool", int type = 1) {
        const int result = wk_file_verify(path, signer, type);
        EXPECT_EQ(ERR_peek_error(), 0U) << "left in the host's error queue";
        std::string reasons;
        for (const std::string& record : log.take()) {
            if (record.find("verifying file signature: ") == std::string::npos) {
                reasons += (reasons.empty() ? "" : "\n") + record;
            }
        }
        EXPECT_EQ(result, reasons.empty() ? 0 : -1) << reasons;
        return result == 0 ? kPassed : reasons;
    }

    const Identity root{{.commonName = "Root", .isAuthority = true}};
    const Identity intermediate = root.issue({.commonName = "Intermediate", .isAuthority = true});
    const Identity leaf = intermediate.issue({.commonName = "Leaf"});
    test::LogCapture log;
};

TEST_F(FileVerify, TheOpensslCommandMakesASignatureForEveryNameOfItsChain) {
    writeFile("leaf.pem", leaf.certificatePem());
    writeFile("leaf.key", leaf.keyPem());
    writeFile("chain.pem", intermediate.certificatePem());
    const std::string sign =
        "openssl cms -sign -binary -outform DER -in tool -out tool.sig -signer leaf.pem -inkey leaf.key";
    test::shell(sign + " -certfile chain.pem");
    for (const char* signer : {kTeam, "Leaf", "Intermediate", "Root"}) {
        EXPECT_EQ(verdict(signer), kPassed) << signer;
    }
    EXPECT_EQ(verdict("leaf"), kOtherSigner);
    EXPECT_EQ(verdict(kTeam, "tool", 2), "debug check_signer: unsupported signature type");

    test::shell(sign);
    EXPECT_EQ(verdict(kTeam), kInvalid) << "with a gap in the chain";

    test::shell(sign + " -certfile chain.pem -nodetach");
    writeFile("tool", "other content");
    EXPECT_EQ(verdict(kTeam), kInvalid) << "with content of its own";
}

TEST_F(FileVerify, OnlyDigestsOfSha256OrStrongerCount) {
    // A key of EC cannot sign with MD5.
    writeFile("issuer.pem", intermediate.certificatePem());
    writeFile("issuer.key", intermediate.keyPem());
    writeFile("extensions", "keyUsage=digitalSignature\nextendedKeyUsage=codeSigning\n");
    test::shell("openssl req -new -newkey rsa:2048 -noenc -keyout leaf.key -subj /CN=Rsa/OU=" + std::string(kTeam) +
                " 2>/dev/null | openssl x509 -req -CA issuer.pem -CAkey issuer.key -days 1 -extfile extensions"
                " -out leaf.pem 2>/dev/null");
    const std::pair<const char*, const char*> cases[] = {
        {"md5", kInvalid},   {"sha1", kInvalid},  {"sha224", kInvalid},
        {"sha256", kPassed}, {"sha384", kPassed}, {"sha512", kPassed},
    };
    for (const auto& [digest, expected] : cases) {
        test::shell("openssl cms -sign -binary -outform DER -in tool -out tool.sig -signer leaf.pem -inkey leaf.key "
                    "-certfile issuer.pem -md " +
                    std::string(digest));
        EXPECT_EQ(verdict(kTeam), expected) << digest;
    }
}

TEST_F(FileVerify, TheUnsignedSetOfDigestsNamesTheSignersAndEachDigestOnce) {
    writeFile("leaf.pem", leaf.certificatePem());
    writeFile("leaf.key", leaf.keyPem());
    writeFile("chain.pem", intermediate.certificatePem());
    test::shell("openssl cms -sign -binary -outform DER -md sha256 -in tool -out tool.sig -signer leaf.pem "
                "-inkey leaf.key -certfile chain.pem");
    ASSERT_EQ(verdict(kTeam), kPassed);
    const std::string genuine = readFile("tool.sig");
    const std::pair<std::string, const char*> cases[] = {
        {kSha256, kPassed}, {kSha384 + kSha256, kPassed},  {kSha384, kInvalid},
        {"", kInvalid},     {kSha256 + kSha256, kInvalid}, {kSha384 + kSha256 + kSha384, kInvalid},
    };
    for (const auto& [digests, expected] : cases) {
        writeFile("tool.sig", withDigestSet(genuine, digests));
        EXPECT_EQ(verdict(kTeam), expected) << digests.size();
    }
}

TEST_F(FileVerify, ADigestNamedThousandsOfTimesIsRefusedAtOnceOnASmallStack) {
    // Each name of a digest stood for one more stage that the file was read through, a frame on the stack for each,
    // and one more reading of the whole file.
    writeFile("tool", std::string(1 << 20, 'x'));
    leaf.sign("tool");
    std::string digests;
    for (int i = 0; i < 2000; ++i) {
        digests += kSha256;
    }
    writeFile("tool.sig", withDigestSet(readFile("tool.sig"), digests));
    ASSERT_GT(readFile("tool.sig").size(), 2000 * kSha256.size());

    constexpr size_t kSmallStack = 256 * 1024;
    const auto start = std::chrono::steady_clock::now();
    std::string found;
    onStackOf(kSmallStack, [&] { found = verdict(kTeam); });
    EXPECT_EQ(found, kInvalid);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST_F(FileVerify, ASignatureLargerThanAnyRealOneIsRefusedUnread) {
    leaf.sign("tool");
    ASSERT_EQ(verdict(kTeam), kPassed);
    // OpenSSL reads the signature's DER and leaves what follows.
    fs::resize_file("tool.sig", 64 << 20);
    // The kernel says that a file of a process's own is empty, whatever it gives.
    const Spawned big{{"/bin/sleep", "60"}, std::vector<std::string>(20, std::string(100'000, 'x'))};
    for (const auto& [what, link] :
         {std::pair<const char*, std::string>{"padded", ""}, {"in /proc", big.environment()}}) {
        if (!link.empty()) {
            fs::remove("tool.sig");
            fs::create_symlink(link, "tool.sig");
        }
        const uint64_t before = bytesRead();
        std::string found;
        EXPECT_LT(timeOf([&] { found = verdict(kTeam); }), kLongestCheck) << what;
        EXPECT_EQ(found, kInvalid) << what;
        EXPECT_LT(bytesRead() - before, 256U << 10) << what;
    }
}

TEST_F(FileVerify, ASignedFileThatTheKernelMakesUpIsRefusedUnread) {
    leaf.sign("tool");
    ASSERT_EQ(verdict(kTeam), kPassed);
    // It says it is empty, and gives gigabytes.
    fs::remove("tool");
    fs::create_symlink("/proc/self/pagemap", "tool");
    const uint64_t before = bytesRead();
    std::string found;
    EXPECT_LT(timeOf([&] { found = verdict(kTeam); }), kLongestCheck);
    EXPECT_NE(found, kPassed);
    EXPECT_LT(bytesRead() - before, 256U << 10);
}

TEST_F(FileVerify, AChainIsJudgedOnlyWithinBoundsThatNoRealOneReaches) {
    const auto under = [this](int intermediates) {
        Identity issuer = root;
        for (int i = 0; i < intermediates; ++i) {
            issuer = issuer.issue({.commonName = "Intermediate " + std::to_string(i), .isAuthority = true});
        }
        return issuer.issue();
    };
    for (const auto& [intermediates, expected] : {std::pair{8, kPassed}, {9, kInvalid}}) {
        under(intermediates).sign("tool");
        EXPECT_EQ(verdict(kTeam), expected) << intermediates << " intermediates";
    }

    // The leaf's signatures carry itself, its issuer and the root.
    Identity signer = leaf;
    for (int i = 0; i < 13; ++i) {
        signer.carry(Identity({.commonName = "Other " + std::to_string(i), .isAuthority = true}));
    }
    signer.sign("tool");
    EXPECT_EQ(verdict(kTeam), kPassed) << "with 16 certificates";
    signer.carry(Identity({.commonName = "One more", .isAuthority = true}));
    signer.sign("tool");
    EXPECT_EQ(verdict(kTeam), kInvalid) << "with 17 certificates";
}

/// Names and constraints in the words of OpenSSL's configuration: mail addresses in Unicode, which cost microseconds
/// each against a constraint on a domain in punycode.
std::string costlyNames(int count) {
    std::string names;
    for (int i = 0; i < count; ++i) {
        names += (names.empty() ? "" : ",") + std::string("otherName:1.3.6.1.5.5.7.8.9;UTF8:@");
    }
    return names;
}

std::string costlyConstraints(int count) {
    std::string constraints;
    for (int i = 0; i < count; ++i) {
        constraints += std::string(constraints.empty() ? "" : ",") + "excluded;email:xn--80" + std::string(127, 'a');
    }
    return constraints;
}

TEST_F(FileVerify, AChainThatReachesNoAnchorIsRefusedWithoutCheckingItsNameConstraints) {
    // OpenSSL checks each name of a certificate against each constraint of every authority above it: here about
    // 31,000 pairs, nearly as many as are let through, which cost far more than reading the certificates.
    const Identity top{{.commonName = "Constrained", .isAuthority = true, .nameConstraints = costlyConstraints(175)}};
    const std::string topDer = top.certificateDer();
    const std::string leafDer = top.issue({.alternativeNames = costlyNames(175)}).certificateDer();
    const auto judge = [&] {
        EXPECT_EQ(wk_file_verify_add_im_certs_mac(topDer.data(), topDer.size()), 0);
        int result = 0;
        const auto taken =
            timeOf([&] { result = wk_file_verify_cert_mac(nullptr, leafDer.data(), leafDer.size(), kKillDate); });
        return std::pair{result, taken};
    };

    const auto [refused, withoutAnchor] = judge();
    EXPECT_EQ(refused, -1);
    top.trust();
    const auto [passed, throughAnAnchor] = judge();
    EXPECT_EQ(passed, 0);
    EXPECT_LT(throughAnAnchor, kLongestCheck);
    // Only a chain that some anchor vouches for is worth its constraints.
    EXPECT_LT(withoutAnchor * 10, throughAnAnchor);
}

TEST_F(FileVerify, AChainWithMoreNamesAgainstConstraintsThanAnyRealOneIsRefusedBeforeItIsJudged) {
    std::string manyDomains;
    for (int i = 0; i < 400; ++i) {
        manyDomains +=
            (manyDomains.empty() ? "" : ",") + std::string("excluded;DNS:.x") + std::to_string(i) + ".invalid";
    }
    const Identity crowded =
        root.issue({.commonName = "Crowded", .isAuthority = true, .nameConstraints = costlyConstraints(200)});
    const Identity crowdedRoot{
        {.commonName = "Crowded Root", .isAuthority = true, .nameConstraints = costlyConstraints(270)}};
    const Identity large = root.issue({.commonName = "Large", .isAuthority = true, .nameConstraints = manyDomains});
    struct Case {
        const char* what;
        const Identity* anchor;
        Identity signer;
        bool passes;
    };
    const Case cases[] = {
        {"constraints carried", &root, crowded.issue({.alternativeNames = costlyNames(2000)}), false},
        {"constraints in the anchor file", &crowdedRoot, crowdedRoot.issue({.alternativeNames = costlyNames(1200)}),
         false},
        {"an authority with hundreds of constraints", &root,
         large.issue({.alternativeNames = "DNS:tools.example,DNS:build.example,email:builds@example.com"}), true},
    };
    for (const auto& [what, anchor, signer, passes] : cases) {
        anchor->trust();
        signer.sign("tool");
        ASSERT_LE(fs::file_size("tool.sig"), 64U << 10) << what << ": within what is read of a signature";
        std::string found;
        EXPECT_LT(timeOf([&] { found = verdict(kTeam); }), kLongestCheck) << what;
        EXPECT_EQ(found, passes ? kPassed : kInvalid) << what;
    }
}

TEST_F(FileVerify, AnythingButAnIntactSignatureFailsClosed) {
    EXPECT_EQ(verdict(kTeam), kInvalid) << "unsigned";

    leaf.sign("tool");
    ASSERT_EQ(verdict(kTeam), kPassed);
    writeFile("tool", "content\r\n");
    EXPECT_EQ(verdict(kTeam), kInvalid) << "changed";
    writeFile("tool", "content\n");

    const std::string signature = readFile("tool.sig");
    std::string damaged = signature;
    damaged.back() ^= 1;
    for (const std::string& bytes : {damaged, signature.substr(0, signature.size() / 2), std::string()}) {
        writeFile("tool.sig", bytes);
        EXPECT_EQ(verdict(kTeam), kInvalid) << bytes.size();
    }
    fs::remove("tool.sig");
    ASSERT_EQ(mkfifo("tool.sig", S_IRWXU), 0);
    EXPECT_EQ(verdict(kTeam), kInvalid) << "a pipe without a writer";

    fs::remove("tool.sig");
    leaf.sign("tool");
    fs::remove(build_settings::kTrustAnchors);
    EXPECT_EQ(verdict(kTeam), kInvalid) << "no anchors";
    intermediate.trust();
    EXPECT_EQ(verdict(kTeam), kPassed);

    EXPECT_EQ(verdict(kTeam, "missing"), "debug copySecStaticCodeFromPath: SecStaticCodeCreateWithPath -67068");
    EXPECT_EQ(verdict(kTeam, "\xFF"), "debug copySecStaticCodeFromPath: CFStringCreateWithCString alloc failure");
    for (const auto& [signer, path] : {std::pair{kTeam, ""}, {kTeam, nullptr}, {"", "tool"}, {nullptr, "tool"}}) {
        EXPECT_EQ(verdict(signer, path), "debug wk_file_verify_with_killdate: invalid input");
    }
}

TEST_F(FileVerify, TheSignerNeedsAValidChainAndTheRightToSignCode) {
    const std::pair<const char*, Identity> signers[] = {
        {"self-signed", Identity({})},
        {"under a root of the same name", Identity({.commonName = "Root", .isAuthority = true}).issue()},
        {"under a certificate that is no authority", leaf.issue()},
        {"for servers", root.issue({.extendedKeyUsage = "serverAuth"})},
        {"for no stated purpose", root.issue({.extendedKeyUsage = ""})},
        {"not for signatures", root.issue({.keyUsage = "keyAgreement"})},
        {"expired", root.issue({.notAfter = kKillDate + 1})},
    };
    for (const auto& [what, signer] : signers) {
        signer.sign("tool", kKillDate);
        EXPECT_EQ(verdict(kTeam), kInvalid) << what;
    }
}

TEST_F(FileVerify, OnlyTheWholeNamesOfTheVerifiedChainCount) {
    Identity signer = root.issue({.commonName = std::string("Wanted\0not", 10)});
    signer.carry(root.issue({.commonName = "Wanted"}));
    signer.sign("tool");
    EXPECT_EQ(verdict("Root"), kPassed);
    EXPECT_EQ(verdict("Wanted"), kOtherSigner);
}

TEST_F(FileVerify, NamesAboveTheAnchorDoNotCount) {
    // Anyone can certify the public key of the real issuer, and add certificates to a finished signature.
    const Identity impostor{{.commonName = "Wanted", .isAuthority = true}};
    writeFile("impostor.pem", impostor.certificatePem() + impostor.keyPem());
    writeFile("issuer.pem", intermediate.certificatePem());
    writeFile("leaf.pem", leaf.certificatePem() + leaf.keyPem());
    writeFile("issuer.pub", test::shell("openssl x509 -in issuer.pem -pubkey -noout"));
    writeFile("extensions", "basicConstraints=critical,CA:TRUE");
    const std::string twin = test::shell("openssl x509 -new -force_pubkey issuer.pub -extfile extensions "
                                         "-CA impostor.pem -subj /CN=Intermediate/OU=" +
                                         std::string(kTeam));
    writeFile("chain.pem", twin + impostor.certificatePem());
    test::shell("openssl cms -sign -binary -outform DER -in tool -out tool.sig -signer leaf.pem -certfile chain.pem");
    EXPECT_EQ(verdict("Leaf"), kInvalid);

    for (const Identity* anchor : {&intermediate, &leaf}) {
        fs::remove(build_settings::kTrustAnchors);
        anchor->trust();
        EXPECT_EQ(verdict("Leaf"), kPassed);
        EXPECT_EQ(verdict("Wanted"), kOtherSigner);
    }
}

TEST_F(FileVerify, TheAttributesOfASignatureDoNotPassForASignedFile) {
    using Signature = Owner<CMS_ContentInfo, CMS_ContentInfo_free>;
    const auto signTool = [&](std::optional<time_t> signingTime) {
        leaf.sign("tool", signingTime);
        return Signature{d2i_CMS_bio(Owner<BIO, BIO_free>{BIO_new_file("tool.sig", "rb")}.get(), nullptr)};
    };
    const auto signerOf = [](const Signature& signature) {
        return sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(signature.get()), 0);
    };
    const Signature genuine = signTool(kKillDate);
    const Signature forged = signTool(std::nullopt);

    // What the key really signed is the set of attributes. Make that the file, under the same signature value.
    unsigned char attributes[512];
    unsigned char* end = attributes;
    for (int i = 0; i < CMS_signed_get_attr_count(signerOf(genuine)); ++i) {
        i2d_X509_ATTRIBUTE(CMS_signed_get_attr(signerOf(genuine), i), &end);
    }
    unsigned char header[4];
    unsigned char* headerEnd = header;
    ASN1_put_object(&headerEnd, /*constructed=*/1, static_cast<int>(end - attributes), V_ASN1_SET, V_ASN1_UNIVERSAL);
    writeFile("tool", std::string(header, headerEnd) + std::string(attributes, end));
    ASN1_STRING_copy(CMS_SignerInfo_get0_signature(signerOf(forged)), CMS_SignerInfo_get0_signature(signerOf(genuine)));
    i2d_CMS_bio(Owner<BIO, BIO_free>{BIO_new_file("tool.sig", "wb")}.get(), forged.get());
    EXPECT_EQ(verdict(kTeam), kInvalid);
}

TEST_F(FileVerify, TheTeamIsTheLeafsAndSignedNoEarlierThanTheKillDate) {
    root.issue({.commonName = kTeam, .team = "OTHERTEAM1"}).sign("tool");
    EXPECT_EQ(verdict(kTeam),
              "error check_signer: Mismatched Team ID. Expected: " + std::string(kTeam) + ", Found: OTHERTEAM1");
    root.issue({.team = ""}).sign("tool");
    EXPECT_EQ(verdict(kTeam), "error check_signer: Failed to extract team ID from signature");

    leaf.sign("tool", kKillDate - 1);
    EXPECT_EQ(verdict(kTeam), "error check_signer: timestamp verification failed, past killdate. (tool)");
    EXPECT_EQ(verdict("Leaf"), kPassed);
    leaf.sign("tool", kKillDate);
    EXPECT_EQ(verdict(kTeam), kPassed);
    EXPECT_EQ(wk_file_verify_with_killdate("tool", kTeam, 1, kKillDate + 1), -1);
    leaf.sign("tool", std::nullopt);
    EXPECT_EQ(wk_file_verify_with_killdate("tool", kTeam, 1, UINT64_MAX), 0);
}

TEST_F(FileVerify, TheOrganisationNeedsABuildDateWithinItsCertificate) {
    const Identity signer = intermediate.issue({.commonName = kOrganisation, .notBefore = kKillDate + kYear});
    signer.sign("tool");
    EXPECT_EQ(verdict(kOrganisation),
              "error check_timestamp: unable to get timestamp out of file (tool)\n" + std::string(kOtherSigner));

    const std::pair<uint64_t, std::string> cases[] = {
        {kKillDate + kYear, kPassed},
        {kKillDate - 1,
         "error check_timestamp: timestamp verification failed, past killdate. (tool)\n" + std::string(kOtherSigner)},
        {kKillDate, kOtherSigner},
        {UINT64_MAX, kOtherSigner},
    };
    for (const auto& [buildDate, expected] : cases) {
        test::linkMachO("tool", "x86_64", buildDate);
        signer.sign("tool");
        EXPECT_EQ(verdict(kOrganisation), expected) << buildDate;
    }
}

TEST_F(FileVerify, ACertificateIsJudgedAtADateWithTheIntermediatesOfThatOneCall) {
    constexpr time_t kEnd = kKillDate + kYear;
    const Identity brief = root.issue({.commonName = "Brief", .isAuthority = true, .notAfter = kEnd});
    const std::string der = brief.issue({.notBefore = kKillDate}).certificateDer();
    const auto add = [](const std::string& bytes) {
        return wk_file_verify_add_im_certs_mac(bytes.data(), bytes.size());
    };
    const auto judge = [](const std::string& bytes, time_t time) {
        return wk_file_verify_cert_mac(nullptr, bytes.data(), bytes.size(), time);
    };

    for (const auto& [time, expected] :
         {std::pair<time_t, int>{kKillDate - 1, -1}, {kKillDate, 0}, {kEnd, 0}, {kEnd + 1, -1}, {INT64_MAX, -1}}) {
        ASSERT_EQ(add(brief.certificateDer()), 0);
        EXPECT_EQ(judge(der, time), expected) << time;
    }
    EXPECT_EQ(judge(der, kKillDate), -1) << "without its issuer";

    ASSERT_EQ(add(brief.certificateDer()), 0);
    EXPECT_EQ(judge("junk", kKillDate), -1);
    EXPECT_EQ(judge(der, kKillDate), -1) << "a failed call forgets the intermediates too";

    std::string forged = root.issue().certificateDer();
    forged.back() ^= 1;
    EXPECT_EQ(judge(forged, kKillDate), -1);
    EXPECT_EQ(add(""), -1);
    EXPECT_EQ(judge(der + "trailing", kKillDate), -1);
    EXPECT_EQ(ERR_peek_error(), 0U);
}

TEST_F(FileVerify, ACertificateIsTrustedOnlyThroughAnAnchor) {
    const auto judge = [](const Identity& certificate, const std::vector<const Identity*>& intermediates = {}) {
        for (const Identity* helper : intermediates) {
            const std::string bytes = helper->certificateDer();
            EXPECT_EQ(wk_file_verify_add_im_certs_mac(bytes.data(), bytes.size()), 0);
        }
        const std::string bytes = certificate.certificateDer();
        return wk_file_verify_cert_mac(nullptr, bytes.data(), bytes.size(), kKillDate);
    };
    const Identity rogue{{.commonName = "Rogue", .isAuthority = true}};
    EXPECT_EQ(judge(Identity({})), -1) << "self-signed";
    EXPECT_EQ(judge(rogue.issue(), {&rogue}), -1) << "under an authority of its own";
    EXPECT_EQ(judge(leaf), -1) << "alone";
    EXPECT_EQ(judge(leaf, {&intermediate}), 0);
    EXPECT_EQ(judge(root), 0) << "the anchor itself";

    fs::remove(build_settings::kTrustAnchors);
    EXPECT_EQ(judge(leaf, {&intermediate}), -1) << "no anchors";
    EXPECT_EQ(judge(root), -1) << "no anchors";
}

TEST_F(FileVerify, EveryCertificateOfTheChainHoldsTo112BitsOfSecurity) {
    using test::CertificateTerms;
    const Identity rsaRoot{{.commonName = "RSA Root", .isAuthority = true, .rsaBits = 2048}};
    rsaRoot.trust();
    const Identity weakRoot{{.commonName = "Weak Root", .isAuthority = true, .rsaBits = 1024}};
    weakRoot.trust();
    const auto authority = [](int rsaBits, const char* digest) {
        return CertificateTerms{
            .commonName = "Intermediate", .isAuthority = true, .rsaBits = rsaBits, .digest = digest};
    };
    struct Case {
        const char* what;
        const Identity& anchor;
        CertificateTerms intermediate;
        CertificateTerms leaf;
        bool passes;
    };
    const Case cases[] = {
        {"RSA of 2048 bits and SHA-256", rsaRoot, authority(2048, "SHA256"), {.rsaBits = 2048}, true},
        {"EC on P-256", root, authority(0, "SHA256"), {}, true},
        {"an intermediate signed with SHA-1", rsaRoot, authority(2048, "SHA1"), {.rsaBits = 2048}, false},
        {"an intermediate signed with MD5", rsaRoot, authority(2048, "MD5"), {.rsaBits = 2048}, false},
        {"an intermediate with a key of 1024 bits", rsaRoot, authority(1024, "SHA256"), {.rsaBits = 2048}, false},
        {"a leaf with a key of 512 bits", rsaRoot, authority(2048, "SHA256"), {.rsaBits = 512}, false},
        {"a root anchor with a key of 1024 bits", weakRoot, authority(2048, "SHA256"), {.rsaBits = 2048}, false},
    };
    for (const auto& [what, anchor, intermediateTerms, leafTerms, passes] : cases) {
        const Identity issuer = anchor.issue(intermediateTerms);
        const Identity signer = issuer.issue(leafTerms);
        signer.sign("tool");
        EXPECT_EQ(verdict(kTeam), passes ? kPassed : kInvalid) << what;

        const std::string issuerDer = issuer.certificateDer();
        const std::string signerDer = signer.certificateDer();
        ASSERT_EQ(wk_file_verify_add_im_certs_mac(issuerDer.data(), issuerDer.size()), 0);
        EXPECT_EQ(wk_file_verify_cert_mac(nullptr, signerDer.data(), signerDer.size(), kKillDate), passes ? 0 : -1)
            << what;
    }
}

TEST_F(FileVerify, ALeafThatIsItselfAnAnchorIsJudgedOnItsOwnKeyAndDatesAlone) {
    const Identity weakRoot{{.commonName = "Weak Root", .isAuthority = true, .rsaBits = 1024}};
    const Identity weakIssuer = root.issue({.commonName = "Weak", .isAuthority = true, .rsaBits = 1024});
    const Identity issuerOfASha1Leaf = root.issue({.commonName = "Old", .isAuthority = true, .rsaBits = 2048});
    struct Case {
        const char* what;
        Identity pinned;
        const Identity& root;
        bool passes;
    };
    const Case cases[] = {
        {"a weak issuer above it", weakIssuer.issue({.rsaBits = 2048}), root, true},
        {"its own signature made with SHA-1", issuerOfASha1Leaf.issue({.rsaBits = 2048, .digest = "SHA1"}), root, true},
        {"a root of 1024 bits above it", weakRoot.issue({.rsaBits = 2048}), weakRoot, true},
        {"its own key of 1024 bits", root.issue({.rsaBits = 1024}), root, false},
        {"its own key of 512 bits", root.issue({.rsaBits = 512}), root, false},
        {"expired", root.issue({.notAfter = kKillDate + 1}), root, false},
    };
    for (const auto& [what, pinned, pinnedRoot, passes] : cases) {
        pinned.sign("tool");
        for (const bool withItsRoot : {false, true}) {
            fs::remove(build_settings::kTrustAnchors);
            pinned.trust();
            if (withItsRoot) {
                pinnedRoot.trust();
            }
            EXPECT_EQ(verdict(kTeam), passes ? kPassed : kInvalid) << what << (withItsRoot ? ", with its root" : "");
        }
    }
}

} // namespace

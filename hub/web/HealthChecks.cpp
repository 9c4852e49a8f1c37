/*
 * Turns a status snapshot, the certificate files on disk and the computer's clock into a list of
 * findings, each with its state, a detail and, where there is something to do, a remedy.
 * BuildHealthChecks runs the checks in turn; the presence check has to come first, because the two
 * flags it sets tell the chain check whether there is anything to validate. Nothing is kept
 * between calls, so each one opens the files again. UnhealthyReason then reduces such a list to
 * its failing findings.
 */
#include "hub/web/HealthChecks.h"

#include <openssl/asn1.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/certs/OpenSslHandles.h"
#include "hub/transport/ScTransportTypes.h"

namespace ZyrSc {
namespace {

constexpr int kExpiryWarningDays = 30;
// Two days (2 x 86400 seconds). The build time is known only to the day and without its time zone,
// so a clock slightly behind it proves nothing.
constexpr std::time_t kClockSlackSeconds = 172800;
constexpr int kFarFutureYear = 2101;

HealthCheck Make(const char* id, const char* name, CheckState state, std::string detail, std::string fix = {},
                 std::string fixLink = {}, std::string fixLinkText = {}) {
    return HealthCheck{id, name, state, std::move(detail), std::move(fix), std::move(fixLink), std::move(fixLinkText)};
}

// The error_code overloads keep a path that cannot be looked up from throwing. A directory or an
// empty file counts as not there.
bool FileHasContent(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error) &&
           std::filesystem::file_size(path, error) > 0;
}

// The first PEM certificate of the file; none when it holds none or cannot be read.
OpenSslPtr<X509> FirstCertificate(const std::string& path) {
    OpenSslPtr<X509> certificate;
    if (std::FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb")) {
        certificate.reset(PEM_read_X509(file, nullptr, nullptr, nullptr));
        std::fclose(file);
    }
    // A failed read leaves entries in OpenSSL's error queue for this thread, where a later,
    // unrelated call would find them and take them for its own.
    ERR_clear_error();
    return certificate;
}

struct ExpiryEntry {
    const char* label;
    int days = 0;
    std::string date;
    bool notYetValid = false;
};

// Whole days from now until `time`, negative once it has passed. ASN1_TIME_diff takes null as the
// current time and rounds towards zero: a certificate that expired an hour ago gives 0 days and
// -3600 seconds, which is turned into -1 so that it counts as expired. A time that cannot be read
// counts as 0 days.
int DaysLeft(const ASN1_TIME* time) {
    int days = 0;
    int seconds = 0;
    if (ASN1_TIME_diff(&days, &seconds, nullptr, time) != 1) {
        return 0;
    }
    return days == 0 && seconds < 0 ? -1 : days;
}

// The calendar date in UTC, which is what ASN1_TIME_to_tm gives; it can differ by a day from the
// local date.
std::string DateText(const ASN1_TIME* time) {
    std::tm when{};
    if (ASN1_TIME_to_tm(time, &when) != 1) {
        return "?";
    }
    // Room for three ints of any value: 3 x 11 characters, two dashes and the terminator make 36.
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday);
    return text;
}

// Judges presence only, so a non-empty file with other content passes here. The second issuer slot
// is optional and not looked at. Both flags are set before the first return, so the caller can
// rely on them whatever the result.
HealthCheck Certificates(const HubStatusSnapshot& s, bool& haveCert, bool& haveIssuer) {
    haveCert = FileHasContent(s.paths.operationalCertificate);
    const bool haveKey = FileHasContent(s.paths.privateKey);
    haveIssuer = FileHasContent(s.paths.issuerCertificate1);
    if (haveCert && haveKey && haveIssuer) {
        return Make(
            "certificates", "Certificates installed", CheckState::Pass,
            "The hub's certificate, its private key and the issuer (CA) certificate are in " + s.paths.certDir + ".");
    }
    // With only the hub's certificate in place this becomes "its private key, the issuer (CA)
    // certificate".
    std::string missing;
    for (const auto& [have, what] :
         {std::pair{haveCert, "the hub's certificate"}, std::pair{haveKey, "its private key"},
          std::pair{haveIssuer, "the issuer (CA) certificate"}}) {
        if (!have) {
            missing += (missing.empty() ? "" : ", ") + std::string(what);
        }
    }
    // With a key in place the remedy goes straight to the signing; without one the request has to
    // be generated first.
    return Make("certificates", "Certificates installed", CheckState::Fail,
                "Missing from " + s.paths.certDir + ": " + missing + ".",
                haveKey ? "Send the hub's request to your Certificate Authority and install its response."
                        : "Run the hub once with --generate-csr, then get the request signed by your Certificate "
                          "Authority.",
                "/setup#request", "Get the hub's certificate signed");
}

HealthCheck Chain(bool haveCert, bool haveIssuer, const HealthCheckInputs& inputs) {
    const char* name = "Certificate chain valid";
    // The private key is not among the flags, so a missing key alone does not stop here but goes
    // on to the tests below.
    if (!haveCert || !haveIssuer) {
        return Make("chain", name, CheckState::Fail, "Not checked: the certificates are not installed.",
                    "Install them first (see above).", "/setup#import", "Install the CA's response");
    }
    // Comes before the validation: while a change is staged the result is a warning, whatever the
    // installed files are like.
    if (inputs.stagedCertChanges) {
        return Make("chain", name, CheckState::Warn,
                    "A certificate change made over BACnet is staged; it is checked when it is activated.",
                    "Send ReinitializeDevice ACTIVATE_CHANGES to apply it, or restart the hub to drop it.");
    }
    std::string message;
    // An unset function counts as a failed validation, not as a pass.
    if (inputs.validateCertificates && inputs.validateCertificates(message)) {
        return Make("chain", name, CheckState::Pass,
                    "The hub's certificate matches its private key and is signed by the installed issuer.");
    }
    return Make("chain", name, CheckState::Fail, "Problem: " + message + ".",
                "Install a certificate your CA issued for this hub's request, with that CA's certificate.",
                "/setup#hub", "Check the hub's certificate");
}

// Reads the first certificate of each of the three files and judges the one that runs out first.
// Files that yield no certificate are passed over, so an empty second issuer slot does no harm. A
// certificate that is not valid yet outranks one that has expired, and that one outranks one that
// expires soon.
HealthCheck Expiry(const HubStatusSnapshot& s) {
    const char* name = "Certificates not expiring soon";
    std::vector<ExpiryEntry> entries;
    for (const auto& [path, label] : {std::pair{&s.paths.operationalCertificate, "hub's certificate"},
                                      std::pair{&s.paths.issuerCertificate1, "issuer certificate in slot 1"},
                                      std::pair{&s.paths.issuerCertificate2, "issuer certificate in slot 2"}}) {
        const OpenSslPtr<X509> certificate = FirstCertificate(*path);
        if (certificate) {
            const ASN1_TIME* notAfter = X509_get0_notAfter(certificate.get());
            // X509_cmp_current_time is positive for a time still to come and 0 on an error, so a
            // start date that cannot be read counts as already reached.
            entries.push_back({label, DaysLeft(notAfter), DateText(notAfter),
                               X509_cmp_current_time(X509_get0_notBefore(certificate.get())) > 0});
        }
    }
    if (entries.empty()) {
        return Make("expiry", name, CheckState::Warn, "Not checked: no certificate is installed.",
                    "Install the hub's certificate.", "/setup#import", "Install the CA's response");
    }
    // Looked at before the days left, because those are counted from the same clock that this
    // finding puts in doubt.
    for (const ExpiryEntry& entry : entries) {
        if (entry.notYetValid) {
            return Make("expiry", name, CheckState::Fail,
                        "The " + std::string(entry.label) + " is not valid yet - this computer's clock may be behind.",
                        "Check the date and time on this computer.");
        }
    }
    const ExpiryEntry* first = &entries.front();
    for (const ExpiryEntry& entry : entries) {
        // Strictly less, so on a tie the earlier entry stays: the hub's own certificate is named
        // before an issuer's.
        if (entry.days < first->days) {
            first = &entry;
        }
    }
    const std::string label = first->label;
    const int d = first->days;
    if (d < 0) {
        return Make("expiry", name, CheckState::Fail, "The " + label + " expired on " + first->date + ".",
                    "Get a new certificate from your Certificate Authority.", "/setup#request",
                    "Renew the hub's certificate");
    }
    // 31 days left pass and 30 warn. Less than a day left is 0 and still a warning, shown as "in 0
    // days"; the failure above begins at -1.
    if (d <= kExpiryWarningDays) {
        return Make("expiry", name, CheckState::Warn,
                    "The " + label + " expires on " + first->date + " (in " + std::to_string(d) +
                        (d == 1 ? " day)." : " days)."),
                    "Renew it before then.", "/setup#request", "Renew the hub's certificate");
    }
    return Make(
        "expiry", name, CheckState::Pass,
        "The first to expire is the " + label + ", on " + first->date + " (in " + std::to_string(d) + " days).");
}

HealthCheck Clock(const HealthCheckInputs& inputs) {
    const char* name = "Clock looks right";
    std::tm utc{};
    // gmtime_r gives null when the year does not fit std::tm. The text then stays "?" and the
    // far-future test is skipped, since `utc` holds nothing to judge.
    const bool converts = gmtime_r(&inputs.now, &utc) != nullptr;
    char nowText[32] = "?";
    if (converts) {
        std::strftime(nowText, sizeof nowText, "%Y-%m-%d %H:%M UTC", &utc);
    }
    // With a build time of noon on the 10th, a clock at noon on the 8th still passes and one a
    // second earlier fails. A build time of 0 is unknown and turns the test off.
    if (inputs.built != 0 && inputs.now + kClockSlackSeconds < inputs.built) {
        std::tm built{};
        // Local time, as in ProgramBuildTime, so that the date shown is the one the compiler
        // wrote.
        localtime_r(&inputs.built, &built);
        char builtText[40];
        std::snprintf(builtText, sizeof builtText, "%04d-%02d-%02d", built.tm_year + 1900, built.tm_mon + 1,
                      built.tm_mday);
        return Make("clock", name, CheckState::Fail,
                    std::string("This computer says it is ") + nowText + ", before this software was built (" +
                        builtText + "). Certificates are checked against this clock.",
                    "Set the date and time (and keep it synchronised, e.g. with NTP).");
    }
    if (converts && utc.tm_year + 1900 >= kFarFutureYear) {
        return Make("clock", name, CheckState::Warn, std::string("This computer says it is ") + nowText + ".",
                    "Check the date and time.");
    }
    return Make("clock", name, CheckState::Pass, std::string("This computer says it is ") + nowText + ".");
}

// The URIs a device can dial, rather than the listener's every-address one.
std::string DialText(const HubStatusSnapshot& s) {
    if (s.hubUris.empty()) {
        return s.listenUri;
    }
    std::string text = s.hubUris.front();
    // At most two addresses are told; a third and later ones are left out.
    if (s.hubUris.size() > 1) {
        text += " (on this computer also " + s.hubUris[1] + ")";
    }
    return text;
}

}  // namespace

std::vector<HealthCheck> BuildHealthChecks(const HubStatusSnapshot& s, const HealthCheckInputs& inputs) {
    std::vector<HealthCheck> checks;
    bool haveCert = false;
    bool haveIssuer = false;
    checks.push_back(Certificates(s, haveCert, haveIssuer));
    checks.push_back(Chain(haveCert, haveIssuer, inputs));
    checks.push_back(Expiry(s));
    if (s.listening) {
        checks.push_back(Make("listening", "BACnet/SC hub listening", CheckState::Pass,
                              "Devices can connect to " + DialText(s) + "."));
    } else {
        // One remedy is chosen, in this order: the locked key, then a failure of another kind,
        // then the certificates. A locked key is therefore named even when failedOtherwise is set
        // as well.
        const char* fix = s.keyLocked ? kLockedKeyRemedy
                          : s.failedOtherwise
                              ? "The console log says why (another program may have the port); the hub retries "
                                "every 5 seconds."
                              : "Fix the certificate checks above; the hub retries every 5 seconds. The console log "
                                "says why.";
        checks.push_back(Make("listening", "BACnet/SC hub listening", CheckState::Fail,
                              "The hub function is not listening, so no device can connect and the hub is "
                              "unreachable over BACnet.",
                              fix, "/setup", "Open Set-up"));
    }
    const std::string count = std::to_string(s.connections) + " of " + std::to_string(s.maxConnections);
    // Reaching the limit is enough to warn: 9 of 10 passes, 10 of 10 does not.
    if (s.connections < s.maxConnections) {
        checks.push_back(Make("connections", "Connections under the limit", CheckState::Pass,
                              count + " BACnet/SC connections in use."));
    } else {
        checks.push_back(Make("connections", "Connections under the limit", CheckState::Warn,
                              count + " BACnet/SC connections in use: the hub refuses another device.",
                              "Raise sc-max-hub-connections, or disconnect a device."));
    }
    checks.push_back(Clock(inputs));
    // The name states the wanted condition, but the entry exists only while the key log is on, so
    // it never appears as a pass.
    if (s.keyLogEnabled) {
        checks.push_back(Make("keylog", "TLS key log off", CheckState::Warn,
                              "Session secrets of every BACnet/SC connection are being written to " + s.keyLogPath +
                                  ": anyone with that file and a packet capture can read the traffic.",
                              "Restart the hub without --sc-keylog-file when you have finished debugging, and "
                              "delete the file."));
    }
    // 2 stands for a newer version being available and 1 for this one being the latest; with
    // another value there is no entry.
    if (s.updateState == 2) {
        checks.push_back(Make("update", "Software up to date", CheckState::Warn,
                              "Version " + s.latestVersion + " is available; this hub runs " + s.version + ".",
                              "Download and install it when it suits you - the hub never updates itself.",
                              s.downloadUrl, "Download " + s.latestVersion));
    } else if (s.updateState == 1) {
        checks.push_back(Make("update", "Software up to date", CheckState::Pass,
                              "Version " + s.version + " is the latest (checked " + s.checkedAt + ")."));
    }
    return checks;
}

// Warnings are left out, so a hub whose certificate expires in ten days still counts as healthy.
std::string UnhealthyReason(const std::vector<HealthCheck>& checks) {
    std::string reason;
    for (const HealthCheck& check : checks) {
        if (check.state == CheckState::Fail) {
            reason += (reason.empty() ? "" : "; ") + check.name + ": " + check.detail;
        }
    }
    return reason;
}

// A value other than Pass and Warn reads as "fail", here and in the label below.
const char* CheckStateName(CheckState state) {
    return state == CheckState::Pass ? "pass" : state == CheckState::Warn ? "warn" : "fail";
}

const char* CheckStateLabel(CheckState state) {
    return state == CheckState::Pass ? "Pass" : state == CheckState::Warn ? "Warning" : "Fail";
}

std::time_t ProgramBuildTime() {
    // __DATE__ is "Mmm dd yyyy".
    static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    std::tm noon{};
    // The offset gives the month: "Mar" is found at 6, and 6 / 3 is 2, which is March because
    // tm_mon counts from 0.
    const char* month = std::strstr(kMonths, std::string(date, 3).c_str());
    if (month == nullptr) {
        return 0;
    }
    noon.tm_mon = static_cast<int>((month - kMonths) / 3);
    // A one-digit day is padded with a space, which atoi skips, so the day starts at offset 4 and
    // the year at 7 in either case.
    noon.tm_mday = std::atoi(date + 4);
    noon.tm_year = std::atoi(date + 7) - 1900;
    // Noon leaves room on both sides: tm_isdst = 0 means standard time, so in summer the result is
    // 13:00 on the clock and still the same day.
    noon.tm_hour = 12;
    noon.tm_isdst = 0;
    return std::mktime(&noon);
}

}  // namespace ZyrSc

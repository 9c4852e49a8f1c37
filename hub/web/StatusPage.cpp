/*
 * Renders the hub's status page as one HTML string. Build first has BuildModel gather the figures,
 * from one copy of the transport's state plus the settings, key log and update status, and then
 * joins the parts made by the HTML helpers. The model holds plain text; the helpers escape its
 * values as they write them, and what they return is markup that must not be escaped again.
 * Element ids and data- attributes name the parts of the page, so they belong to its interface as
 * much as the visible text does.
 */
#include "hub/web/StatusPage.h"

#include <chrono>
#include <ctime>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertLayout.h"
#include "hub/runtime/TextFunctions.h"
#include "hub/web/StatusDocuments.h"

namespace ZyrSc {
namespace {

constexpr std::uint32_t kScNetworkPort = 2;

// An empty `pill` leaves the value as plain text; otherwise it is the status key with which
// RowsHtml draws the value, or its first part, as a pill.
StatusRow Row(const char* key, const char* label, std::string value, bool mono = false, std::string pill = {}) {
    return StatusRow{key, label, std::move(value), mono, std::move(pill)};
}

// What the hub connector is doing: connected to which hub, or dialling,
// with why the last dial failed.
std::string ConnectorText(const HubSettings& settings, const HubStateCopy& state) {
    using CertBacnet::BACnetSCHubConnectorState::kConnectedToFailover;
    using CertBacnet::BACnetSCHubConnectorState::kConnectedToPrimary;
    // Without a primary hub address the connector counts as off, whatever the connection status
    // says and even if a failover address is set.
    if (settings.hubUri.empty()) {
        return "off";
    }
    const std::uint32_t status = state.hubConnectionStatus;
    if (status == kConnectedToPrimary) {
        return "connected to the primary hub " + settings.hubUri;
    }
    if (status == kConnectedToFailover) {
        return "connected to the failover hub " + settings.failoverUri;
    }
    std::string text = "not connected - dialling " + settings.hubUri;
    if (!settings.failoverUri.empty()) {
        text += " (failover " + settings.failoverUri + ")";
    }
    const std::string& failure = state.connectorFailure;
    return failure.empty() ? text : text + "; last attempt: " + failure;
}

// The devices table's columns, in the order its rows give them.
constexpr const char* kDeviceColumns[] = {"Status",      "Address",   "VMAC",
                                          "Device UUID", "Connected", "Certificate subject"};

// Both texts go into the page without HtmlEscape, so they must be valid HTML as written.
struct Endpoint {
    const char* path;
    const char* description;
};

// Build lists these in this order, each path being both the link and its text.
constexpr Endpoint kEndpoints[] = {
    {"/setup",
     "Set-up: get this hub's certificate signed and installed, check any certificate file, and see why a connection "
     "failed."},
    {"/about",
     "About: the versions, check for updates, and send feedback to Brenvik (a problem, a question or an idea)."},
    {"/health", "Is the hub working? JSON; HTTP 200 when ok, 503 when degraded."},
    {"/metrics", "Uptime, connection and traffic counters. JSON."},
    {"/api/status", "Everything on this page, as JSON (what keeps it current)."},
    {"/api/about", "The versions and what the update check found, as JSON."},
};

}  // namespace

// connectedSince counts steps of 100 ns from the system clock's epoch: 10,000,000 becomes one
// second after it. The cast is needed because the system clock may tick more coarsely than a
// nanosecond, and such a conversion is not made implicitly.
std::chrono::system_clock::time_point StatusPage::ConnectedSince(const ScPeerInfo& peer) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::nanoseconds(peer.connectedSince * 100)));
}

StatusPageModel StatusPage::BuildModel() const {
    StatusPageModel model;
    const HubSettings& settings = sources_.settings;
    // Everything taken from the transport for the page comes from this one copy. The pointer must
    // live as long as `counters`, which refers into it.
    const std::shared_ptr<const HubStateCopy> state = sources_.transport.Current();
    const ScTransportCounters& counters = state->counters;
    const std::uint64_t uptime = sources_.uptimeSeconds();
    const bool staged = state->stagedCertChanges;
    model.checks = CurrentHealthChecks(sources_, *state);
    const std::string unhealthy = UnhealthyReason(model.checks);
    const bool listening = state->listening;
    // The same rule as in BuildHealthJson. The two must change together, or the page and /health
    // could disagree about the same state.
    model.healthy = listening && unhealthy.empty();
    for (const HealthCheck& check : model.checks) {
        // The conditional picks the counter itself, not its value, so the increment reaches the
        // model. Any state besides Pass and Warn counts as failed, so the three counts add up to
        // the number of checks.
        ++(check.state == CheckState::Pass   ? model.passCount
           : check.state == CheckState::Warn ? model.warnCount
                                             : model.failCount);
    }
    model.update = sources_.updates.Status();
    model.peers = state->peers;

    // Only whether the signature is empty matters here: empty shows that revocation is not
    // checked, anything else shows the list's path.
    const std::string crlSignature = CrlFileSignature(sources_.paths.issuerCrl);
    // The first text of each row becomes its data-row attribute, so it has to be unique and stay
    // the same when the label is reworded. Only the health row has a pill, and its value uses " -
    // " to part the state from the reason. Values stay unescaped here, since RowsHtml escapes
    // them.
    model.systemRows = {
        Row("health", "Health",
            model.healthy
                ? "ok"
                : "degraded - " + (unhealthy.empty() ? "the BACnet/SC hub function is not listening" : unhealthy),
            false, model.healthy ? "pass" : "fail"),
        Row("listener", "Hub function (listener)", listening ? "listening on " + state->listeningUri : "not listening"),
        Row("connections", "Hub connections (current / max)",
            CountText(counters.openConnections) + " / " + CountText(settings.maxHubConnections)),
        Row("connector", "Hub connector", ConnectorText(settings, *state)),
        Row("datalink", "Data link", "BACnet/SC only (Network Port " + CountText(kScNetworkPort) + ")"),
        Row("certdir", "Certificate folder", settings.certDir + " (" + CertLayout::LayoutName(sources_.paths) + ")",
            true),
        Row("crl", "Certificate revocation list",
            crlSignature.empty() ? "none (revocation not checked)" : sources_.paths.issuerCrl),
        Row("staged", "Staged certificate changes",
            staged ? "yes - applied on ReinitializeDevice ACTIVATE_CHANGES" : "none"),
        Row("keylog", "TLS key log (--sc-keylog-file)",
            sources_.keyLog.Enabled() ? "ON - session secrets written to " + sources_.keyLog.Path() : "off"),
        Row("uptime", "Uptime", FormatDuration(uptime)),
    };
    // These read the same `counters` as the connections row above, so both tables show one moment.
    model.trafficRows = {
        Row("connects", "Connects (total)", CountText(counters.totalConnects)),
        Row("disconnects", "Disconnects (total)", CountText(counters.totalDisconnects)),
        Row("ratelimit", "Rate-limit rejections", CountText(counters.rateLimitRejections)),
        Row("rx", "RX", CountText(counters.rxMessages) + " messages, " + CountText(counters.rxBytes) + " bytes"),
        Row("tx", "TX", CountText(counters.txMessages) + " messages, " + CountText(counters.txBytes) + " bytes"),
        Row("txfull", "Closed with a full transmit queue", CountText(counters.txQueueOverflows)),
        Row("txdropped", "Dropped for devices that did not keep up",
            CountText(counters.txBroadcastsDropped) + " broadcasts, " + CountText(counters.txUnicastsDropped) +
                " unicasts"),
    };
    return model;
}

// `key` goes into the class name unescaped and also selects the icon, so it must be a fixed status
// key such as "pass", never outside text. `word` may be any text.
std::string StatusPage::Pill(std::string_view key, std::string_view word) {
    return "<span class=\"bv-status bv-status--" + std::string(key) + "\">" + PageChrome::StatusIconSvg(key) +
           "<span>" + HtmlEscape(word) + "</span></span>";
}

std::string StatusPage::RowsHtml(const std::vector<StatusRow>& rows) {
    std::string html;
    for (const StatusRow& row : rows) {
        html += "<tr data-row=\"" + HtmlEscape(row.key) + "\"><th scope=\"row\">" + HtmlEscape(row.label) + "</th><td" +
                (row.mono ? " class=\"mono\"" : "") + ">";
        // A row without a pill is written whole, even when its value contains " - ".
        if (row.pill.empty()) {
            html += HtmlEscape(row.value);
        } else {
            // The value is split at the first " - ": "degraded - the listener - stopped" gives the
            // pill "degraded" and the muted text "the listener - stopped". The 3 below is the
            // separator's length.
            const std::size_t separator = row.value.find(" - ");
            if (separator == std::string::npos) {
                // A value without a separator, such as "ok", goes into the pill whole.
                html += Pill(row.pill, row.value);
            } else {
                html += Pill(row.pill, row.value.substr(0, separator)) + " <span class=\"muted\">" +
                        HtmlEscape(row.value.substr(separator + 3)) + "</span>";
            }
        }
        html += "</td></tr>";
    }
    return html;
}

std::string StatusPage::SummaryPills(const StatusPageModel& model) {
    // The passed count is shown even at 0, so the summary is never empty; warnings and failures
    // appear only when there are some. Counts of 9, 1 and 0 give "9 passed" and "1 warning".
    std::string html = Pill("pass", CountText(model.passCount) + " passed");
    if (model.warnCount != 0) {
        html += Pill("warn", CountText(model.warnCount) + (model.warnCount == 1 ? " warning" : " warnings"));
    }
    if (model.failCount != 0) {
        html += Pill("fail", CountText(model.failCount) + " failed");
    }
    return html;
}

std::string StatusPage::UpdateBanner(const UpdateCheckResult& update, const std::string& version) {
    // Without a known newer version there is no banner, so a check that failed or has not run
    // leaves no trace here.
    if (update.state != UpdateCheckState::Available) {
        return {};
    }
    // Escaped once here because it is inserted twice below; escaping it again there would show the
    // entities as text.
    const std::string latest = HtmlEscape(update.latest);
    return "<div class=\"bv-banner bv-banner--info\" role=\"note\" id=\"update-available\">" +
           PageChrome::IconSvg("download") +
           "<div class=\"bv-banner__body\"><p><strong>Version <span "
           "data-update=\"latest\">" +
           latest + "</span> is available</strong> (this hub runs " + HtmlEscape(version) +
           "). The hub never installs updates itself. <a data-update=\"link\" href=\"" + HtmlEscape(update.url) +
           "\" rel=\"noopener noreferrer\">Download " + latest + "</a></p></div></div>\n";
}

std::string StatusPage::CheckItem(const HealthCheck& check) {
    // This word is the class suffix, the data-status value and the key of icon and pill at once,
    // while CheckStateLabel gives the text people read. A new state name therefore needs a
    // matching style and icon.
    const std::string state = CheckStateName(check.state);
    std::string html = "<li class=\"bv-check--" + state + "\" data-check=\"" + HtmlEscape(check.id) +
                       "\" data-status=\"" + state + "\"><span class=\"bv-check__mark\">" +
                       PageChrome::StatusIconSvg(state) +
                       "</span><div class=\"bv-check__head\"><span "
                       "class=\"bv-check__name\">" +
                       HtmlEscape(check.name) + "</span>" + Pill(state, CheckStateLabel(check.state)) +
                       "</div><div class=\"bv-check__detail\">" + HtmlEscape(check.detail) + "</div>";
    if (check.fix.empty() && check.fixLink.empty()) {
        // The empty element stands in for the fix, so each item has the same four children: mark,
        // head, detail and fix.
        html += "<div></div>";
    } else {
        html += "<div class=\"bv-check__fix\"><span>" + HtmlEscape(check.fix) + "</span>";
        // A fix may come without a link. A link without a fix text also gets here and leaves the
        // span before it empty.
        if (!check.fixLink.empty()) {
            html += "<a href=\"" + HtmlEscape(check.fixLink) + "\">" + HtmlEscape(check.fixLinkText) + "</a>";
        }
        html += "</div>";
    }
    return html + "</li>";
}

// `hubUri` must arrive already escaped, as Build passes it; it is inserted as it stands. The
// peers' texts are escaped here.
std::string StatusPage::DevicesHtml(const StatusPageModel& model, const std::string& hubUri) const {
    if (model.peers.empty()) {
        return "<p class=\"muted\">None. Devices dial <span class=\"mono\">" + hubUri +
               "</span>; <a href=\"/setup#devices\">Set-up</a> says what each one needs.</p>";
    }
    std::string html = "<div class=\"bv-table-wrap\"><table class=\"bv-table bv-table--stack\"><thead><tr>";
    for (const char* head : kDeviceColumns) {
        html += std::string("<th scope=\"col\">") + head + "</th>";
    }
    html += "</tr></thead><tbody>";
    // Each cell carries its column's name, which a phone shows in place of the head.
    const auto cell = [](std::size_t column, const char* cls) {
        // `column` is an index into kDeviceColumns, so it must be below 6 and the calls below must
        // keep that array's order, or cells would carry the wrong label. An empty `cls` leaves out
        // the class attribute.
        return std::string("<td") + (*cls != '\0' ? std::string(" class=\"") + cls + "\"" : std::string()) +
               " data-label=\"" + kDeviceColumns[column] + "\">";
    };
    for (const ScPeerInfo& peer : model.peers) {
        const auto since = ConnectedSince(peer);
        // A peer that is not yet accepted is shown as "TLS only". VMAC, UUID and subject may still
        // be empty and then get a placeholder. The duration comes from connectedSeconds and the
        // start time from connectedSince, two separate fields.
        html += "<tr data-peer=\"" + HtmlEscape(peer.address) + "\">" + cell(0, "") +
                (peer.accepted ? Pill("pass", "connected") : Pill("warn", "TLS only")) + "</td>" + cell(1, "mono") +
                HtmlEscape(peer.address) + "</td>" + cell(2, "mono") +
                (peer.vmac.empty() ? "-" : HtmlEscape(peer.vmac)) + "</td>" + cell(3, "mono") +
                (peer.uuid.empty() ? "waiting for its Connect-Request" : HtmlEscape(peer.uuid)) + "</td>" +
                cell(4, "") + "<span data-cell=\"duration\">" + HtmlEscape(FormatDuration(peer.connectedSeconds)) +
                "</span><br><span class=\"muted\">since " + HtmlEscape(FormatPeerSince(since)) + "</span></td>" +
                cell(5, "wrap") + (peer.certificateSubject.empty() ? "-" : HtmlEscape(peer.certificateSubject)) +
                "</td></tr>";
    }
    return html + "</tbody></table></div>";
}

std::string StatusPage::Build() const {
    // Made once, before any markup, so the update banner, devices, checklist and tables all draw
    // on the same model.
    const StatusPageModel model = BuildModel();
    const HubSettings& settings = sources_.settings;
    // Escaped here for both uses below: the data-hub-uri attribute and the text DevicesHtml writes
    // when no device is connected.
    const std::string hubUri = HtmlEscape(sources_.hubUri());
    std::string page = "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">";
    // When the script is served, only browsers that run no scripts reload the page every 5 s;
    // without it every browser does.
    page += scriptServed_ ? "<noscript><meta http-equiv=\"refresh\" content=\"5\"></noscript>"
                          : "<meta http-equiv=\"refresh\" content=\"5\">";
    page +=
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>Brenvik BACnet SC Hub "
        "status</title><style>" +
        PageChrome::Stylesheet() + "</style>";
    if (scriptServed_) {
        // Deferred scripts run after the page is parsed and in the order given, so setup-key.js
        // runs before status.js and both find the elements below.
        page += "<script src=\"/setup-key.js\" defer></script><script src=\"/status.js\" defer></script>";
    }
    page += "</head><body>\n" + chrome_.AppBar("status") + "\n<main class=\"bv-work\" id=\"main\">\n";
    page += "<div class=\"bv-pagehead\"><span class=\"bv-kicker\">BACnet/SC hub status</span><h1>" +
            HtmlEscape(settings.deviceName) + "</h1><p>Version " + HtmlEscape(settings.productVersion) +
            " &middot; device instance <span class=\"mono\">" + CountText(settings.deviceInstance) +
            "</span> &middot; <span id=\"updated\">updates every 5 s</span></p></div>\n";
    // This banner is in every page from the start, hidden by its class, because a hub that has
    // stopped answering could no longer deliver it.
    page += "<div class=\"bv-banner bv-banner--fail hide\" role=\"alert\" id=\"offline\">" +
            PageChrome::IconSvg("x-circle") +
            "<div class=\"bv-banner__body\"><p><strong>The hub is not responding.</strong> <span "
            "id=\"offline-detail\"></span> The figures below are from the last answer; this page keeps "
            "trying.</p></div></div>\n";
    // The container is written even when it holds no banner, so its place in the page is fixed.
    page += "<div id=\"banners\">" + UpdateBanner(model.update, settings.productVersion);
    if (sources_.keyLog.Enabled()) {
        page += "<div class=\"bv-banner bv-banner--fail\" role=\"alert\">" + PageChrome::IconSvg("x-circle") +
                "<div class=\"bv-banner__body\"><p><strong>TLS key log is ON.</strong> The session secrets of every "
                "BACnet/SC connection are being written to <span class=\"mono\">" +
                HtmlEscape(sources_.keyLog.Path()) +
                "</span> (--sc-keylog-file). Anyone with that file and a packet capture can read this hub's "
                "traffic.</p></div></div>\n";
    }
    page += "</div>\n";
    page +=
        "<section class=\"bv-panel\" aria-labelledby=\"devices-title\"><h2 id=\"devices-title\">Connected "
        "devices</h2><div id=\"devices\" data-hub-uri=\"" +
        hubUri + "\">" + DevicesHtml(model, hubUri) + "</div></section>\n";
    // The element has no open attribute, so the list starts folded and the pills in its summary
    // are what a reader sees first.
    page +=
        "<details class=\"bv-panel\" id=\"checklist\" data-remember=\"checklist\"><summary><h2 "
        "id=\"checklist-title\">Health checklist</h2><span class=\"bv-summary\" id=\"summary\">" +
        SummaryPills(model) + "</span></summary><ul class=\"bv-checklist\" id=\"checks\">";
    // The checks appear in the order the checklist gives them; nothing is sorted by severity.
    for (const HealthCheck& check : model.checks) {
        page += CheckItem(check);
    }
    page += "</ul></details>\n";
    page +=
        "<div class=\"bv-grid bv-grid--2\">\n<section class=\"bv-panel\" aria-labelledby=\"system-title\"><h2 "
        "id=\"system-title\">System health</h2><table class=\"bv-kv\"><tbody id=\"rows-system\">" +
        RowsHtml(model.systemRows) +
        "</tbody></table></section>\n<section class=\"bv-panel\" aria-labelledby=\"traffic-title\"><h2 "
        "id=\"traffic-title\">Traffic</h2><table class=\"bv-kv\"><tbody id=\"rows-traffic\">" +
        RowsHtml(model.trafficRows) + "</tbody></table></section>\n</div>\n";
    page +=
        "<details class=\"bv-panel\" id=\"endpoints\" data-remember=\"endpoints\"><summary><h2 "
        "id=\"endpoints-title\">Endpoints</h2></summary><table class=\"bv-kv\"><tbody>";
    for (const Endpoint& endpoint : kEndpoints) {
        page += std::string("<tr><th scope=\"row\"><a href=\"") + endpoint.path + "\">" + endpoint.path +
                "</a></th><td>" + endpoint.description + "</td></tr>";
    }
    page += "</tbody></table></details>\n";
    page += "</main>\n" + chrome_.Footer() + "\n<template id=\"bv-icons\">";
    // Browsers do not display what a template holds. It offers the status icons under the same
    // keys that Pill takes, so a script can copy them instead of carrying its own drawings.
    for (const char* key : {"pass", "warn", "fail", "info"}) {
        page += std::string("<span data-icon=\"") + key + "\">" + PageChrome::StatusIconSvg(key) + "</span>";
    }
    page += "<span data-icon=\"download\">" + PageChrome::IconSvg("download") + "</span></template>\n</body></html>\n";
    return page;
}

}  // namespace ZyrSc

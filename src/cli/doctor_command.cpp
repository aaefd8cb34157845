/*
 * Gathers facts about this PC and, when the port is free, about the switchers that answer, then
 * has them diagnosed and prints the findings as text or JSON. The shorter form, for use after an
 * empty search, looks at the PC without searching again.
 */
#include "doctor_command.h"

#include <nlohmann/json.hpp>

#include "run.h"
#include "session/connection_doctor.h"

namespace cli {
namespace {

void WriteText(std::ostream& out, const std::vector<session::DoctorFinding>& findings,
               const char* prefix) {
    for (const session::DoctorFinding& finding : findings) {
        out << prefix << finding.cause << ": " << finding.detail << '\n'
            << prefix << "  fix: " << finding.fix << '\n';
    }
}

void WriteJson(std::ostream& out, const std::vector<session::DoctorFinding>& findings) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const session::DoctorFinding& finding : findings) {
        nlohmann::ordered_json entry = {
            {"cause", finding.cause}, {"detail", finding.detail}, {"fix", finding.fix}};
        if (finding.suggested_ip) entry["set_ip"] = session::IpText(*finding.suggested_ip);
        list.push_back(std::move(entry));
    }
    // dump throws on invalid UTF-8 by default; with replace, a bad byte becomes a replacement
    // character instead.
    out << list.dump(2, ' ', /*ensure_ascii=*/true,
                     nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}

}  // namespace

int RunDoctor(session::SwitcherSession& session, net::System& system, bool json, std::ostream& out,
              std::ostream& err) {
    session::DoctorFacts facts = session::LookAtThisPc(system);
    if (!facts.port_held) {
        const devlink::SearchResult search = session.Search();
        if (!search.socket_opened) {
            err << "vaz-ctl: doctor: the search could not open its socket\n";
            return kNetworkFailed;
        }
        facts.searched = true;
        facts.found = session::SeenSwitchers(session.found());
        for (std::size_t i = 0; i < facts.found.size(); ++i) {
            // Read works on the chosen switcher, so Choose comes first. The index serves both
            // lists, which relies on SeenSwitchers keeping the session's order.
            session.Choose(static_cast<int>(i));
            facts.found[i].answered_read = session.Read() == devlink::StateRead::kTaken;
        }
    }
    const std::vector<session::DoctorFinding> findings = session::Diagnose(facts);
    if (json) {
        WriteJson(out, findings);
    } else {
        WriteText(out, findings, "");
    }
    // Success takes exactly one finding with the cause "found"; the same finding beside another
    // still gives kNoSuchDevice.
    return findings.size() == 1 && findings.front().cause == "found" ? kDone : kNoSuchDevice;
}

void TellWhyNothingFound(net::System& system, std::ostream& err) {
    session::DoctorFacts facts = session::LookAtThisPc(system);
    // No search is made here: the caller has already done one, and the diagnosis has to know that.
    facts.searched = true;
    WriteText(err, session::Diagnose(facts), "vaz-ctl: ");
}

}  // namespace cli

/*
 * Registers work with a session on construction and removes it on destruction, so session and work
 * must both outlive the registration.
 */
#include "periodic_work.h"

#include "switcher_session.h"

namespace session {

PeriodicRegistration::PeriodicRegistration(SwitcherSession& session, PeriodicWork& work)
    : session_(session), work_(work) {
    session_.AddPeriodicWork(work_);
}

PeriodicRegistration::~PeriodicRegistration() {
    session_.RemovePeriodicWork(work_);
}

void PeriodicRegistration::DueSooner() {
    session_.PeriodicWorkDueSooner();
}

}  // namespace session

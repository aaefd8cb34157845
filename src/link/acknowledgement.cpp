/*
 * Looks up the answer's code in the command catalogue and lets that entry's store rule decide
 * which bytes of the state record change. DeviceLink calls this from its wait loop once the code
 * has matched the request, so the record is already updated when the sender gets the answer back.
 */
#include "acknowledgement.h"

#include "command_catalogue.h"
#include "device_link.h"
#include "trace.h"

namespace devlink {

void StoreAcknowledgement(const Acknowledgement& answer, LinkState& link) {
    const CommandInfo* command = FindCommand(answer.code);
    if (command == nullptr) return;
    SwitcherAllData& state = link.m_switcher_all_data;
    switch (command->store) {
        case AckStore::kNothing:
            break;
        case AckStore::kByteField:
            // The member pointer must not be null here; each kByteField row of the catalogue
            // supplies one.
            state.*command->field = answer.value_low;
            Trace("%d \n", answer.value_low);
            break;
        case AckStore::kResolution:
            state.*command->field = answer.value_low;
            Trace("RESO = %d \n", answer.value_low);
            break;
        case AckStore::kPipX:
            // A position of 300 comes as low 0x2C and high 0x01. Both are stored before PipX reads
            // the record for the log.
            state.PIP_Rect_X_L = answer.value_low;
            state.PIP_Rect_X_H = answer.value_high;
            Trace("%x \n", answer.value_low);
            Trace("%x \n", state.PIP_Rect_X_H);
            Trace("XPOS = %d \n", PipX(state));
            break;
        case AckStore::kPipY:
            state.PIP_Rect_Y_L = answer.value_low;
            state.PIP_Rect_Y_H = answer.value_high;
            Trace("%x \n", answer.value_low);
            Trace("%x \n", state.PIP_Rect_Y_H);
            Trace("YPOS = %d \n", PipY(state));
            break;
    }
}

}  // namespace devlink
